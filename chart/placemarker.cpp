/*
 * Paints the place marker as a ring with four arms along the axes, stroked twice: first in a wide,
 * light, translucent pen, then in a narrow, dark one on top. The light stroke borders the dark
 * shape on every side.
 */
#include "chart/placemarker.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <utility>

namespace chart {

namespace {

// A ring and four arms, drawn twice, wide and light, then narrow and dark.
constexpr double kRingRadius_px = 4.5;
constexpr double kArmFrom_px = 2.0;
constexpr double kArmTo_px = 8.5;
constexpr double kOutlineWidth_px = 3.2;
constexpr double kStrokeWidth_px = 1.4;
const QColor kMarkerOutline(255, 255, 255, 230);
const QColor kMarkerStroke(0x70, 0x00, 0x60);

// Ties the header's reach to these sizes: 8.5 + 3.2 = 11.7 px, so changing an arm or the outline
// without the header stops the build.
static_assert(kPlaceMarkerReach_px == kArmTo_px + kOutlineWidth_px, "the reach is the arm and its outline");

}  // namespace

void paintPlaceMarker(QPainter& painter, QPointF centre) {
    // The save and restore pair undoes the translation, pen, brush and antialiasing set below.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    // Without a brush the ring is left unfilled, so whatever lies under it shows through.
    painter.setBrush(Qt::NoBrush);
    for (const auto& [colour, width] :
         {std::pair{kMarkerOutline, kOutlineWidth_px}, std::pair{kMarkerStroke, kStrokeWidth_px}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(QPointF(0, 0), kRingRadius_px, kRingRadius_px);
        for (const QPointF& direction : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
            painter.drawLine(direction * kArmFrom_px, direction * kArmTo_px);
    }
    painter.restore();
}

}  // namespace chart
