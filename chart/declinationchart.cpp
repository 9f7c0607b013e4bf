/*
 * Each entry point takes its own copy of the model and rejects a drawing that cannot be made. It
 * then traces into a local TracedChart and returns the lines, paints an image, or paints on the
 * caller's painter. The last two name the model and year in the caption unless options give one.
 */
#include "chart/declinationchart.h"

#include "chart/chartpainter.h"
#include "chart/charttracing.h"
#include "model/geomag.h"

#include <cmath>

namespace chart {

namespace {

// Checked before any sampling so that an empty size or a zero, negative or NaN ratio (NaN > 0 is
// false) ends with the null result at once.
bool drawable(qreal devicePixelRatio, const ChartOptions& options) {
    return devicePixelRatio > 0 && options.size.width() > 0 && options.size.height() > 0;
}

}  // namespace

ChartLines traceChart(MagneticModel model, float year, qreal devicePixelRatio, const ChartOptions& options) {
    TracedChart traced;
    if (!drawable(devicePixelRatio, options) || !traceField(model, year, devicePixelRatio, options, &traced))
        return ChartLines();
    return traced.lines;
}

QImage drawChart(MagneticModel model, float year, qreal devicePixelRatio, const ChartOptions& options) {
    TracedChart traced;
    if (!drawable(devicePixelRatio, options) || !traceField(model, year, devicePixelRatio, options, &traced))
        return QImage();
    const QString caption =
        options.caption.isEmpty() ? chartCaption(QString::fromLatin1(model.name()), year) : options.caption;
    return paintChart(traced, caption, options);
}

bool drawChartOn(QPainter& painter, MagneticModel model, float year, qreal groundPixelRatio,
                 const ChartOptions& options) {
    TracedChart traced;
    if (!drawable(groundPixelRatio, options) || !traceField(model, year, groundPixelRatio, options, &traced))
        return false;
    const QString caption =
        options.caption.isEmpty() ? chartCaption(QString::fromLatin1(model.name()), year) : options.caption;
    return paintChartOn(painter, traced, caption, options);
}

// 2026.0 equals its floor and prints as "2026". 2025.5 does not and prints to one decimal as
// "2025.5".
QString chartCaption(const QString& modelName, float year) {
    const bool whole = std::floor(year) == year;
    return modelName + QStringLiteral(" \u00b7 ") + QString::number(double(year), 'f', whole ? 0 : 1);
}

}  // namespace chart
