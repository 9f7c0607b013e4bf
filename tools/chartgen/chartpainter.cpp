#include "chartpainter.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

// Colours. The labels are darker than their lines: they read better at this size.
const QColor kSea(0xe4, 0xef, 0xf7);
const QColor kLand(0xcd, 0xcd, 0xc8);
const QColor kCoast(0xa8, 0xa8, 0xa2);
const QColor kGraticule(0x9a, 0xae, 0xc0);
const QColor kThinLine(0, 0, 0, 0x80);
const QColor kZeroLine(0x1a, 0xa0, 0x3c);
const QColor kEastLine(0xe0, 0x28, 0x1e);
const QColor kWestLine(0x1e, 0x50, 0xe0);
const QColor kZeroLabel(0x00, 0x46, 0x00);
const QColor kEastLabel(0x96, 0x00, 0x00);
const QColor kWestLabel(0x00, 0x14, 0x96);
const QColor kCaptionText(0x50, 0x50, 0x50);
const QColor kPoleMark(0x40, 0x40, 0x40);

constexpr int kGraticuleStep_deg = 30;
constexpr int kThinStep_deg = 2;
constexpr int kMajorStep_deg = 10;

constexpr double kCoastWidth = 0.5;
constexpr double kGraticuleWidth = 0.6;
constexpr double kThinWidth = 0.5;
constexpr double kMajorWidth = 1.3;

// Where lines converge on a magnetic pole they would merge into a blot: a line is left
// out where it would come closer than this to the next line of its kind.
constexpr double kThinMinSpacing_px = 2.5;
constexpr double kMajorMinSpacing_px = 3.0;

// Labels.
constexpr int kLabelPixelSize = 8;
constexpr double kLabelHalo = 1.2;             // background kept round the text, pixels
constexpr double kLabelGap_px = 12.0;          // between two labels
constexpr double kLabelEdgeMargin_px = 3.0;    // from the chart's edges
constexpr double kLabelEvery_px = 230.0;       // about one label per this much line
constexpr double kLabelSearchStep_px = 3.0;    // candidate places along a line
constexpr double kLabelMinStraightness = 0.85; // chord / arc over the label's length

constexpr double kPoleMarkRadius_px = 2.5;
constexpr double kPoleMarkWidth = 1.0;

constexpr int kCaptionPixelSize = 8;
constexpr double kCaptionMargin_px = 3.0;

QColor lineColour(int level) {
    if (level == 0)
        return kZeroLine;
    return level > 0 ? kEastLine : kWestLine;
}

QColor labelColour(int level) {
    if (level == 0)
        return kZeroLabel;
    return level > 0 ? kEastLabel : kWestLabel;
}

QString labelText(int level) {
    // A true minus sign: a hyphen looks lost beside the digits.
    const QString sign = level < 0 ? QString(QChar(0x2212)) : QString();
    return sign + QString::number(std::abs(level)) + QChar(0x00b0);
}

// The parts of a line where it keeps at least minSpacing pixels from the next line of
// its kind (levels step degrees apart), in painter coordinates.
QList<QPainterPath> visibleRuns(const Isogone& line, const DeclinationGrid& grid, double step,
                                double minSpacing) {
    QList<QPainterPath> runs;
    QPainterPath run;
    int runPoints = 0;
    const double maxGradient = step / minSpacing;
    for (const QPointF& p : line.points) {
        if (grid.gradient(p) <= maxGradient) {
            const QPointF q = ChartGeometry::paintPoint(p.x(), p.y());
            if (runPoints++ == 0)
                run.moveTo(q);
            else
                run.lineTo(q);
        } else if (runPoints > 0) {
            if (runPoints > 1)
                runs.append(run);
            run = QPainterPath();
            runPoints = 0;
        }
    }
    if (runPoints > 1)
        runs.append(run);
    return runs;
}

void drawGraticule(QPainter& painter, const ChartGeometry& chart) {
    QPen pen(kGraticule, kGraticuleWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (int longitude = -180; longitude <= 180; longitude += kGraticuleStep_deg) {
        const double x = chart.paintPointOf(longitude, 0).x();
        painter.drawLine(QPointF(x, 0), QPointF(x, chart.height));
    }
    for (int latitude = -90 + kGraticuleStep_deg; latitude < 90; latitude += kGraticuleStep_deg) {
        const double y = chart.paintPointOf(0, latitude).y();
        painter.drawLine(QPointF(0, y), QPointF(chart.width, y));
    }
}

struct Label {
    QPointF centre;  // painter coordinates
    QRectF box;      // the text's box, painter coordinates
    int level = 0;
};

class LabelPlacer {
public:
    LabelPlacer(const ChartGeometry& chart, const DeclinationGrid& grid, const QFont& font,
                const QRectF& reserved)
        : chart_(chart), grid_(grid), metrics_(font) {
        taken_.append(reserved);
    }

    // Labels for one line, about one per kLabelEvery_px of its length, each as near to
    // its share of the line as a clear place allows.
    void placeOn(const Isogone& line) {
        QList<double> along{0.0};  // arc length at each point
        for (qsizetype k = 1; k < line.points.size(); ++k)
            along.append(along.last() + std::hypot(line.points[k].x() - line.points[k - 1].x(),
                                                   line.points[k].y() - line.points[k - 1].y()));
        const double length = along.last();
        const QRectF textBox = metrics_.tightBoundingRect(labelText(line.level));
        if (length < 2 * textBox.width())
            return;
        const int wanted = std::max(1, int(length / kLabelEvery_px));
        for (int n = 0; n < wanted; ++n) {
            const double target = length * (n + 0.5) / wanted;
            const double reach = length / wanted / 2;
            // Try the target first, then places ever further from it on either side.
            for (double offset = 0; offset <= reach; offset += kLabelSearchStep_px) {
                if (tryAt(line, along, target + offset, textBox) ||
                    (offset > 0 && tryAt(line, along, target - offset, textBox)))
                    break;
            }
        }
    }

    const QList<Label>& labels() const { return labels_; }

private:
    QPointF pointAt(const Isogone& line, const QList<double>& along, double s) const {
        const auto it = std::lower_bound(along.begin(), along.end(), s);
        const qsizetype k = std::clamp<qsizetype>(it - along.begin(), 1, along.size() - 1);
        const double span = along[k] - along[k - 1];
        const double t = span > 0 ? (s - along[k - 1]) / span : 0;
        return line.points[k - 1] + (line.points[k] - line.points[k - 1]) * t;
    }

    bool tryAt(const Isogone& line, const QList<double>& along, double s, const QRectF& textBox) {
        const double half = textBox.width() / 2 + kLabelHalo;
        if (s - half < 0 || s + half > along.last())
            return false;
        const QPointF centre = pointAt(line, along, s);
        // The line should run fairly straight under the label, or the label hides a bend.
        const QPointF before = pointAt(line, along, s - half);
        const QPointF after = pointAt(line, along, s + half);
        if (std::hypot(after.x() - before.x(), after.y() - before.y()) < kLabelMinStraightness * 2 * half)
            return false;

        const QPointF paintCentre = ChartGeometry::paintPoint(centre.x(), centre.y());
        QRectF box(0, 0, textBox.width() + 2 * kLabelHalo, textBox.height() + 2 * kLabelHalo);
        box.moveCenter(paintCentre);
        const QRectF inside = QRectF(0, 0, chart_.width, chart_.height)
                                  .adjusted(kLabelEdgeMargin_px, kLabelEdgeMargin_px, -kLabelEdgeMargin_px,
                                            -kLabelEdgeMargin_px);
        if (!inside.contains(box))
            return false;
        const QRectF spaced = box.adjusted(-kLabelGap_px, -kLabelGap_px, kLabelGap_px, kLabelGap_px);
        for (const QRectF& other : taken_) {
            if (spaced.intersects(other))
                return false;
        }
        // No other coloured line may pass through the label, and its own line must be
        // drawn there: the declination over the box stays within one step of the level.
        const double limit = kMajorStep_deg * 0.8;
        const QRectF around = box.adjusted(-1, -1, 1, 1).translated(-0.5, -0.5);  // back to positions
        for (double y = around.top(); y <= around.bottom() + 1e-9; y += around.height() / 4) {
            for (double x = around.left(); x <= around.right() + 1e-9; x += around.width() / 8) {
                if (std::abs(wrapDegrees(grid_.interpolated(QPointF(x, y)) - line.level)) > limit)
                    return false;
            }
        }
        if (grid_.gradient(centre) > kMajorStep_deg / (2 * box.height()))
            return false;
        labels_.append({paintCentre, box, line.level});
        taken_.append(box);
        return true;
    }

    const ChartGeometry& chart_;
    const DeclinationGrid& grid_;
    QFontMetricsF metrics_;
    QList<QRectF> taken_;
    QList<Label> labels_;
};

QFont chartFont(int pixelSize, QFont::Weight weight) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void drawLabel(QPainter& painter, const Label& label, const QFont& font, const QColor& background) {
    const QString text = labelText(label.level);
    const QFontMetricsF metrics(font);
    const QRectF tight = metrics.tightBoundingRect(text);
    // Baseline origin that centres the text's ink on the label's centre.
    const QPointF origin = label.centre - tight.center();
    QPainterPath outline;
    outline.addText(origin, font, text);
    painter.setPen(QPen(background, 2 * kLabelHalo + 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(background);
    painter.drawPath(outline);
    painter.setPen(labelColour(label.level));
    painter.setFont(font);
    painter.drawText(origin, text);
}

}  // namespace

QImage paintChart(const ChartGeometry& chart, const QPainterPath& land, const DeclinationGrid& declination,
                  const QString& caption) {
    QImage image(chart.width, chart.height, QImage::Format_RGB32);
    image.fill(kSea);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.fillPath(land, kLand);
    painter.strokePath(land, QPen(kCoast, kCoastWidth));
    drawGraticule(painter, chart);

    IsogoneTracer tracer(declination);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kThinLine, kThinWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int level = -180 + kThinStep_deg; level <= 180; level += kThinStep_deg) {
        if (level % kMajorStep_deg == 0)
            continue;
        for (const Isogone& line : tracer.trace(level)) {
            for (const QPainterPath& run : visibleRuns(line, declination, kThinStep_deg, kThinMinSpacing_px))
                painter.drawPath(run);
        }
    }

    QList<Isogone> majorLines;
    for (int level = -180 + kMajorStep_deg; level <= 180; level += kMajorStep_deg)
        majorLines.append(tracer.trace(level));
    for (const Isogone& line : majorLines) {
        painter.setPen(QPen(lineColour(line.level), kMajorWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPainterPath& run : visibleRuns(line, declination, kMajorStep_deg, kMajorMinSpacing_px))
            painter.drawPath(run);
    }

    // The lines stop short of the magnetic poles; a small ring shows where they meet.
    painter.setPen(QPen(kPoleMark, kPoleMarkWidth));
    painter.setBrush(kSea);
    for (const QPointF& pole : magneticPoles(declination))
        painter.drawEllipse(ChartGeometry::paintPoint(pole.x(), pole.y()), kPoleMarkRadius_px, kPoleMarkRadius_px);

    // The caption sits in the bottom left corner, over the South Pacific.
    const QFont captionFont = chartFont(kCaptionPixelSize, QFont::Normal);
    const QFontMetricsF captionMetrics(captionFont);
    QRectF captionBox(0, 0, captionMetrics.horizontalAdvance(caption) + 4, captionMetrics.height() + 1);
    captionBox.moveBottomLeft(QPointF(kCaptionMargin_px, chart.height - kCaptionMargin_px));

    // Labels: the zero line first, then outwards, longest lines first within a level.
    const QFont labelFont = chartFont(kLabelPixelSize, QFont::DemiBold);
    std::stable_sort(majorLines.begin(), majorLines.end(), [](const Isogone& a, const Isogone& b) {
        if (std::abs(a.level) != std::abs(b.level))
            return std::abs(a.level) < std::abs(b.level);
        return a.points.size() > b.points.size();
    });
    LabelPlacer placer(chart, declination, labelFont, captionBox.adjusted(-2, -2, 2, 2));
    for (const Isogone& line : majorLines)
        placer.placeOn(line);
    for (const Label& label : placer.labels())
        drawLabel(painter, label, labelFont, land.contains(label.centre) ? kLand : kSea);

    painter.setPen(Qt::NoPen);
    QColor captionBackground = kSea;
    captionBackground.setAlpha(0xe0);
    painter.setBrush(captionBackground);
    painter.drawRect(captionBox);
    painter.setFont(captionFont);
    painter.setPen(kCaptionText);
    painter.drawText(captionBox, Qt::AlignCenter, caption);
    painter.end();
    return image;
}
