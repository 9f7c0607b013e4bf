/*
 * Draws the declination at one place across the library's whole span: monthly points, model spans
 * shaded, scales, the date shown marked, gaps explained, and the value under a pointer. setLibrary
 * must come before setPlace, which asks cli::declination_series for each covered span and keeps
 * the lowest and highest value. fitScales turns those and the widget's size into margins and round
 * steps. Painting and the label helpers map years and degrees to pixels through plotArea.
 * pointer_, an index into points_ or -1, is moved by the mouse and the keys and read by the
 * painting and the accessible description.
 */
#include "ui/timeplot.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "model/modellibrary.h"
#include "numbers/numbers.h"
#include "ui/theme.h"

namespace {

constexpr double kRightMargin_px = 8;
// Between a label and the next, and between a label and the frame.
constexpr double kLabelGap_px = 6;
constexpr double kLabelPad_px = 3;
// PageUp and PageDown move this many points: a year of monthly points where the library has no
// gap.
constexpr int kMonthsPerYear = 12;
// Round steps for the scales; the smallest that leaves room for its labels is taken.
constexpr int kYearSteps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000};
constexpr double kDegreeSteps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 30, 45, 60, 90, 180};
// Degrees between two months beyond which the curve has wrapped across 180°, not turned.
constexpr double kWrap_deg = 180;
// At most this many steps between the lowest and the highest line of degrees.
constexpr double kMostDegreeLines = 8;

QString plain(double value, int decimals) {
    return QString::fromStdString(numbers::fixed(value, decimals));
}

}  // namespace

TimePlot::TimePlot(QWidget* parent) : QWidget(parent) {
    // Strong focus for the keys, mouse tracking to follow the pointer without a button held;
    // opaque, since painting fills the whole widget with Base first.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The accessible name is set from the start, before any place.
    describe();
}

QSize TimePlot::sizeHint() const {
    return {420, 150};
}
QSize TimePlot::minimumSizeHint() const {
    return {220, 100};
}

// The points go until setPlace builds them again; the scales and notices stay as they were.
void TimePlot::setLibrary(std::shared_ptr<const model::ModelLibrary> library) {
    library_ = std::move(library);
    points_.clear();
    setPointer(-1);
    update();
}

void TimePlot::setPlace(float latitude_deg, float longitude_deg, float altitude_m) {
    points_.clear();
    notices_.clear();
    if (library_) {
        cli::ModelSource models(library_, nullptr);
        // The span ends at the start of the day after the last, so the last day has its width: a
        // last day of 2029-12-31 gives an end of 2030.0.
        firstYear_ = model::decimal_year(library_->first_day());
        endYear_ = model::decimal_year(model::next_day(library_->last_day()));
        // Each run of days some model answers, apart; a gap between them is said.
        const std::vector<model::DaySpan>& spans = library_->covered_spans();
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (i > 0) {
                const int from = model::next_day(spans[i - 1].last).year;
                // The gap runs from the year after the earlier span to the year before the later
                // one, unless that one starts after 1 January. After 2029-12-31, a span from
                // 2040-01-01 gives "2030–2039"; one from 2030-06-01 gives "2030".
                const int to = spans[i].first.year - (spans[i].first.month == 1 && spans[i].first.day == 1 ? 1 : 0);
                const QString years =
                    from >= to ? QString::number(from) : QStringLiteral("%1\u2013%2").arg(from).arg(to);
                notices_ << tr("no model for %1 in the library", "years, 2030–2039").arg(years);
            }
            cli::SeriesRange range;
            range.from = spans[i].first;
            range.to = model::next_day(spans[i].last);
            // One point a month, from the span's first day to the day after its last.
            range.step = {1, cli::SeriesStep::Unit::months};
            cli::Result<std::vector<cli::SeriesRow>> series =
                cli::declination_series(models, range, latitude_deg, longitude_deg, altitude_m);
            // A failed span is said as a notice and the others are still drawn.
            if (!series) {
                notices_ << QString::fromStdString(series.error().message());
                continue;
            }
            points_.insert(points_.end(), std::make_move_iterator(series->begin()),
                           std::make_move_iterator(series->end()));
        }
    }
    // With no points, the lowest and highest values keep what they had.
    if (!points_.empty()) {
        const auto [low, high] = std::minmax_element(points_.begin(), points_.end(), [](const auto& a, const auto& b) {
            return a.declination_deg < b.declination_deg;
        });
        low_deg_ = low->declination_deg;
        high_deg_ = high->declination_deg;
    }
    // A pointer beyond the new points is dropped.
    if (pointer_ >= int(points_.size()))
        pointer_ = -1;
    fitScales();
    describe();
    update();
}

void TimePlot::setMarkedDate(const QDate& date) {
    marked_ = date;
    update();
}

QFont TimePlot::smallFont() const {
    QFont small = font();
    // 1.5 points smaller, never below 6.5: 9 pt gives 7.5, 7 pt gives 6.5, and a font sized in
    // pixels (pointSizeF -1) gets 6.5.
    small.setPointSizeF(std::max(6.5, small.pointSizeF() - 1.5));
    return small;
}

QString TimePlot::degreeLabel(double declination_deg) {
    const double size = std::abs(declination_deg);
    // Steps are tenths at the finest.
    const QString number = QString::fromStdString(numbers::shortest(std::round(size * 10) / 10));
    if (number == QLatin1String("0"))
        return QStringLiteral("0\u00b0");
    return declination_deg > 0 ? tr("%1\u00b0 E", "east of true north").arg(number)
                               : tr("%1\u00b0 W", "west of true north").arg(number);
}

void TimePlot::fitScales() {
    const QFontMetricsF metrics(smallFont());
    const double line = metrics.height();
    // Above and below the frame, a line of the small font and two pixels: room for the model names
    // and the years.
    topMargin_px_ = std::ceil(line + 2);
    bottomMargin_px_ = std::ceil(line + 2);
    const double height = std::max(1.0, this->height() - topMargin_px_ - bottomMargin_px_);

    // Degrees: the smallest round step whose lines are a label's height and a gap apart.
    step_deg_ = kDegreeSteps[std::size(kDegreeSteps) - 1];
    for (const double step : kDegreeSteps) {
        const double lowest = std::floor(low_deg_ / step) * step;
        // At least one step between the ends, so a flat curve (5.0 throughout, step 0.1: 5.0 to
        // 5.1) never gives a scale of zero height.
        const double highest = std::max(std::ceil(high_deg_ / step) * step, lowest + step);
        const double lines = (highest - lowest) / step;
        if (lines <= kMostDegreeLines && height / lines >= line + kLabelGap_px) {
            step_deg_ = step;
            break;
        }
    }
    lowest_deg_ = std::floor(low_deg_ / step_deg_) * step_deg_;
    highest_deg_ = std::max(std::ceil(high_deg_ / step_deg_) * step_deg_, lowest_deg_ + step_deg_);
    double widest = 0;
    // The small margin keeps the top line, which repeated additions can overshoot by a rounding
    // error.
    for (double d = lowest_deg_; d <= highest_deg_ + 1e-9; d += step_deg_)
        widest = std::max(widest, metrics.horizontalAdvance(degreeLabel(d)));
    leftMargin_px_ = std::ceil(widest + 2 * kLabelPad_px);

    // Years: the smallest round step whose labels do not meet.
    const double width = std::max(1.0, this->width() - leftMargin_px_ - kRightMargin_px);
    // A label is as wide as the last year's digits and a gap.
    const double label = metrics.horizontalAdvance(QString::number(int(std::floor(endYear_)))) + kLabelGap_px;
    const double perYear = width / std::max(1e-9, endYear_ - firstYear_);
    yearStep_ = kYearSteps[std::size(kYearSteps) - 1];
    for (const int step : kYearSteps) {
        // 400 pixels for 130 years make 3.08 a year; a 30-pixel label takes step 10, whose 30.8
        // pixels are the first to hold it.
        if (step * perYear >= label) {
            yearStep_ = step;
            break;
        }
    }
}

std::vector<TimePlot::Label> TimePlot::yearLabels() const {
    std::vector<Label> labels;
    const QFontMetricsF metrics(smallFont());
    const QRectF area = plotArea();
    // The first multiple of the step at or after the start: 1900.0 with step 20 gives 1900.
    const int first = int(std::ceil(firstYear_ / yearStep_)) * yearStep_;
    for (int year = first; year <= endYear_ + 1e-9; year += yearStep_) {
        const QString text = QString::number(year);
        const double wide = metrics.horizontalAdvance(text);
        // A label at an end of the frame stays within it, clear of the degrees' labels.
        const double left =
            std::clamp(xOfYear(year) - wide / 2, area.left(), std::max(area.left(), area.right() - wide));
        labels.push_back({text, QRectF(left, area.bottom() + 1, wide, metrics.height())});
    }
    // Two labels pushed together at the ends: the later one goes.
    for (std::size_t i = 1; i < labels.size();) {
        // Each label is checked against the last one kept, so a run of crowded labels keeps only
        // its first.
        if (labels[i].box.left() < labels[i - 1].box.right() + kLabelGap_px / 2)
            labels.erase(labels.begin() + long(i));
        else
            ++i;
    }
    return labels;
}

std::vector<TimePlot::Label> TimePlot::degreeLabels() const {
    std::vector<Label> labels;
    const QFontMetricsF metrics(smallFont());
    for (double d = lowest_deg_; d <= highest_deg_ + 1e-9; d += step_deg_) {
        const QString text = degreeLabel(d);
        const double wide = metrics.horizontalAdvance(text);
        // Centred on its line: the margins above and below the frame hold the ends' halves.
        const double top = yOfDeclination(d) - metrics.height() / 2;
        // Right-aligned against the frame, a pad away from it.
        labels.push_back({text, QRectF(leftMargin_px_ - kLabelPad_px - wide, top, wide, metrics.height())});
    }
    return labels;
}

bool TimePlot::joined(std::size_t i) const {
    // A point joins the one before only under the same model and within 180°; any other point
    // starts a new stroke.
    return i > 0 && i < points_.size() && points_[i].model == points_[i - 1].model &&
           std::abs(double(points_[i].declination_deg) - double(points_[i - 1].declination_deg)) < kWrap_deg;
}

QRectF TimePlot::plotArea() const {
    // Never less than a pixel each way, so a tiny widget still divides by a positive size.
    return QRectF(leftMargin_px_, topMargin_px_, std::max(1.0, width() - leftMargin_px_ - kRightMargin_px),
                  std::max(1.0, height() - topMargin_px_ - bottomMargin_px_));
}

QRectF TimePlot::readoutArea() const {
    // The strip above the frame, one pixel short of it.
    return QRectF(leftMargin_px_, 0, std::max(1.0, width() - leftMargin_px_ - kRightMargin_px), topMargin_px_ - 1);
}

double TimePlot::xOfYear(double year) const {
    const QRectF area = plotArea();
    // Linear: with a span of 1900 to 2030 and a frame 260 pixels wide from x 40, 1965 falls at 40
    // + 65/130 × 260 = 170.
    return area.left() + (year - firstYear_) / (endYear_ - firstYear_) * area.width();
}

double TimePlot::yOfDeclination(double declination_deg) const {
    const QRectF area = plotArea();
    // Measured up from the frame's foot, since y grows downward.
    return area.bottom() - (declination_deg - lowest_deg_) / (highest_deg_ - lowest_deg_) * area.height();
}

QString TimePlot::pointerText() const {
    // Empty when no point is under the pointer.
    if (pointer_ < 0 || pointer_ >= int(points_.size()))
        return {};
    const cli::SeriesRow& row = points_[std::size_t(pointer_)];
    return tr("%1: %2\u00b0 (%3)")
        .arg(QString::fromStdString(model::iso_date(row.date)), plain(double(row.declination_deg), 2),
             QString::fromStdString(row.model));
}

void TimePlot::setPointer(int index) {
    // A move within the same point repaints nothing.
    if (index == pointer_)
        return;
    pointer_ = index;
    describe();
    update();
}

// The description is the first and last value, the point under the pointer, and every notice,
// joined by semicolons.
void TimePlot::describe() {
    setAccessibleName(tr("Declination through time"));
    QString text;
    if (!points_.empty()) {
        const cli::SeriesRow& first = points_.front();
        const cli::SeriesRow& last = points_.back();
        text = tr("From %1\u00b0 in %2 to %3\u00b0 in %4, east positive")
                   .arg(plain(double(first.declination_deg), 1))
                   .arg(first.date.year)
                   .arg(plain(double(last.declination_deg), 1))
                   .arg(last.date.year);
        if (pointer_ >= 0)
            text += QStringLiteral("; ") + pointerText();
    }
    for (const QString& notice : notices_)
        text += (text.isEmpty() ? QString() : QStringLiteral("; ")) + notice;
    setAccessibleDescription(text);
}

void TimePlot::mouseMoveEvent(QMouseEvent* event) {
    if (points_.empty())
        return;
    const QRectF area = plotArea();
    // The year under the pointer, from x by the same linear map as xOfYear, inverted.
    const double year = firstYear_ + (event->position().x() - area.left()) / area.width() * (endYear_ - firstYear_);
    // The nearest point: one a month, with gaps where the library has them.
    const auto after = std::lower_bound(points_.begin(), points_.end(), year,
                                        [](const cli::SeriesRow& row, double y) { return row.year < y; });
    long index = long(after - points_.begin());
    // The nearer of the point at or after the year and the one before: among points at 2000.0 and
    // 2000.083, the year 2000.05 is 0.033 from the later one and takes it.
    if (index >= long(points_.size()) ||
        (index > 0 && year - points_[std::size_t(index) - 1].year < points_[std::size_t(index)].year - year))
        --index;
    // Left of the frame the year falls before the first point, whose index is already 0; the clamp
    // keeps the index within points_ in every case.
    setPointer(int(std::clamp<long>(index, 0, long(points_.size()) - 1)));
}

void TimePlot::leaveEvent(QEvent* event) {
    // A focused plot keeps its pointer, so the keys go on from it.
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
    // With no pointer, the keys start from the last point: Left gives the one before it.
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
            // Other keys, Tab among them, go on to QWidget.
            QWidget::keyPressEvent(event);
            return;
    }
}

void TimePlot::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        describe();
    // The margins and steps depend on the font and on the label texts, so both recompute the
    // scales; a new palette only needs a repaint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        fitScales();
        update();
    }
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void TimePlot::resizeEvent(QResizeEvent* event) {
    // Scales are fitted to the new size before Qt repaints.
    fitScales();
    QWidget::resizeEvent(event);
}

void TimePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    // The curve and the mark take light colours under a dark palette.
    const bool dark = ui::desktopIsDark();
    const QColor text = colours.color(QPalette::Text);
    painter.fillRect(rect(), colours.color(QPalette::Base));
    const QRectF area = plotArea();
    painter.setFont(smallFont());

    // The models' spans: runs of points answered by one model, shaded in turn and named in
    // the strip above the plot (where the value under the pointer goes when there is one).
    const bool readout = pointer_ >= 0 && pointer_ < int(points_.size());
    std::size_t start = 0;
    int band = 0;
    // i reaching the size closes the last run; with no points the loop does not run.
    for (std::size_t i = 1; i <= points_.size(); ++i) {
        if (i < points_.size() && points_[i].model == points_[start].model)
            continue;
        const double from = xOfYear(points_[start].year);
        // Each run is shaded up to where the next begins, the last up to its last point.
        const double to = i < points_.size() ? xOfYear(points_[i].year) : xOfYear(points_.back().year);
        QColor shade = text;
        // Runs alternate between a fainter and a stronger shade of the text colour.
        shade.setAlpha(band % 2 == 0 ? 18 : 44);
        painter.fillRect(QRectF(from, area.top(), to - from, area.height()), shade);
        if (!readout) {
            painter.setPen(text);
            // A name wider than its span stays inside the plot, against its right edge.
            const QString name = QString::fromStdString(points_[start].model);
            const double wide = std::max(to - from, painter.fontMetrics().horizontalAdvance(name) + 4.0);
            const double left = std::max(area.left(), std::min(from, area.right() - wide));
            painter.drawText(QRectF(left, 0, wide, topMargin_px_), Qt::AlignCenter, name);
        }
        start = i;
        ++band;
    }

    // Scales: a line at each step of degrees and of years, labelled outside the frame.
    QColor grid = text;
    // Grid lines are a pen of width 0, one pixel at any scale, in the text colour faded.
    grid.setAlpha(70);
    for (const Label& label : degreeLabels()) {
        painter.setPen(QPen(grid, 0));
        const double y = label.box.center().y();
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(text);
        painter.drawText(label.box, Qt::AlignRight | Qt::AlignVCenter, label.text);
    }
    for (const Label& label : yearLabels()) {
        // Lines are drawn only at the years whose labels survived crowding.
        const double x = xOfYear(label.text.toInt());
        painter.setPen(QPen(grid, 0));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(text);
        painter.drawText(label.box, Qt::AlignCenter, label.text);
    }
    painter.setPen(QPen(text, 0));
    painter.drawRect(area);

    // The curve, cut where the model changes (the step is the models' difference) and where
    // it wraps across 180°.
    const QColor curve = dark ? QColor(0x8a, 0xc4, 0xff) : QColor(0x00, 0x40, 0xa0);
    painter.save();
    // The curve and the mark are clipped to the frame.
    painter.setClipRect(area);
    painter.setPen(QPen(curve, 1.6));
    QPainterPath path;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const QPointF point(xOfYear(points_[i].year), yOfDeclination(points_[i].declination_deg));
        if (joined(i))
            path.lineTo(point);
        else
            path.moveTo(point);
    }
    painter.drawPath(path);

    // The date shown.
    if (marked_.isValid() && !points_.empty()) {
        // The marked day is placed at its decimal year, the same measure as the points.
        const double year = model::decimal_year({marked_.year(), marked_.month(), marked_.day()});
        const QColor mark = dark ? QColor(0xff, 0x8a, 0x8a) : QColor(0xb0, 0x00, 0x00);
        painter.setPen(QPen(mark, 1.2, Qt::DashLine));
        painter.drawLine(QPointF(xOfYear(year), area.top()), QPointF(xOfYear(year), area.bottom()));
    }
    painter.restore();

    // Why some or all of the span is missing, inside the frame at its foot.
    if (!notices_.isEmpty()) {
        const QRectF inside = area.adjusted(kLabelPad_px, kLabelPad_px, -kLabelPad_px, -kLabelPad_px);
        const QString said = notices_.join(QLatin1Char('\n'));
        // With no points the notices stand in the middle of the frame, otherwise at its foot.
        const int flags = Qt::AlignHCenter | (points_.empty() ? Qt::AlignVCenter : Qt::AlignBottom) | Qt::TextWordWrap;
        QRectF box = painter.fontMetrics().boundingRect(inside.toRect(), flags, said);
        // The backing is two pixels wider each side than the text, never outside the frame.
        box = box.adjusted(-2, 0, 2, 0).intersected(inside);
        QColor back = colours.color(QPalette::Base);
        back.setAlpha(230);
        painter.fillRect(box, back);
        painter.setPen(text);
        painter.drawText(inside, flags, said);
    }

    // The point under the pointer, and its value in the strip above the frame.
    if (readout) {
        const cli::SeriesRow& row = points_[std::size_t(pointer_)];
        const QPointF point(xOfYear(row.year), yOfDeclination(row.declination_deg));
        painter.setPen(QPen(text, 1));
        painter.setBrush(curve);
        painter.drawEllipse(point, 3, 3);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(text);
        const QRectF where = readoutArea();
        // The readout is cut in the middle to fit the strip, keeping its date and model.
        painter.drawText(where, Qt::AlignRight | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(pointerText(), Qt::ElideMiddle, int(where.width())));
    }
    if (hasFocus()) {
        // A dotted rectangle in the highlight colour shows keyboard focus.
        painter.setPen(QPen(colours.color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
