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

// Colours, light and dark. The labels are darker than their lines on the light chart, lighter
// on the dark one: they read better at this size.
struct Palette {
    QColor sea, land, coast, graticule, thinLine;
    QColor zeroLine, eastLine, westLine;
    QColor zeroLabel, eastLabel, westLabel;
    QColor captionText, poleMark;
    QColor margin, rim;  // round a polar view's disc, and its rim
    QColor poleTrack;    // the dip poles' wander: a plum no line or zone takes
    // The weak-field zones: an amber wash where a compass needs caution, a strong orange where
    // it is unreliable, each edged with a darker line of its hue. None of these reads as a
    // line colour (the chart's test tells the lines apart by colour).
    QColor cautionFill, blackoutFill, cautionEdge, blackoutEdge;
    double cautionOpacity, blackoutOpacity;
};

const Palette kLightPalette{QColor(0xe4, 0xef, 0xf7),
                            QColor(0xcd, 0xcd, 0xc8),
                            QColor(0xa8, 0xa8, 0xa2),
                            QColor(0x9a, 0xae, 0xc0),
                            QColor(0, 0, 0, 0x80),
                            QColor(0x1a, 0xa0, 0x3c),
                            QColor(0xe0, 0x28, 0x1e),
                            QColor(0x1e, 0x50, 0xe0),
                            QColor(0x00, 0x46, 0x00),
                            QColor(0x96, 0x00, 0x00),
                            QColor(0x00, 0x14, 0x96),
                            QColor(0x50, 0x50, 0x50),
                            QColor(0x40, 0x40, 0x40),
                            QColor(0xf4, 0xf4, 0xf1),
                            QColor(0x7a, 0x8c, 0x9c),
                            QColor(0x80, 0x30, 0x90),
                            QColor(0xff, 0xb4, 0x00),
                            QColor(0xe8, 0x5a, 0x00),
                            QColor(0xb8, 0x82, 0x00),
                            QColor(0x9c, 0x3c, 0x00),
                            0.28,
                            0.55};

// The dark chart: sea and land a few steps apart, the lines light enough to read on both.
const Palette kDarkPalette{QColor(0x17, 0x22, 0x2d),
                           QColor(0x3a, 0x3c, 0x3a),
                           QColor(0x5c, 0x5f, 0x5c),
                           QColor(0x3c, 0x50, 0x62),
                           QColor(0xff, 0xff, 0xff, 0x60),
                           QColor(0x3c, 0xc8, 0x64),
                           QColor(0xff, 0x5a, 0x4a),
                           QColor(0x5c, 0x8c, 0xff),
                           QColor(0x8a, 0xf0, 0xa0),
                           QColor(0xff, 0xa8, 0x9c),
                           QColor(0xa8, 0xc0, 0xff),
                           QColor(0xd8, 0xd8, 0xd8),
                           QColor(0xd0, 0xd0, 0xd0),
                           QColor(0x22, 0x24, 0x26),
                           QColor(0x6a, 0x7c, 0x8c),
                           QColor(0xd0, 0x8c, 0xe8),
                           QColor(0xff, 0xb4, 0x00),
                           QColor(0xff, 0x6a, 0x00),
                           QColor(0xe0, 0xa0, 0x20),
                           QColor(0xff, 0x80, 0x30),
                           0.22,
                           0.45};

const Palette& paletteFor(bool dark) {
    return dark ? kDarkPalette : kLightPalette;
}

constexpr int kGraticuleStep_deg = 30;

constexpr double kCoastWidth = 0.5;
constexpr double kGraticuleWidth = 0.6;
constexpr double kThinWidth = 0.5;
constexpr double kMajorWidth = 1.3;
constexpr double kZoneEdgeWidth = 0.8;

// Labels.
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

constexpr double kCaptionMargin_px = 3.0;
constexpr double kCaptionPadding_px = 2.0;
constexpr double kSwatchSize_px = 6.0;
constexpr double kSwatchGap_px = 3.0;
constexpr double kMinLegendWidth_px = 110.0;
constexpr int kCaptionOpacity = 0xe0;

QColor lineColour(const Palette& palette, double level) {
    if (level == 0)
        return palette.zeroLine;
    return level > 0 ? palette.eastLine : palette.westLine;
}

QColor labelColour(const Palette& palette, double level) {
    if (level == 0)
        return palette.zeroLabel;
    return level > 0 ? palette.eastLabel : palette.westLabel;
}

// A level's text: whole degrees as they are, the zoomed chart's finer levels to a tenth.
QString labelText(double level) {
    // A true minus sign: a hyphen looks lost beside the digits.
    const QString sign = level < 0 ? QString(QChar(0x2212)) : QString();
    const double size = std::abs(level);
    const bool whole = std::abs(size - std::round(size)) < 1e-6;
    return sign + QString::number(size, 'f', whole ? 0 : 1) + QChar(0x00b0);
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

// The graticule's spacing: the world's every kGraticuleStep_deg, finer on a zoomed window so
// that a few lines cross it.
double graticuleStep_deg(const ChartGeometry& chart) {
    if (!chart.isZoomed())
        return kGraticuleStep_deg;
    const double across_deg = chart.isPolar()
                                  ? 2 * (90.0 - kPolarEdgeLatitude_deg) * std::min(chart.width, chart.height) /
                                        std::min(chart.spanWidth, chart.spanHeight)
                                  : 360.0 * chart.width / chart.spanWidth;
    constexpr double kLinesAcross = 3;
    for (const double step : {30.0, 10.0, 5.0, 2.0, 1.0, 0.5}) {
        if (across_deg / step >= kLinesAcross)
            return step;
    }
    return 0.25;
}

void drawPolarGraticule(QPainter& painter, const ChartGeometry& chart, const Palette& palette) {
    QPen pen(palette.graticule, kGraticuleWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF pole = ChartGeometry::paintPoint(chart.polePosition());
    const double sign = chart.view == ChartView::Antarctic ? -1.0 : 1.0;
    const double step = std::min<double>(graticuleStep_deg(chart), kPolarParallelStep_deg);
    const int parallels = int(std::lround((90.0 - kPolarEdgeLatitude_deg) / step));
    const double nearest = 90.0 - step;
    for (int k = 1; k < parallels; ++k) {
        const QPointF onIt = chart.paintPointOf(0, sign * (kPolarEdgeLatitude_deg + k * step));
        const double r = std::hypot(onIt.x() - pole.x(), onIt.y() - pole.y());
        painter.drawEllipse(pole, r, r);
    }
    const double meridianStep = std::min<double>(graticuleStep_deg(chart), kGraticuleStep_deg);
    const int meridians = int(std::lround(360.0 / meridianStep));
    for (int k = 0; k < meridians; ++k)
        painter.drawLine(chart.paintPointOf(-180.0 + k * meridianStep, sign * kPolarEdgeLatitude_deg),
                         chart.paintPointOf(-180.0 + k * meridianStep, sign * nearest));
}

void drawGraticule(QPainter& painter, const ChartGeometry& chart, const Palette& palette) {
    if (chart.isPolar()) {
        drawPolarGraticule(painter, chart, palette);
        return;
    }
    QPen pen(palette.graticule, kGraticuleWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // Counted in steps from -180 and -90, so that no rounding moves a line; only those in the
    // window are drawn.
    const double step = graticuleStep_deg(chart);
    const int steps = int(std::lround(360.0 / step));
    for (int k = 0; k <= steps; ++k) {
        const double x = chart.paintPointOf(-180.0 + k * step, 0).x();
        if (x >= 0 && x <= chart.width)
            painter.drawLine(QPointF(x, 0), QPointF(x, chart.height));
    }
    for (int k = 1; k < steps / 2; ++k) {
        const double y = chart.paintPointOf(0, -90.0 + k * step).y();
        if (y >= 0 && y <= chart.height)
            painter.drawLine(QPointF(0, y), QPointF(chart.width, y));
    }
}

// Sea, land, coasts and graticule: the same for every model and year, so kept for the few
// sizes and pixel ratios in use. Guarded: charts are drawn on several threads.
// Grounds up to this size are kept: a window's chart at any usual scale (1164 x 642 device
// pixels at 2x is 3 MB).
constexpr qsizetype kMaxCachedGround_bytes = 64 << 20;

QImage baseLayer(const ChartGeometry& chart, qreal dpr, const Palette& palette) {
    struct Entry {
        QSize size;
        ChartView view;
        qreal dpr;
        const Palette* palette;
        QSizeF span;
        QPointF origin;
        QImage image;
    };
    static QMutex mutex;
    static std::vector<Entry> cache;
    constexpr size_t kKept = 4;
    const QSize size(chart.width, chart.height);
    const QSizeF span(chart.spanWidth, chart.spanHeight);
    {
        const QMutexLocker lock(&mutex);
        for (const Entry& entry : cache) {
            if (entry.size == size && entry.view == chart.view && entry.dpr == dpr && entry.palette == &palette &&
                entry.span == span && entry.origin == chart.origin)
                return entry.image;
        }
    }
    QImage image(deviceSize(chart, dpr), QImage::Format_RGB32);
    if (image.isNull())
        return image;  // no memory for it: no chart
    image.setDevicePixelRatio(dpr);
    image.fill(chart.isPolar() ? palette.margin : palette.sea);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (chart.isPolar()) {
        painter.fillPath(discPath(chart), palette.sea);
        painter.setClipPath(discPath(chart));
    }
    const QPainterPath land = landPath(worldLand(), chart);
    painter.fillPath(land, palette.land);
    painter.strokePath(land, QPen(palette.coast, kCoastWidth));
    drawGraticule(painter, chart, palette);
    if (chart.isPolar()) {
        painter.setClipping(false);
        painter.strokePath(discPath(chart), QPen(palette.rim, kRimWidth));
    }
    painter.end();

    // A ground far larger than a window's (a chart to take away) is drawn once: kept, it
    // would be copied by the caller that draws on it, twice its memory for nothing.
    if (image.sizeInBytes() > kMaxCachedGround_bytes)
        return image;
    const QMutexLocker lock(&mutex);
    if (cache.size() >= kKept)
        cache.erase(cache.begin());
    cache.push_back({size, chart.view, dpr, &palette, span, chart.origin, image});
    return image;
}

// The zones where the horizontal field is weak, washed over the image pixel by pixel. Each
// pixel's cover is its signed distance to the threshold line (the intensity's offset over
// its gradient), so the edges come out smooth at every pixel ratio.
void washZones(QImage& image, const TracedChart& traced, const Palette& palette) {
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
                    QRgb pixel = blend(line[x], palette.cautionFill, palette.cautionOpacity * caution);
                    const double blackout = cover(h, gradient, kBlackoutBelow_nT);
                    if (blackout > 0)
                        pixel = blend(pixel, palette.blackoutFill, palette.blackoutOpacity * blackout);
                    line[x] = pixel;
                }
            }
        }
    }
}

struct Label {
    QPointF centre;  // painter coordinates
    QRectF box;      // the text's box, painter coordinates
    double level = 0;
};

class LabelPlacer {
public:
    LabelPlacer(const ChartGeometry& chart, const FieldInterpolant& field, const QFont& font,
                const QList<QRectF>& reserved, double majorStep_deg)
        : chart_(chart), field_(field), metrics_(font), majorStep_deg_(majorStep_deg) {
        taken_ += reserved;
    }

    // Labels for one line, about one per kLabelEvery_px of its length, each as near to
    // its share of the line as a clear place allows.
    void placeOn(const ChartLine& line) {
        QList<double> along{0.0};  // arc length at each point
        for (qsizetype k = 1; k < line.points.size(); ++k)
            along.append(along.last() + std::hypot(line.points[k].x() - line.points[k - 1].x(),
                                                   line.points[k].y() - line.points[k - 1].y()));
        const double length = along.last();
        const double level = line.level;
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

    bool tryAt(const ChartLine& line, double level, const QList<double>& along, double s, const QRectF& textBox) {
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
        const double limit = majorStep_deg_ * 0.8;
        const QRectF around = box.adjusted(-1, -1, 1, 1).translated(-0.5, -0.5);  // back to positions
        for (double y = around.top(); y <= around.bottom() + 1e-9; y += around.height() / 4) {
            for (double x = around.left(); x <= around.right() + 1e-9; x += around.width() / 8) {
                if (std::abs(wrapDegrees(field_.declinationAt(QPointF(x, y)) - level)) > limit)
                    return false;
            }
        }
        const QPointF gradient = field_.at(centre).declinationGradient();
        if (std::hypot(gradient.x(), gradient.y()) > majorStep_deg_ / (2 * box.height()))
            return false;
        labels_.append({paintCentre, box, level});
        taken_.append(box);
        return true;
    }

    const ChartGeometry& chart_;
    const FieldInterpolant& field_;
    QFontMetricsF metrics_;
    double majorStep_deg_;
    QList<QRectF> taken_;
    QList<Label> labels_;
};

void drawLabel(QPainter& painter, const Label& label, const QFont& font, const QColor& background,
               const Palette& palette) {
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
    painter.setPen(labelColour(palette, label.level));
    painter.drawText(origin, text);
}

// The legend in the bottom left corner, over the South Pacific (beside the disc on a polar
// view): a key to every mark the chart draws besides the lines (the zones, the dip poles and
// their wander, the pole's disc on a polar view), then the model and the date. Each key's text
// wraps to the room there is.
class Legend {
public:
    Legend(const TracedChart& traced, const QString& text, const Palette& palette, int textPixelSize)
        : palette_(palette),
          font_(chartFont(textPixelSize, QFont::Normal)),
          metrics_(font_),
          swatch_(std::max(kSwatchSize_px, textPixelSize * 0.75)),
          text_(text) {
        // The texts are the chart's (context "DeclinationChart"); QT_TRANSLATE_NOOP shows lupdate
        // that context, which it would otherwise take from this class.
        const auto chartText = [](const char* source) {
            return QCoreApplication::translate("DeclinationChart", source);
        };
        keys_ = {
            {Key::Zone, palette.blackoutFill, palette.blackoutOpacity,
             chartText(QT_TRANSLATE_NOOP("DeclinationChart", "H < %1 nT: compass unreliable"))
                 .arg(kBlackoutBelow_nT, 0, 'f', 0)},
            {Key::Zone, palette.cautionFill, palette.cautionOpacity,
             chartText(QT_TRANSLATE_NOOP("DeclinationChart", "H < %1 nT: caution")).arg(kCautionBelow_nT, 0, 'f', 0)},
        };
        const ChartLines& lines = traced.lines;
        if (!lines.magneticPoles.isEmpty())
            keys_.append({Key::Pole, {}, 0, chartText(QT_TRANSLATE_NOOP("DeclinationChart", "dip pole on this date"))});
        if (!lines.poleTracks.isEmpty())
            keys_.append({Key::Track,
                          {},
                          0,
                          chartText(QT_TRANSLATE_NOOP("DeclinationChart", "dip poles' track, a dot a year, %1\u2013%2"))
                              .arg(lines.poleTrackFirstYear)
                              .arg(lines.poleTrackLastYear)});
        const ChartGeometry& chart = traced.geometry;
        if (chart.isPolar())
            keys_.append({Key::PoleDisc,
                          {},
                          0,
                          chartText(QT_TRANSLATE_NOOP("DeclinationChart",
                                                      "round the geographic pole: lines too close to draw"))});
        // Beside a polar view's disc the margins are narrow: the zones and the caption go to
        // the left one, the poles' keys to the right one. Elsewhere, one box of a third of
        // the chart's width.
        const bool split = chart.isPolar() && !chart.isZoomed();
        const double room =
            split ? std::max(chart.polePosition().x() - chart.discRadius() - 2 * kCaptionMargin_px, kMinLegendWidth_px)
                  : std::max(chart.width / 3.0, kMinLegendWidth_px);
        const qsizetype leftKeys = split ? 2 : keys_.size();
        groups_.append(layOut(0, leftKeys, true, room));
        groups_.last().box.moveBottomLeft(QPointF(kCaptionMargin_px, chart.height - kCaptionMargin_px));
        if (leftKeys < keys_.size()) {
            groups_.append(layOut(leftKeys, keys_.size(), false, room));
            groups_.last().box.moveBottomRight(
                QPointF(chart.width - kCaptionMargin_px, chart.height - kCaptionMargin_px));
        }
    }

    QList<QRectF> boxes() const {
        QList<QRectF> boxes;
        for (const Group& group : groups_)
            boxes.append(group.box);
        return boxes;
    }

    void draw(QPainter& painter) const {
        painter.save();
        painter.setPen(Qt::NoPen);
        QColor background = palette_.sea;
        background.setAlpha(kCaptionOpacity);
        painter.setFont(font_);
        for (const Group& group : groups_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(background);
            painter.drawRect(group.box);
            const double left = group.box.left() + kCaptionPadding_px;
            double top = group.box.top() + kCaptionPadding_px / 2;
            for (qsizetype k = group.from; k < group.to; ++k) {
                const Key& key = keys_[k];
                const double firstLine = top + metrics_.height() / 2;
                drawSwatch(painter, key, QPointF(left + swatch_ / 2, firstLine));
                painter.setPen(palette_.captionText);
                painter.drawText(QRectF(left + swatch_ + kSwatchGap_px, top, key.box.width() + 1, key.box.height()),
                                 Qt::TextWordWrap | Qt::AlignLeft, key.text);
                top += key.box.height();
            }
            if (group.withCaption) {
                painter.setPen(palette_.captionText);
                painter.drawText(QRectF(left, top, captionBox_.width() + 1, captionBox_.height()),
                                 Qt::TextWordWrap | Qt::AlignLeft, text_);
            }
        }
        painter.restore();
    }

private:
    struct Group {
        qsizetype from, to;  // the keys it shows
        bool withCaption;
        QRectF box;
    };

    // The box of the keys [from, to) (and the caption), each text wrapped to the room.
    Group layOut(qsizetype from, qsizetype to, bool withCaption, double room) {
        const double textRoom = room - 2 * kCaptionPadding_px - swatch_ - kSwatchGap_px;
        double width = 0;
        double height = kCaptionPadding_px;
        for (qsizetype k = from; k < to; ++k) {
            Key& key = keys_[k];
            key.box = metrics_.boundingRect(QRectF(0, 0, textRoom, 1e4), Qt::TextWordWrap | Qt::AlignLeft, key.text);
            width = std::max(width, swatch_ + kSwatchGap_px + key.box.width());
            height += key.box.height();
        }
        if (withCaption) {
            captionBox_ = metrics_.boundingRect(QRectF(0, 0, room - 2 * kCaptionPadding_px, 1e4),
                                                Qt::TextWordWrap | Qt::AlignLeft, text_);
            width = std::max(width, captionBox_.width());
            height += captionBox_.height();
        }
        return {from, to, withCaption, QRectF(0, 0, width + 2 * kCaptionPadding_px, height)};
    }

    struct Key {
        enum Kind { Zone, Pole, Track, PoleDisc };
        Kind kind;
        QColor colour;
        double opacity;
        QString text;
        QRectF box = {};  // the wrapped text's size
    };

    // The mark as the chart draws it, centred on a point.
    void drawSwatch(QPainter& painter, const Key& key, QPointF centre) const {
        QRectF square(0, 0, swatch_, swatch_);
        square.moveCenter(centre);
        painter.setPen(Qt::NoPen);
        switch (key.kind) {
            case Key::Zone: {
                QColor fill = key.colour;
                fill.setAlphaF(float(key.opacity));
                painter.setBrush(palette_.sea);
                painter.drawRect(square);
                painter.setBrush(fill);
                painter.drawRect(square);
                break;
            }
            case Key::Pole:
                painter.setPen(QPen(palette_.poleMark, kPoleMarkWidth));
                painter.setBrush(palette_.sea);
                painter.drawEllipse(centre, kPoleMarkRadius_px, kPoleMarkRadius_px);
                painter.setPen(Qt::NoPen);
                painter.setBrush(palette_.poleTrack);
                painter.drawEllipse(centre, kShownPoleDot_px, kShownPoleDot_px);
                break;
            case Key::Track:
                painter.setPen(QPen(palette_.poleTrack, kPoleTrackWidth));
                painter.drawLine(QPointF(square.left(), centre.y()), QPointF(square.right(), centre.y()));
                painter.setPen(Qt::NoPen);
                painter.setBrush(palette_.poleTrack);
                for (const double x : {square.left() + 1, centre.x(), square.right() - 1})
                    painter.drawEllipse(QPointF(x, centre.y()), kPoleTrackDot_px, kPoleTrackDot_px);
                break;
            case Key::PoleDisc:
                painter.setPen(QPen(palette_.thinLine, kThinWidth));
                painter.setBrush(Qt::NoBrush);
                for (int k = 0; k < 8; ++k) {
                    const double angle = numbers::kPi * k / 4;
                    painter.drawLine(centre, centre + QPointF(std::cos(angle), std::sin(angle)) * swatch_ / 2);
                }
                break;
        }
    }

    const Palette& palette_;
    QFont font_;
    QFontMetricsF metrics_;
    double swatch_;
    QString text_;
    QList<Key> keys_;
    QRectF captionBox_;
    QList<Group> groups_;
};

}  // namespace

namespace {

// Sea, land, graticule and the weak-field zones: the chart's ground, an image at the traced
// device pixel ratio. Null when cancelled.
QImage paintGround(const TracedChart& traced, const Palette& palette, const std::atomic_bool* cancel) {
    QImage image = baseLayer(traced.geometry, traced.devicePixelRatio, palette);
    image.detach();
    if (cancelled(cancel))
        return QImage();
    washZones(image, traced, palette);
    return cancelled(cancel) ? QImage() : image;
}

// What is drawn over the ground, decided before drawing: the labels and the colour kept round
// each (the ground under it: sea, land or a zone), and the legend.
struct Overlay {
    const Palette& palette;
    Legend legend;
    QFont labelFont;
    QList<Label> labels;
    QList<QColor> halos;
};

int textPixelSize(const ChartOptions& options) {
    return options.textPixelSize > 0 ? options.textPixelSize : kChartTextPixelSize;
}

Overlay planOverlay(const TracedChart& traced, const QImage& ground, const QString& caption,
                    const ChartOptions& options) {
    const ChartGeometry& chart = traced.geometry;
    const FieldInterpolant field(traced.field);
    const Palette& palette = paletteFor(options.dark);
    Overlay overlay{palette,
                    Legend(traced, caption, palette, textPixelSize(options)),
                    chartFont(textPixelSize(options), QFont::DemiBold),
                    {},
                    {}};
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
    QList<QRectF> reserved;
    for (const QRectF& box : overlay.legend.boxes())
        reserved.append(box.adjusted(-2, -2, 2, 2));
    LabelPlacer placer(chart, field, overlay.labelFont, reserved, traced.lines.majorIsogoneStep_deg);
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

// The lines, the magnetic poles, the labels and the legend, on a painter in the chart's
// logical pixels. False when cancelled.
bool paintOverlay(QPainter& painter, const TracedChart& traced, const Overlay& overlay,
                  const std::atomic_bool* cancel) {
    const Palette& palette = overlay.palette;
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
                painter.setPen(QPen(palette.thinLine, kThinWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                break;
            case ChartLine::MajorIsogone:
                painter.setPen(
                    QPen(lineColour(palette, line.level), kMajorWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                break;
            case ChartLine::ZoneBoundary:
                painter.setPen(QPen(line.level <= kBlackoutBelow_nT ? palette.blackoutEdge : palette.cautionEdge,
                                    kZoneEdgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                break;
        }
        painter.drawPath(paintPath(line.points));
    }
    if (cancelled(cancel)) {
        painter.restore();
        return false;
    }

    // The dip poles' wander: a thin line through a dot a year.
    painter.setPen(QPen(palette.poleTrack, kPoleTrackWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QList<QPointF>& run : traced.lines.poleTracks)
        painter.drawPath(paintPath(run));
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.poleTrack);
    for (const QList<QPointF>& run : traced.lines.poleTracks) {
        for (const QPointF& p : run)
            painter.drawEllipse(ChartGeometry::paintPoint(p), kPoleTrackDot_px, kPoleTrackDot_px);
    }
    painter.restore();

    // The lines stop short of the magnetic poles; a small ring shows where they meet, the
    // date's own place on the track.
    for (const QPointF& pole : traced.lines.magneticPoles) {
        painter.setPen(QPen(palette.poleMark, kPoleMarkWidth));
        painter.setBrush(palette.sea);
        painter.drawEllipse(ChartGeometry::paintPoint(pole), kPoleMarkRadius_px, kPoleMarkRadius_px);
        if (!traced.lines.poleTracks.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.poleTrack);
            painter.drawEllipse(ChartGeometry::paintPoint(pole), kShownPoleDot_px, kShownPoleDot_px);
        }
    }

    for (qsizetype k = 0; k < overlay.labels.size(); ++k)
        drawLabel(painter, overlay.labels[k], overlay.labelFont, overlay.halos[k], palette);
    overlay.legend.draw(painter);
    return !cancelled(cancel);
}

}  // namespace

QImage paintChart(const TracedChart& traced, const QString& caption, const ChartOptions& options) {
    QImage image = paintGround(traced, paletteFor(options.dark), options.cancel);
    if (image.isNull())
        return QImage();
    const Overlay overlay = planOverlay(traced, image, caption, options);
    QPainter painter(&image);
    const bool painted = paintOverlay(painter, traced, overlay, options.cancel);
    painter.end();
    return painted ? image : QImage();
}

bool paintChartOn(QPainter& painter, const TracedChart& traced, const QString& caption, const ChartOptions& options) {
    const QImage ground = paintGround(traced, paletteFor(options.dark), options.cancel);
    if (ground.isNull())
        return false;
    const Overlay overlay = planOverlay(traced, ground, caption, options);
    painter.save();
    painter.drawImage(QRectF(0, 0, traced.geometry.width, traced.geometry.height), ground);
    const bool painted = paintOverlay(painter, traced, overlay, options.cancel);
    painter.restore();
    return painted;
}

}  // namespace chart
