#include "ui/northsdiagram.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

#include "grid/bearing.h"
#include "ui/theme.h"

namespace {

// Room round the lines, logical pixels: above them for the star and the letters; under them
// the caption's two lines of the small font, and this much more.
constexpr double kTopRoom_px = 26.0;
constexpr double kUnderCaption_px = 2.0;
// The designed length of the lines, and the gap between their start and the caption.
constexpr double kLineLength_px = 100.0;
constexpr double kLinesToCaption_px = 4.0;
constexpr int kDesignedWidth_px = 250;
constexpr double kStarRadius_px = 6.0;
constexpr double kArrowLength_px = 9.0;
constexpr double kArrowWidth_px = 4.0;
constexpr double kLineWidth_px = 1.4;
constexpr double kArcWidth_px = 1.0;
constexpr double kLetterGap_px = 4.0;
// The arcs, as fractions of the line length: true to grid north innermost, grid to magnetic
// north, the angle a map user needs, outermost.
constexpr double kGridArc = 0.32;
constexpr double kMagneticArc = 0.56;
constexpr double kGridMagneticArc = 0.82;

// Colours for a light background, the design's, and their light variants for a dark one
// (ui/theme.h): each at least 5.9:1 from the background it is drawn on.
const QColor kGridColour(0x1e, 0x46, 0xc8);
const QColor kMagneticColour(0xb4, 0x14, 0x14);
const QColor kGridColourOnDark(0x8f, 0xb4, 0xff);
const QColor kMagneticColourOnDark(0xff, 0x9e, 0x9e);

// A direction (degrees clockwise from up) as a unit vector in widget coordinates.
QPointF direction(double angle_deg) {
    const double a = qDegreesToRadians(angle_deg);
    return QPointF(std::sin(a), -std::cos(a));
}

// The small font of the angles and the caption: a point and a half under the widget's.
QFont smallFont(const QFont& font) {
    QFont small = font;
    small.setPointSizeF(std::max(6.0, font.pointSizeF() - 1.5));
    return small;
}

QString sizeText(double angle_deg) {
    return QString::fromStdString(grid::degreesMinutesText(grid::degreesMinutes(angle_deg)));
}

}  // namespace

NorthsLayout NorthsLayout::of(double declination_deg, double convergence_deg) {
    NorthsLayout layout;
    struct Line {
        double actual;
        double* drawn;
    };
    // A line exactly on true north goes to the side away from the other one.
    auto side = [](double angle, double other) { return angle != 0 ? angle > 0 : other <= 0; };
    std::array<Line, 2> lines = {{{convergence_deg, &layout.grid_deg}, {declination_deg, &layout.magnetic_deg}}};
    const bool gridEast = side(convergence_deg, declination_deg);
    const bool magneticEast = side(declination_deg, convergence_deg);
    // Each side of true north from the inside out: each line at least the separation beyond
    // the one before it.
    for (bool east : {true, false}) {
        std::array<Line*, 2> onSide{};
        int count = 0;
        if (gridEast == east)
            onSide[count++] = &lines[0];
        if (magneticEast == east)
            onSide[count++] = &lines[1];
        std::stable_sort(onSide.begin(), onSide.begin() + count,
                         [](const Line* a, const Line* b) { return std::abs(a->actual) < std::abs(b->actual); });
        double previous = 0;
        for (int k = 0; k < count; ++k) {
            const double magnitude = std::max(std::abs(onSide[k]->actual), previous + kMinSeparation_deg);
            *onSide[k]->drawn = east ? magnitude : -magnitude;
            previous = magnitude;
        }
    }
    layout.widened =
        std::abs(layout.grid_deg - convergence_deg) > 1e-9 || std::abs(layout.magnetic_deg - declination_deg) > 1e-9;
    return layout;
}

NorthsDiagram::NorthsDiagram(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
    // As tall as the lines and the caption at the font shown; as wide as the column.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

double NorthsDiagram::bottomRoom() const {
    return 2 * QFontMetricsF(smallFont(font())).height() + kUnderCaption_px;
}

void NorthsDiagram::setAngles(double declination_deg, double convergence_deg) {
    hasAngles_ = true;
    declination_deg_ = declination_deg;
    convergence_deg_ = convergence_deg;
    layout_ = NorthsLayout::of(declination_deg, convergence_deg);
    update();
}

void NorthsDiagram::clearAngles() {
    hasAngles_ = false;
    layout_ = NorthsLayout();
    update();
}

void NorthsDiagram::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

bool NorthsDiagram::pointsDown() const {
    return std::abs(layout_.grid_deg) > 90.0 || std::abs(layout_.magnetic_deg) > 90.0;
}

// The lines start at the bottom middle while they all point up. Near a magnetic pole the
// declination may exceed 90 degrees and magnetic north point down the page: the lines then
// start in the middle, with room for a letter below them as above.
QPointF NorthsDiagram::origin() const {
    if (pointsDown())
        return QPointF(width() / 2.0, (kTopRoom_px + (height() - bottomRoom() - kTopRoom_px)) / 2.0);
    return QPointF(width() / 2.0, height() - bottomRoom() - kLinesToCaption_px);
}

double NorthsDiagram::lineLength() const {
    return std::max(10.0, origin().y() - kTopRoom_px);
}

QSize NorthsDiagram::sizeHint() const {
    return QSize(kDesignedWidth_px, qCeil(kTopRoom_px + kLineLength_px + kLinesToCaption_px + bottomRoom()));
}

void NorthsDiagram::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

void NorthsDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    painter.setPen(QPen(colours.color(QPalette::Mid), 1.0));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    const QColor ink = colours.color(QPalette::Text);
    const QColor gridColour = ui::desktopIsDark() ? kGridColourOnDark : kGridColour;
    const QColor magneticColour = ui::desktopIsDark() ? kMagneticColourOnDark : kMagneticColour;
    const QPointF o = origin();
    const double length = lineLength();
    QFont letters = font();
    letters.setBold(true);
    const QFont small = smallFont(font());
    const QFontMetricsF letterMetrics(letters);
    const QFontMetricsF smallMetrics(small);

    // True north: the line and its star.
    painter.setPen(QPen(ink, kLineWidth_px, Qt::SolidLine, Qt::FlatCap));
    const QPointF trueTop = o + direction(0) * length;
    painter.drawLine(o, trueTop);
    QPolygonF star;
    for (int k = 0; k < 10; ++k) {
        const double radius = k % 2 == 0 ? kStarRadius_px : kStarRadius_px * 0.42;
        star << trueTop + QPointF(0, -kStarRadius_px) + direction(k * 36.0) * radius;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(star);
    painter.setBrush(Qt::NoBrush);

    // The letters at the top of a line, beyond its end.
    auto letter = [&](const QString& text, double angle_deg, const QColor& colour, double beyond) {
        const QPointF at = o + direction(angle_deg) * (length + beyond);
        QRectF box = letterMetrics.boundingRect(text);
        box.moveCenter(at + QPointF(0, -box.height() / 4));
        painter.setFont(letters);
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignCenter, text);
    };

    if (hasAngles_) {
        const QPointF gridTop = o + direction(layout_.grid_deg) * length;
        painter.setPen(QPen(gridColour, kLineWidth_px, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(o, gridTop);
        letter(tr("GN"), layout_.grid_deg, gridColour, letterMetrics.height() / 2 + kLetterGap_px);

        // Magnetic north ends in a half arrow, on its east side.
        const QPointF magneticTop = o + direction(layout_.magnetic_deg) * length;
        painter.setPen(QPen(magneticColour, kLineWidth_px, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(o, magneticTop);
        const QPointF back = o + direction(layout_.magnetic_deg) * (length - kArrowLength_px);
        const QPointF side = direction(layout_.magnetic_deg + 90.0) * kArrowWidth_px;
        painter.setPen(Qt::NoPen);
        painter.setBrush(magneticColour);
        painter.drawPolygon(QPolygonF{magneticTop, back, back + side});
        painter.setBrush(Qt::NoBrush);
        letter(tr("MN"), layout_.magnetic_deg, magneticColour, letterMetrics.height() / 2 + kLetterGap_px);

        const std::array<double, 3> drawn = {0.0, layout_.grid_deg, layout_.magnetic_deg};
        // Each angle on an arc between its two lines, its size written beside the arc.
        auto arc = [&](double from_deg, double to_deg, double fraction, double angle_deg, const QColor& colour,
                       bool bold) {
            const double radius = length * fraction;
            const QRectF circle(o - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
            // QPainter's angles run counterclockwise from three o'clock, in 16ths of a degree.
            const int start = qRound((90.0 - from_deg) * 16);
            const int span = qRound((from_deg - to_deg) * 16);
            painter.setPen(QPen(colour, kArcWidth_px));
            painter.drawArc(circle, start, span);
            QFont font = small;
            font.setBold(bold);
            const QFontMetricsF metrics(font);
            const QString text = sizeText(angle_deg);
            QRectF box = metrics.boundingRect(text);
            const bool sameSide = from_deg * to_deg >= 0;
            if (sameSide) {
                // Beyond the outer of the two lines, level with the arc's end on it, so the
                // text crosses no line; when the third line lies out there, on the near side
                // of the inner one instead.
                const bool fromOuter = std::abs(from_deg) > std::abs(to_deg);
                const double outer = fromOuter ? from_deg : to_deg;
                const double inner = fromOuter ? to_deg : from_deg;
                const double sideOf = outer != 0 ? outer : inner;
                const bool thirdBeyond = std::any_of(drawn.begin(), drawn.end(), [&](double line) {
                    return line != from_deg && line != to_deg && line * sideOf > 0 && std::abs(line) > std::abs(outer);
                });
                const double along = thirdBeyond ? inner : outer;
                const double sign = (sideOf >= 0 ? 1.0 : -1.0) * (thirdBeyond ? -1.0 : 1.0);
                box.moveCenter(o + direction(along) * radius + QPointF(sign * (box.width() / 2 + 4), 0));
            } else {
                // Across true north: above the arc where it meets true north, on the side of
                // the wider angle, where the line leans away from the text.
                const double wider = std::abs(from_deg) > std::abs(to_deg) ? from_deg : to_deg;
                const double sign = wider >= 0 ? 1.0 : -1.0;
                box.moveCenter(o + direction(0) * radius + QPointF(sign * (box.width() / 2 + 3), -box.height() / 2));
            }
            painter.setFont(font);
            painter.setPen(colour);
            painter.drawText(box, Qt::AlignCenter, text);
        };
        arc(0, layout_.grid_deg, kGridArc, convergence_deg_, gridColour, false);
        arc(0, layout_.magnetic_deg, kMagneticArc, declination_deg_, magneticColour, false);
        arc(layout_.grid_deg, layout_.magnetic_deg, kGridMagneticArc,
            grid::gridMagneticAngle_deg(declination_deg_, convergence_deg_), ink, true);
    }

    // Under the drawing: what it shows, and that its angles are widened when they are.
    painter.setFont(small);
    painter.setPen(ink);
    // Two lines: the caption, then the note.
    const double lineHeight = smallMetrics.height();
    const QRectF captionLine(4, height() - bottomRoom(), width() - 8, lineHeight);
    painter.drawText(captionLine, Qt::AlignLeft | Qt::AlignVCenter,
                     smallMetrics.elidedText(caption_, Qt::ElideRight, captionLine.width()));
    if (hasAngles_ && layout_.widened)
        painter.drawText(captionLine.translated(0, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         tr("angles widened to be seen"));
}
