#include "chart/chartpainter.h"

#include "model/geomag.h"
#include "chart/landoutlines.h"
#include "numbers/constants.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace chart {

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
// Round a polar view's disc, and its rim.
const QColor kMargin(0xf4, 0xf4, 0xf1);
const QColor kRim(0x7a, 0x8c, 0x9c);
// The dip poles' wander: a plum no line or zone takes, and the year's pole filled with it.
const QColor kPoleTrack(0x80, 0x30, 0x90);
// The weak-field zones: a light amber wash where a compass needs caution, a strong orange
// where it is unreliable, each edged with a darker line of its hue. None of these reads as
// a line colour (the chart's test tells the lines apart by colour).
const QColor kCautionFill(0xff, 0xb4, 0x00);
constexpr double kCautionOpacity = 0.28;
const QColor kBlackoutFill(0xe8, 0x5a, 0x00);
constexpr double kBlackoutOpacity = 0.55;
const QColor kCautionEdge(0xb8, 0x82, 0x00);
const QColor kBlackoutEdge(0x9c, 0x3c, 0x00);

constexpr int kGraticuleStep_deg = 30;

constexpr double kCoastWidth = 0.5;
constexpr double kGraticuleWidth = 0.6;
constexpr double kThinWidth = 0.5;
constexpr double kMajorWidth = 1.3;
constexpr double kZoneEdgeWidth = 0.8;

// Labels.
constexpr int kLabelPixelSize = 8;
constexpr double kLabelHalo = 1.2;              // background kept round the text, pixels
constexpr int kLabelHaloShifts = 12;            // copies of the text that make the halo
constexpr double kLabelGap_px = 12.0;           // between two labels
constexpr double kLabelEdgeMargin_px = 3.0;     // from the chart's edges
constexpr double kLabelEvery_px = 230.0;        // about one label per this much line
constexpr double kLabelSearchStep_px = 3.0;     // candidate places along a line
constexpr double kLabelMinStraightness = 0.85;  // chord / arc over the label's length

constexpr double kPoleMarkRadius_px = 2.5;
constexpr double kPoleMarkWidth = 1.0;
constexpr double kPoleTrackWidth = 0.8;
constexpr double kPoleTrackDot_px = 0.9;
constexpr double kShownPoleDot_px = 1.4;
constexpr double kRimWidth = 1.0;
// The polar views' graticule: parallels every this many degrees, meridians every
// kGraticuleStep_deg from the rim to the parallel nearest the pole.
constexpr int kPolarParallelStep_deg = 10;

constexpr int kCaptionPixelSize = 8;
constexpr double kCaptionMargin_px = 3.0;
constexpr double kCaptionPadding_px = 2.0;
constexpr double kSwatchSize_px = 6.0;
constexpr double kSwatchGap_px = 3.0;
constexpr int kCaptionOpacity = 0xe0;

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

bool cancelled(const std::atomic_bool* cancel) {
    return cancel && *cancel;
}

// Rounded as Qt rounds a widget's size in device pixels, so that a label of the chart's size
// shows the image as it is, unscaled.
QSize deviceSize(const ChartGeometry& chart, qreal dpr) {
    return QSize(chart.width, chart.height) * dpr;
}

QFont chartFont(int pixelSize, QFont::Weight weight) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QPainterPath paintPath(const QList<QPointF>& positions) {
    QPainterPath path;
    if (positions.isEmpty())
        return path;
    path.moveTo(ChartGeometry::paintPoint(positions.first()));
    for (qsizetype k = 1; k < positions.size(); ++k)
        path.lineTo(ChartGeometry::paintPoint(positions[k]));
    return path;
}

// A polar view's disc in painter coordinates.
QPainterPath discPath(const ChartGeometry& chart) {
    QPainterPath disc;
    disc.addEllipse(ChartGeometry::paintPoint(chart.polePosition()), chart.discRadius(), chart.discRadius());
    return disc;
}

void drawPolarGraticule(QPainter& painter, const ChartGeometry& chart) {
    QPen pen(kGraticule, kGraticuleWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF pole = ChartGeometry::paintPoint(chart.polePosition());
    const double sign = chart.view == ChartView::Antarctic ? -1.0 : 1.0;
    const int nearest = 90 - kPolarParallelStep_deg;
    for (int latitude = int(kPolarEdgeLatitude_deg) + kPolarParallelStep_deg; latitude <= nearest;
         latitude += kPolarParallelStep_deg) {
        const QPointF onIt = chart.paintPointOf(0, sign * latitude);
        const double r = std::hypot(onIt.x() - pole.x(), onIt.y() - pole.y());
        painter.drawEllipse(pole, r, r);
    }
    for (int longitude = -180; longitude < 180; longitude += kGraticuleStep_deg)
        painter.drawLine(chart.paintPointOf(longitude, sign * kPolarEdgeLatitude_deg),
                         chart.paintPointOf(longitude, sign * nearest));
}

void drawGraticule(QPainter& painter, const ChartGeometry& chart) {
    if (chart.isPolar()) {
        drawPolarGraticule(painter, chart);
        return;
    }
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

// Sea, land, coasts and graticule: the same for every model and year, so kept for the few
// sizes and pixel ratios in use. Guarded: charts are drawn on several threads.
// Grounds up to this size are kept: a window's chart at any usual scale (1164 x 642 device
// pixels at 2x is 3 MB).
constexpr qsizetype kMaxCachedGround_bytes = 64 << 20;

QImage baseLayer(const ChartGeometry& chart, qreal dpr) {
    struct Entry {
        QSize size;
        ChartView view;
        qreal dpr;
        QImage image;
    };
    static QMutex mutex;
    static std::vector<Entry> cache;
    constexpr size_t kKept = 4;
    const QSize size(chart.width, chart.height);
    {
        const QMutexLocker lock(&mutex);
        for (const Entry& entry : cache) {
            if (entry.size == size && entry.view == chart.view && entry.dpr == dpr)
                return entry.image;
        }
    }
    QImage image(deviceSize(chart, dpr), QImage::Format_RGB32);
    if (image.isNull())
        return image;  // no memory for it: no chart
    image.setDevicePixelRatio(dpr);
    image.fill(chart.isPolar() ? kMargin : kSea);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (chart.isPolar()) {
        painter.fillPath(discPath(chart), kSea);
        painter.setClipPath(discPath(chart));
    }
    const QPainterPath land = landPath(worldLand(), chart);
    painter.fillPath(land, kLand);
    painter.strokePath(land, QPen(kCoast, kCoastWidth));
    drawGraticule(painter, chart);
    if (chart.isPolar()) {
        painter.setClipping(false);
        painter.strokePath(discPath(chart), QPen(kRim, kRimWidth));
    }
    painter.end();

    // A ground far larger than a window's (a chart to take away) is drawn once: kept, it
    // would be copied by the caller that draws on it, twice its memory for nothing.
    if (image.sizeInBytes() > kMaxCachedGround_bytes)
        return image;
    const QMutexLocker lock(&mutex);
    if (cache.size() >= kKept)
        cache.erase(cache.begin());
    cache.push_back({size, chart.view, dpr, image});
    return image;
}

// The zones where the horizontal field is weak, washed over the image pixel by pixel. Each
// pixel's cover is its signed distance to the threshold line (the intensity's offset over
// its gradient), so the edges come out smooth at every pixel ratio.
void washZones(QImage& image, const TracedChart& traced) {
    const ScalarGrid& grid = traced.intensity;
    const FieldInterpolant field(traced.field);
    const qreal dpr = traced.devicePixelRatio;
    auto blend = [](QRgb under, const QColor& colour, double opacity) {
        return qRgb(int(std::lround(qRed(under) + (colour.red() - qRed(under)) * opacity)),
                    int(std::lround(qGreen(under) + (colour.green() - qGreen(under)) * opacity)),
                    int(std::lround(qBlue(under) + (colour.blue() - qBlue(under)) * opacity)));
    };
    auto cover = [](double intensity, double gradient_perDevicePx, double threshold) {
        if (gradient_perDevicePx <= 0)
            return intensity < threshold ? 1.0 : 0.0;
        return std::clamp(0.5 - (intensity - threshold) / gradient_perDevicePx, 0.0, 1.0);
    };
    // Only the cells that may hold a pixel below the caution threshold: where the lowest
    // corner, less the cell's spread, is below it.
    for (int j = 0; j + 1 < grid.rows; ++j) {
        for (int i = 0; i + 1 < grid.columns; ++i) {
            const float corners[4] = {grid.at(i, j), grid.at(i + 1, j), grid.at(i, j + 1), grid.at(i + 1, j + 1)};
            const auto [low, high] = std::minmax_element(std::begin(corners), std::end(corners));
            if (*low - (*high - *low) >= kCautionBelow_nT)
                continue;
            // The device pixels whose centres lie in this cell.
            const QPointF from = ChartGeometry::paintPoint(toQPointF(grid.position(i, j))) * dpr;
            const QPointF to = ChartGeometry::paintPoint(toQPointF(grid.position(i + 1, j + 1))) * dpr;
            const int x0 = std::max(0, int(std::ceil(from.x() - 0.5)));
            const int x1 = std::min(image.width(), int(std::ceil(to.x() - 0.5)));
            const int y0 = std::max(0, int(std::ceil(from.y() - 0.5)));
            const int y1 = std::min(image.height(), int(std::ceil(to.y() - 0.5)));
            for (int y = y0; y < y1; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = x0; x < x1; ++x) {
                    const QPointF position((x + 0.5) / dpr - 0.5, (y + 0.5) / dpr - 0.5);
                    if (traced.geometry.isPolar() && !traced.geometry.contains(position))
                        continue;
                    const HorizontalField f = field.at(position);
                    const double h = f.intensity();
                    const QPointF g = f.intensityGradient();
                    const double gradient = std::hypot(g.x(), g.y()) / dpr;
                    const double caution = cover(h, gradient, kCautionBelow_nT);
                    if (caution <= 0)
                        continue;
                    QRgb pixel = blend(line[x], kCautionFill, kCautionOpacity * caution);
                    const double blackout = cover(h, gradient, kBlackoutBelow_nT);
                    if (blackout > 0)
                        pixel = blend(pixel, kBlackoutFill, kBlackoutOpacity * blackout);
                    line[x] = pixel;
                }
            }
        }
    }
}

struct Label {
    QPointF centre;  // painter coordinates
    QRectF box;      // the text's box, painter coordinates
    int level = 0;
};

class LabelPlacer {
public:
    LabelPlacer(const ChartGeometry& chart, const FieldInterpolant& field, const QFont& font, const QRectF& reserved)
        : chart_(chart), field_(field), metrics_(font) {
        taken_.append(reserved);
    }

    // Labels for one line, about one per kLabelEvery_px of its length, each as near to
    // its share of the line as a clear place allows.
    void placeOn(const ChartLine& line) {
        QList<double> along{0.0};  // arc length at each point
        for (qsizetype k = 1; k < line.points.size(); ++k)
            along.append(along.last() + std::hypot(line.points[k].x() - line.points[k - 1].x(),
                                                   line.points[k].y() - line.points[k - 1].y()));
        const double length = along.last();
        const int level = int(std::lround(line.level));
        const QRectF textBox = metrics_.tightBoundingRect(labelText(level));
        if (length < 2 * textBox.width())
            return;
        const int wanted = std::max(1, int(length / kLabelEvery_px));
        for (int n = 0; n < wanted; ++n) {
            const double target = length * (n + 0.5) / wanted;
            const double reach = length / wanted / 2;
            // Try the target first, then places ever further from it on either side.
            for (double offset = 0; offset <= reach; offset += kLabelSearchStep_px) {
                if (tryAt(line, level, along, target + offset, textBox) ||
                    (offset > 0 && tryAt(line, level, along, target - offset, textBox)))
                    break;
            }
        }
    }

    const QList<Label>& labels() const { return labels_; }

private:
    QPointF pointAt(const ChartLine& line, const QList<double>& along, double s) const {
        const auto it = std::lower_bound(along.begin(), along.end(), s);
        const qsizetype k = std::clamp<qsizetype>(it - along.begin(), 1, along.size() - 1);
        const double span = along[k] - along[k - 1];
        const double t = span > 0 ? (s - along[k - 1]) / span : 0;
        return line.points[k - 1] + (line.points[k] - line.points[k - 1]) * t;
    }

    bool tryAt(const ChartLine& line, int level, const QList<double>& along, double s, const QRectF& textBox) {
        const double half = textBox.width() / 2 + kLabelHalo;
        if (s - half < 0 || s + half > along.last())
            return false;
        const QPointF centre = pointAt(line, along, s);
        // The line should run fairly straight under the label, or the label hides a bend.
        const QPointF before = pointAt(line, along, s - half);
        const QPointF after = pointAt(line, along, s + half);
        if (std::hypot(after.x() - before.x(), after.y() - before.y()) < kLabelMinStraightness * 2 * half)
            return false;

        const QPointF paintCentre = ChartGeometry::paintPoint(centre);
        QRectF box(0, 0, textBox.width() + 2 * kLabelHalo, textBox.height() + 2 * kLabelHalo);
        box.moveCenter(paintCentre);
        const QRectF inside =
            QRectF(0, 0, chart_.width, chart_.height)
                .adjusted(kLabelEdgeMargin_px, kLabelEdgeMargin_px, -kLabelEdgeMargin_px, -kLabelEdgeMargin_px);
        if (!inside.contains(box))
            return false;
        if (chart_.isPolar()) {
            const QRectF margin =
                box.adjusted(-kLabelEdgeMargin_px, -kLabelEdgeMargin_px, kLabelEdgeMargin_px, kLabelEdgeMargin_px);
            for (const QPointF& corner :
                 {margin.topLeft(), margin.topRight(), margin.bottomLeft(), margin.bottomRight()}) {
                if (!chart_.contains(corner - QPointF(0.5, 0.5)))
                    return false;
            }
        }
        const QRectF spaced = box.adjusted(-kLabelGap_px, -kLabelGap_px, kLabelGap_px, kLabelGap_px);
        for (const QRectF& other : taken_) {
            if (spaced.intersects(other))
                return false;
        }
        // No other coloured line may pass through the label, and its own line must be
        // drawn there: the declination over the box stays within one step of the level.
        const double limit = kMajorIsogoneStep_deg * 0.8;
        const QRectF around = box.adjusted(-1, -1, 1, 1).translated(-0.5, -0.5);  // back to positions
        for (double y = around.top(); y <= around.bottom() + 1e-9; y += around.height() / 4) {
            for (double x = around.left(); x <= around.right() + 1e-9; x += around.width() / 8) {
                if (std::abs(wrapDegrees(field_.declinationAt(QPointF(x, y)) - level)) > limit)
                    return false;
            }
        }
        const QPointF gradient = field_.at(centre).declinationGradient();
        if (std::hypot(gradient.x(), gradient.y()) > kMajorIsogoneStep_deg / (2 * box.height()))
            return false;
        labels_.append({paintCentre, box, level});
        taken_.append(box);
        return true;
    }

    const ChartGeometry& chart_;
    const FieldInterpolant& field_;
    QFontMetricsF metrics_;
    QList<QRectF> taken_;
    QList<Label> labels_;
};

void drawLabel(QPainter& painter, const Label& label, const QFont& font, const QColor& background) {
    const QString text = labelText(label.level);
    const QFontMetricsF metrics(font);
    const QRectF tight = metrics.tightBoundingRect(text);
    // Baseline origin that centres the text's ink on the label's centre.
    const QPointF origin = label.centre - tight.center();
    painter.setFont(font);
    // The halo: the text in the background's colour, shifted all round. Cheaper by far than
    // stroking the glyphs' outlines, since the glyphs come from Qt's cache.
    painter.setPen(background);
    for (int k = 0; k < kLabelHaloShifts; ++k) {
        const double angle = 2 * numbers::kPi * k / kLabelHaloShifts;
        painter.drawText(origin + QPointF(std::cos(angle), std::sin(angle)) * kLabelHalo, text);
    }
    painter.setPen(labelColour(label.level));
    painter.drawText(origin, text);
}

// The caption in the bottom left corner, over the South Pacific: the key to the zones, then
// the model and year.
class Caption {
public:
    Caption(const ChartGeometry& chart, const QString& text)
        : font_(chartFont(kCaptionPixelSize, QFont::Normal)), metrics_(font_), text_(text) {
        keys_ = {
            {kBlackoutFill, kBlackoutOpacity,
             QCoreApplication::translate("DeclinationChart", "H < %1 nT: compass unreliable")
                 .arg(kBlackoutBelow_nT, 0, 'f', 0)},
            {kCautionFill, kCautionOpacity,
             QCoreApplication::translate("DeclinationChart", "H < %1 nT: caution").arg(kCautionBelow_nT, 0, 'f', 0)},
        };
        double width = metrics_.horizontalAdvance(text_);
        for (const Key& key : keys_)
            width = std::max(width, kSwatchSize_px + kSwatchGap_px + metrics_.horizontalAdvance(key.text));
        const double lineHeight = metrics_.height();
        box_ = QRectF(0, 0, width + 2 * kCaptionPadding_px, lineHeight * (keys_.size() + 1) + kCaptionPadding_px);
        box_.moveBottomLeft(QPointF(kCaptionMargin_px, chart.height - kCaptionMargin_px));
    }

    QRectF box() const { return box_; }

    void draw(QPainter& painter) const {
        painter.setPen(Qt::NoPen);
        QColor background = kSea;
        background.setAlpha(kCaptionOpacity);
        painter.setBrush(background);
        painter.drawRect(box_);
        painter.setFont(font_);
        const double lineHeight = metrics_.height();
        double top = box_.top() + kCaptionPadding_px / 2;
        for (const Key& key : keys_) {
            const QRectF line(box_.left() + kCaptionPadding_px, top, box_.width() - 2 * kCaptionPadding_px, lineHeight);
            QRectF swatch(0, 0, kSwatchSize_px, kSwatchSize_px);
            swatch.moveCenter(QPointF(line.left() + kSwatchSize_px / 2, line.center().y()));
            QColor fill = key.colour;
            fill.setAlphaF(float(key.opacity));
            painter.setPen(Qt::NoPen);
            painter.setBrush(kSea);
            painter.drawRect(swatch);
            painter.setBrush(fill);
            painter.drawRect(swatch);
            painter.setPen(kCaptionText);
            painter.drawText(line.adjusted(kSwatchSize_px + kSwatchGap_px, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             key.text);
            top += lineHeight;
        }
        painter.setPen(kCaptionText);
        painter.drawText(
            QRectF(box_.left() + kCaptionPadding_px, top, box_.width() - 2 * kCaptionPadding_px, lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter, text_);
    }

private:
    struct Key {
        QColor colour;
        double opacity;
        QString text;
    };
    QFont font_;
    QFontMetricsF metrics_;
    QString text_;
    QList<Key> keys_;
    QRectF box_;
};

}  // namespace

namespace {

// Sea, land, graticule and the weak-field zones: the chart's ground, an image at the traced
// device pixel ratio. Null when cancelled.
QImage paintGround(const TracedChart& traced, const std::atomic_bool* cancel) {
    QImage image = baseLayer(traced.geometry, traced.devicePixelRatio);
    image.detach();
    if (cancelled(cancel))
        return QImage();
    washZones(image, traced);
    return cancelled(cancel) ? QImage() : image;
}

// What is drawn over the ground, decided before drawing: the labels and the colour kept round
// each (the ground under it: sea, land or a zone), and the caption.
struct Overlay {
    Caption caption;
    QFont labelFont;
    QList<Label> labels;
    QList<QColor> halos;
};

Overlay planOverlay(const TracedChart& traced, const QImage& ground, const QString& caption) {
    const ChartGeometry& chart = traced.geometry;
    const FieldInterpolant field(traced.field);
    Overlay overlay{Caption(chart, caption), chartFont(kLabelPixelSize, QFont::DemiBold), {}, {}};
    // Labels: the zero line first, then outwards, longest lines first within a level.
    QList<const ChartLine*> majorLines;
    for (const ChartLine& line : traced.lines.lines) {
        if (line.kind == ChartLine::MajorIsogone)
            majorLines.append(&line);
    }
    std::stable_sort(majorLines.begin(), majorLines.end(), [](const ChartLine* a, const ChartLine* b) {
        if (std::abs(a->level) != std::abs(b->level))
            return std::abs(a->level) < std::abs(b->level);
        return a->points.size() > b->points.size();
    });
    LabelPlacer placer(chart, field, overlay.labelFont, overlay.caption.box().adjusted(-2, -2, 2, 2));
    for (const ChartLine* line : majorLines)
        placer.placeOn(*line);
    overlay.labels = placer.labels();
    for (const Label& label : overlay.labels) {
        const QPoint device = (label.centre * traced.devicePixelRatio).toPoint();
        overlay.halos.append(QColor(ground.pixel(std::clamp(device.x(), 0, ground.width() - 1),
                                                 std::clamp(device.y(), 0, ground.height() - 1))));
    }
    return overlay;
}

// The lines, the magnetic poles, the labels and the caption, on a painter in the chart's
// logical pixels. False when cancelled.
bool paintOverlay(QPainter& painter, const TracedChart& traced, const Overlay& overlay,
                  const std::atomic_bool* cancel) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setBrush(Qt::NoBrush);
    // A polar view's lines end at its rim.
    painter.save();
    if (traced.geometry.isPolar())
        painter.setClipPath(discPath(traced.geometry), Qt::IntersectClip);
    for (const ChartLine& line : traced.lines.lines) {
        switch (line.kind) {
            case ChartLine::Isogone:
                painter.setPen(QPen(kThinLine, kThinWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                break;
            case ChartLine::MajorIsogone:
                painter.setPen(QPen(lineColour(int(std::lround(line.level))), kMajorWidth, Qt::SolidLine, Qt::RoundCap,
                                    Qt::RoundJoin));
                break;
            case ChartLine::ZoneBoundary:
                painter.setPen(QPen(line.level <= kBlackoutBelow_nT ? kBlackoutEdge : kCautionEdge, kZoneEdgeWidth,
                                    Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                break;
        }
        painter.drawPath(paintPath(line.points));
    }
    if (cancelled(cancel)) {
        painter.restore();
        return false;
    }

    // The dip poles' wander: a thin line through a dot a year.
    painter.setPen(QPen(kPoleTrack, kPoleTrackWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QList<QPointF>& run : traced.lines.poleTracks)
        painter.drawPath(paintPath(run));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPoleTrack);
    for (const QList<QPointF>& run : traced.lines.poleTracks) {
        for (const QPointF& p : run)
            painter.drawEllipse(ChartGeometry::paintPoint(p), kPoleTrackDot_px, kPoleTrackDot_px);
    }
    painter.restore();

    // The lines stop short of the magnetic poles; a small ring shows where they meet, the
    // date's own place on the track.
    for (const QPointF& pole : traced.lines.magneticPoles) {
        painter.setPen(QPen(kPoleMark, kPoleMarkWidth));
        painter.setBrush(kSea);
        painter.drawEllipse(ChartGeometry::paintPoint(pole), kPoleMarkRadius_px, kPoleMarkRadius_px);
        if (!traced.lines.poleTracks.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kPoleTrack);
            painter.drawEllipse(ChartGeometry::paintPoint(pole), kShownPoleDot_px, kShownPoleDot_px);
        }
    }

    for (qsizetype k = 0; k < overlay.labels.size(); ++k)
        drawLabel(painter, overlay.labels[k], overlay.labelFont, overlay.halos[k]);
    overlay.caption.draw(painter);
    return !cancelled(cancel);
}

}  // namespace

QImage paintChart(const TracedChart& traced, const QString& caption, const std::atomic_bool* cancel) {
    QImage image = paintGround(traced, cancel);
    if (image.isNull())
        return QImage();
    const Overlay overlay = planOverlay(traced, image, caption);
    QPainter painter(&image);
    const bool painted = paintOverlay(painter, traced, overlay, cancel);
    painter.end();
    return painted ? image : QImage();
}

bool paintChartOn(QPainter& painter, const TracedChart& traced, const QString& caption,
                  const std::atomic_bool* cancel) {
    const QImage ground = paintGround(traced, cancel);
    if (ground.isNull())
        return false;
    const Overlay overlay = planOverlay(traced, ground, caption);
    painter.save();
    painter.drawImage(QRectF(0, 0, traced.geometry.width, traced.geometry.height), ground);
    const bool painted = paintOverlay(painter, traced, overlay, cancel);
    painter.restore();
    return painted;
}

}  // namespace chart
