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
#include <vector>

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
// A text keeps this far from every line, arc, star and other text; it is looked for on a grid
// this fine, nearest its ideal place first, inside the drawing's frame by kEdge_px. An arc is
// checked as chords of at most kArcChord_deg.
constexpr double kClearance_px = 1.5;
constexpr double kSearchStep_px = 2.0;
constexpr double kEdge_px = 2.0;
constexpr double kArcChord_deg = 3.0;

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

// Whether a segment touches a rectangle: an end inside it, or a crossing of one of its sides.
bool crosses(const QLineF& segment, const QRectF& box) {
    if (box.contains(segment.p1()) || box.contains(segment.p2()))
        return true;
    const QLineF sides[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    for (const QLineF& side : sides) {
        if (segment.intersects(side, nullptr) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

// What a text may not touch: segments (the lines, the arcs as short chords) and boxes (the
// star, the letters, the texts placed before it).
struct Obstacles {
    QList<QLineF> segments;
    QList<QRectF> boxes;

    bool clear(const QRectF& box) const {
        const QRectF kept = box.adjusted(-kClearance_px, -kClearance_px, kClearance_px, kClearance_px);
        for (const QRectF& other : boxes) {
            if (kept.intersects(other))
                return false;
        }
        for (const QLineF& segment : segments) {
            if (crosses(segment, kept))
                return false;
        }
        return true;
    }
};

// A box of this size, inside area and clear of the obstacles, its centre as near as can be to
// ideal: the candidates lie on a grid of kSearchStep_px, tried nearest first. Where no place
// is clear (a drawing too small for its texts), the ideal place.
QRectF placeClear(const QSizeF& size, const QPointF& ideal, const QRectF& area, const Obstacles& obstacles) {
    QRectF box(QPointF(), size);
    struct Candidate {
        double distance2;
        QPointF centre;
    };
    std::vector<Candidate> candidates;
    const double halfWidth = size.width() / 2, halfHeight = size.height() / 2;
    for (double y = area.top() + halfHeight; y <= area.bottom() - halfHeight; y += kSearchStep_px) {
        for (double x = area.left() + halfWidth; x <= area.right() - halfWidth; x += kSearchStep_px) {
            const QPointF d = QPointF(x, y) - ideal;
            candidates.push_back({QPointF::dotProduct(d, d), QPointF(x, y)});
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance2 < b.distance2; });
    for (const Candidate& candidate : candidates) {
        box.moveCenter(candidate.centre);
        if (obstacles.clear(box))
            return box;
    }
    box.moveCenter(ideal);
    return box;
}

// The chords of an arc, a few degrees each, as obstacles.
void addArc(Obstacles* obstacles, const NorthsDrawing::Arc& arc) {
    const int steps = std::max(2, int(std::ceil(std::abs(arc.span_deg) / kArcChord_deg)));
    QPointF previous = arc.centre + direction(arc.from_deg) * arc.radius;
    for (int k = 1; k <= steps; ++k) {
        const QPointF next = arc.centre + direction(arc.from_deg + arc.span_deg * k / steps) * arc.radius;
        obstacles->segments << QLineF(previous, next);
        previous = next;
    }
}

// The small font of the angles and the caption: a point and a half under the widget's.
QFont smallFont(const QFont& font) {
    QFont small = font;
    small.setPointSizeF(std::max(6.0, font.pointSizeF() - 1.5));
    return small;
}

// The letters GN and MN: the widget's font in bold.
QFont letterFont(const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

// The angles: the small font, the grid-magnetic angle (the one a map user needs) in bold.
QFont angleFont(const QFont& font, bool bold) {
    QFont angle = smallFont(font);
    angle.setBold(bold);
    return angle;
}

QString sizeText(double angle_deg) {
    return QString::fromStdString(grid::degreesMinutesText(grid::degreesMinutes(angle_deg)));
}

}  // namespace

double NorthsLayout::toMinute(double angle_deg) {
    constexpr double kMinutesPerDegree = 60.0;
    const double minutes = std::round(angle_deg * kMinutesPerDegree);
    // Never a negative zero: it would be written "-0°00′".
    return minutes == 0 ? 0.0 : minutes / kMinutesPerDegree;
}

double NorthsLayout::shownDifference(double a_deg, double b_deg) {
    // Into (-180, 180] by the grid unit's one wrap: minutes are exact in a double to this size.
    return toMinute(grid::wrapAngle_deg(toMinute(a_deg) - toMinute(b_deg)));
}

NorthsLayout NorthsLayout::of(double declination_deg, double convergence_deg) {
    NorthsLayout layout;
    layout.convergence_shown_deg = toMinute(convergence_deg);
    layout.declination_shown_deg = toMinute(declination_deg);
    layout.grid_magnetic_shown_deg = shownDifference(declination_deg, convergence_deg);
    const double c = layout.convergence_shown_deg;
    const double d = layout.declination_shown_deg;
    // The smallest angle between two lines that are not on one another.
    double closest = 0;
    for (const double angle : {c, d, layout.grid_magnetic_shown_deg}) {
        const double size = std::abs(angle);
        if (size > 0 && (closest == 0 || size < closest))
            closest = size;
    }
    const double largest = std::max(std::abs(c), std::abs(d));
    double factor = 1;
    if (closest > 0 && closest < kMinSeparation_deg)
        factor = std::min(kMinSeparation_deg / closest, std::max(1.0, kMostWidened_deg / largest));
    layout.grid_deg = c * factor;
    layout.magnetic_deg = d * factor;
    layout.widened = factor > 1;
    return layout;
}

NorthsDiagram::NorthsDiagram(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
    // As tall as the lines and the caption at the font shown; as wide as the column.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The drawn star has no object of its own; this child over it names it for a screen
    // reader. It draws nothing and lets presses through.
    star_ = new QWidget(this);
    star_->setObjectName(QStringLiteral("TrueNorthStar"));
    star_->setAttribute(Qt::WA_TransparentForMouseEvents);
    star_->setFocusPolicy(Qt::NoFocus);
    star_->setAccessibleName(tr("true north"));
    star_->setAccessibleDescription(tr("the star at the end of the line to true north"));
    changed();
}

double NorthsDiagram::bottomRoom() const {
    return 2 * QFontMetricsF(smallFont(font())).height() + kUnderCaption_px;
}

void NorthsDiagram::setAngles(double declination_deg, double convergence_deg) {
    hasAngles_ = true;
    declination_deg_ = declination_deg;
    convergence_deg_ = convergence_deg;
    layout_ = NorthsLayout::of(declination_deg, convergence_deg);
    changed();
}

void NorthsDiagram::clearAngles() {
    hasAngles_ = false;
    layout_ = NorthsLayout();
    changed();
}

void NorthsDiagram::changed() {
    drawing_.reset();
    const QRectF star = drawing().star.boundingRect();
    star_->setGeometry(star.toAlignedRect());
    update();
}

void NorthsDiagram::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    changed();
}

const NorthsDrawing& NorthsDiagram::drawing() const {
    if (drawing_)
        return *drawing_;
    NorthsDrawing d;
    const QPointF o = origin();
    const double length = lineLength();
    const QPointF trueTop = o + direction(0) * length;
    d.lines << QLineF(o, trueTop);
    for (int k = 0; k < 10; ++k) {
        const double radius = k % 2 == 0 ? kStarRadius_px : kStarRadius_px * 0.42;
        d.star << trueTop + QPointF(0, -kStarRadius_px) + direction(k * 36.0) * radius;
    }
    if (hasAngles_) {
        d.lines << QLineF(o, o + direction(layout_.grid_deg) * length)
                << QLineF(o, o + direction(layout_.magnetic_deg) * length);
        // Magnetic north ends in a half arrow, on its east side.
        const QPointF magneticTop = d.lines[2].p2();
        const QPointF back = o + direction(layout_.magnetic_deg) * (length - kArrowLength_px);
        d.arrow = QPolygonF{magneticTop, back, back + direction(layout_.magnetic_deg + 90.0) * kArrowWidth_px};
        // Each arc the short way round: two lines on either side of south are less than half
        // a turn apart through it.
        auto arc = [&](double from_deg, double to_deg, double fraction) {
            return NorthsDrawing::Arc{o, length * fraction, from_deg, std::remainder(to_deg - from_deg, 360.0)};
        };
        d.arcs << arc(0, layout_.grid_deg, kGridArc) << arc(0, layout_.magnetic_deg, kMagneticArc)
               << arc(layout_.grid_deg, layout_.magnetic_deg, kGridMagneticArc);

        // The texts go where they touch nothing drawn, each as near as it can be to its place:
        // a letter beyond its line's end, an angle at the middle of its arc.
        Obstacles obstacles;
        obstacles.segments = d.lines;
        for (int k = 0; k < d.arrow.size(); ++k)
            obstacles.segments << QLineF(d.arrow[k], d.arrow[(k + 1) % d.arrow.size()]);
        for (const NorthsDrawing::Arc& a : d.arcs)
            addArc(&obstacles, a);
        obstacles.boxes << d.star.boundingRect();
        const QRectF area(kEdge_px, kEdge_px, width() - 2 * kEdge_px, height() - bottomRoom() - kEdge_px);

        const QFontMetricsF letterMetrics(letterFont(font()));
        const std::array<std::pair<QString, double>, 2> letters = {
            {{tr("GN"), layout_.grid_deg}, {tr("MN"), layout_.magnetic_deg}}};
        for (const auto& [text, angle_deg] : letters) {
            const QPointF ideal = o + direction(angle_deg) * (length + letterMetrics.height() / 2 + kLetterGap_px);
            const QRectF box = placeClear(letterMetrics.boundingRect(text).size(), ideal, area, obstacles);
            d.letters << NorthsDrawing::Text{text, box};
            obstacles.boxes << box;
        }
        // As written, to the minute: the grid-magnetic angle is the difference of the other two.
        const std::array<double, 3> sizes = {layout_.convergence_shown_deg, layout_.declination_shown_deg,
                                             layout_.grid_magnetic_shown_deg};
        for (int k = 0; k < 3; ++k) {
            const NorthsDrawing::Arc& a = d.arcs[k];
            const QFontMetricsF metrics(angleFont(font(), k == 2));
            const QString text = sizeText(sizes[k]);
            const QPointF ideal = a.centre + direction(a.from_deg + a.span_deg / 2) * a.radius;
            const QRectF box = placeClear(metrics.boundingRect(text).size(), ideal, area, obstacles);
            d.angles << NorthsDrawing::Text{text, box};
            obstacles.boxes << box;
        }
    }
    drawing_ = d;
    return *drawing_;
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
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        changed();
    }
    if (event->type() == QEvent::PaletteChange)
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
    // True north, grid north, magnetic north; their arcs and angles in the same order.
    const std::array<QColor, 3> lineColours = {ink, gridColour, magneticColour};
    const std::array<QColor, 3> arcColours = {gridColour, magneticColour, ink};
    const NorthsDrawing& d = drawing();

    for (int k = 0; k < d.lines.size(); ++k) {
        painter.setPen(QPen(lineColours[k], kLineWidth_px, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(d.lines[k]);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(d.star);
    painter.setBrush(magneticColour);
    painter.drawPolygon(d.arrow);
    painter.setBrush(Qt::NoBrush);

    painter.setFont(letterFont(font()));
    for (int k = 0; k < d.letters.size(); ++k) {
        painter.setPen(lineColours[k + 1]);
        painter.drawText(d.letters[k].box, Qt::AlignCenter, d.letters[k].text);
    }
    for (int k = 0; k < d.arcs.size(); ++k) {
        const NorthsDrawing::Arc& a = d.arcs[k];
        const QRectF circle(a.centre - QPointF(a.radius, a.radius), QSizeF(2 * a.radius, 2 * a.radius));
        // QPainter's angles run counterclockwise from three o'clock, in 16ths of a degree.
        painter.setPen(QPen(arcColours[k], kArcWidth_px));
        painter.drawArc(circle, qRound((90.0 - a.from_deg) * 16), qRound(-a.span_deg * 16));
        painter.setFont(angleFont(font(), k == 2));
        painter.drawText(d.angles[k].box, Qt::AlignCenter, d.angles[k].text);
    }

    // Under the drawing: what it shows, and that its angles are widened when they are.
    const QFont small = smallFont(font());
    const QFontMetricsF smallMetrics(small);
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
