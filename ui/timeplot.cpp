#include "ui/timeplot.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "model/modellibrary.h"
#include "ui/theme.h"

namespace {

// Room around the curve for the scales, logical pixels.
constexpr double kLeftMargin_px = 34, kRightMargin_px = 8, kTopMargin_px = 18, kBottomMargin_px = 16;
constexpr int kMonthsPerYear = 12;
constexpr int kYearLabelEvery = 20;
// Round steps for the degrees' scale, and about how many lines it should have.
constexpr double kDegreeSteps[] = {0.5, 1, 2, 5, 10, 20, 45, 90};
constexpr int kAboutDegreeLines = 4;

}  // namespace

TimePlot::TimePlot(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    describe();
}

QSize TimePlot::sizeHint() const {
    return {420, 150};
}
QSize TimePlot::minimumSizeHint() const {
    return {220, 100};
}

void TimePlot::setLibrary(std::shared_ptr<const model::ModelLibrary> library) {
    library_ = std::move(library);
    points_.clear();
    setPointer(-1);
    update();
}

void TimePlot::setPlace(float latitude_deg, float longitude_deg, float altitude_m) {
    points_.clear();
    if (library_) {
        cli::ModelSource models(library_, nullptr);
        cli::SeriesRange range;
        range.from = library_->first_day();
        range.to = model::next_day(library_->last_day());
        range.step = {1, cli::SeriesStep::Unit::months};
        // Without a model for some date of the library's span the plot stays empty.
        cli::Result<std::vector<cli::SeriesRow>> series =
            cli::declination_series(models, range, latitude_deg, longitude_deg, altitude_m);
        if (series)
            points_ = std::move(*series);
        firstYear_ = model::decimal_year(range.from);
        endYear_ = model::decimal_year(range.to);
    }
    if (!points_.empty()) {
        const auto [low, high] = std::minmax_element(points_.begin(), points_.end(), [](const auto& a, const auto& b) {
            return a.declination_deg < b.declination_deg;
        });
        const double span = std::max(0.5, double(high->declination_deg) - double(low->declination_deg));
        step_deg_ = kDegreeSteps[std::size(kDegreeSteps) - 1];
        for (const double step : kDegreeSteps) {
            if (span / step <= kAboutDegreeLines) {
                step_deg_ = step;
                break;
            }
        }
        lowest_deg_ = std::floor(low->declination_deg / step_deg_) * step_deg_;
        highest_deg_ = std::ceil(high->declination_deg / step_deg_) * step_deg_;
        if (highest_deg_ <= lowest_deg_)
            highest_deg_ = lowest_deg_ + step_deg_;
    }
    if (pointer_ >= int(points_.size()))
        pointer_ = -1;
    describe();
    update();
}

void TimePlot::setMarkedDate(const QDate& date) {
    marked_ = date;
    update();
}

QRectF TimePlot::plotArea() const {
    return QRectF(kLeftMargin_px, kTopMargin_px, std::max(1.0, width() - kLeftMargin_px - kRightMargin_px),
                  std::max(1.0, height() - kTopMargin_px - kBottomMargin_px));
}

double TimePlot::xOfYear(double year) const {
    const QRectF area = plotArea();
    return area.left() + (year - firstYear_) / (endYear_ - firstYear_) * area.width();
}

double TimePlot::yOfDeclination(double declination_deg) const {
    const QRectF area = plotArea();
    return area.bottom() - (declination_deg - lowest_deg_) / (highest_deg_ - lowest_deg_) * area.height();
}

QString TimePlot::pointerText() const {
    if (pointer_ < 0 || pointer_ >= int(points_.size()))
        return {};
    const cli::SeriesRow& row = points_[std::size_t(pointer_)];
    return tr("%1: %2\u00b0 (%3)")
        .arg(QString::fromStdString(model::iso_date(row.date)), QLocale().toString(double(row.declination_deg), 'f', 2),
             QString::fromStdString(row.model));
}

void TimePlot::setPointer(int index) {
    if (index == pointer_)
        return;
    pointer_ = index;
    describe();
    update();
}

void TimePlot::describe() {
    setAccessibleName(tr("Declination through time"));
    QString text;
    if (!points_.empty()) {
        const cli::SeriesRow& first = points_.front();
        const cli::SeriesRow& last = points_.back();
        text = tr("From %1\u00b0 in %2 to %3\u00b0 in %4")
                   .arg(QLocale().toString(double(first.declination_deg), 'f', 1))
                   .arg(first.date.year)
                   .arg(QLocale().toString(double(last.declination_deg), 'f', 1))
                   .arg(last.date.year);
        if (pointer_ >= 0)
            text += QStringLiteral("; ") + pointerText();
    }
    setAccessibleDescription(text);
    setToolTip(pointerText());
}

void TimePlot::mouseMoveEvent(QMouseEvent* event) {
    if (points_.empty())
        return;
    const QRectF area = plotArea();
    const double year = firstYear_ + (event->position().x() - area.left()) / area.width() * (endYear_ - firstYear_);
    // Months from the first point: the points are one a month.
    const long index = std::lround((year - firstYear_) * kMonthsPerYear);
    setPointer(int(std::clamp<long>(index, 0, long(points_.size()) - 1)));
}

void TimePlot::leaveEvent(QEvent* event) {
    if (!hasFocus())
        setPointer(-1);
    QWidget::leaveEvent(event);
}

void TimePlot::keyPressEvent(QKeyEvent* event) {
    if (points_.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int last = int(points_.size()) - 1;
    const int at = pointer_ < 0 ? last : pointer_;
    switch (event->key()) {
        case Qt::Key_Left:
            setPointer(std::max(0, at - 1));
            break;
        case Qt::Key_Right:
            setPointer(std::min(last, at + 1));
            break;
        case Qt::Key_PageUp:
            setPointer(std::max(0, at - kMonthsPerYear));
            break;
        case Qt::Key_PageDown:
            setPointer(std::min(last, at + kMonthsPerYear));
            break;
        case Qt::Key_Home:
            setPointer(0);
            break;
        case Qt::Key_End:
            setPointer(last);
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
}

void TimePlot::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        describe();
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void TimePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const bool dark = ui::desktopIsDark();
    const QColor text = colours.color(QPalette::Text);
    painter.fillRect(rect(), colours.color(QPalette::Base));
    const QRectF area = plotArea();
    QFont small = font();
    small.setPointSizeF(std::max(6.5, small.pointSizeF() - 1.5));
    painter.setFont(small);

    // The models' spans: runs of points answered by one model, shaded in turn and named.
    std::size_t start = 0;
    int band = 0;
    for (std::size_t i = 1; i <= points_.size(); ++i) {
        if (i < points_.size() && points_[i].model == points_[start].model)
            continue;
        const double from = xOfYear(points_[start].year);
        const double to = i < points_.size() ? xOfYear(points_[i].year) : area.right();
        QColor shade = text;
        shade.setAlpha(band % 2 == 0 ? 18 : 44);
        painter.fillRect(QRectF(from, area.top(), to - from, area.height()), shade);
        painter.setPen(text);
        // A name wider than its span stays inside the plot, against its right edge.
        const QString name = QString::fromStdString(points_[start].model);
        const double wide = std::max(to - from, painter.fontMetrics().horizontalAdvance(name) + 4.0);
        const double left = std::min(from, area.right() - wide);
        painter.drawText(QRectF(left, 0, wide, kTopMargin_px), Qt::AlignCenter, name);
        start = i;
        ++band;
    }

    // Scales: a line every step of degrees, a year every twenty.
    QColor grid = text;
    grid.setAlpha(70);
    for (double d = lowest_deg_; d <= highest_deg_ + 1e-9; d += step_deg_) {
        const double y = yOfDeclination(d);
        painter.setPen(QPen(grid, 0));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(text);
        painter.drawText(QRectF(0, y - 8, kLeftMargin_px - 3, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QLocale().toString(d, 'g', 4) + QStringLiteral("\u00b0"));
    }
    const int firstLabel = int(std::ceil(firstYear_ / kYearLabelEvery)) * kYearLabelEvery;
    for (int year = firstLabel; year < endYear_; year += kYearLabelEvery) {
        const double x = xOfYear(year);
        painter.setPen(QPen(grid, 0));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(text);
        painter.drawText(QRectF(x - 20, area.bottom() + 1, 40, kBottomMargin_px - 1), Qt::AlignCenter,
                         QString::number(year));
    }
    painter.setPen(QPen(text, 0));
    painter.drawRect(area);

    // The curve, cut where the model changes: the step is the models' difference.
    const QColor curve = dark ? QColor(0x8a, 0xc4, 0xff) : QColor(0x00, 0x40, 0xa0);
    painter.setPen(QPen(curve, 1.6));
    QPainterPath path;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const QPointF point(xOfYear(points_[i].year), yOfDeclination(points_[i].declination_deg));
        if (i == 0 || points_[i].model != points_[i - 1].model)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    painter.drawPath(path);

    // The date shown.
    if (marked_.isValid() && !points_.empty()) {
        const double year = model::decimal_year({marked_.year(), marked_.month(), marked_.day()});
        const QColor mark = dark ? QColor(0xff, 0x8a, 0x8a) : QColor(0xb0, 0x00, 0x00);
        painter.setPen(QPen(mark, 1.2, Qt::DashLine));
        painter.drawLine(QPointF(xOfYear(year), area.top()), QPointF(xOfYear(year), area.bottom()));
    }

    // The point under the pointer, and its value in the upper corner.
    if (pointer_ >= 0 && pointer_ < int(points_.size())) {
        const cli::SeriesRow& row = points_[std::size_t(pointer_)];
        const QPointF point(xOfYear(row.year), yOfDeclination(row.declination_deg));
        painter.setPen(QPen(text, 1));
        painter.setBrush(curve);
        painter.drawEllipse(point, 3, 3);
        const QString value = pointerText();
        const QRectF box = painter.fontMetrics().boundingRect(value).adjusted(-3, -1, 3, 1);
        const QRectF placed(area.right() - box.width() - 2, area.top() + 2, box.width(), box.height());
        QColor back = colours.color(QPalette::Base);
        back.setAlpha(220);
        painter.fillRect(placed, back);
        painter.setPen(text);
        painter.drawText(placed, Qt::AlignCenter, value);
    }
    if (hasFocus()) {
        painter.setPen(QPen(colours.color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
