// The chart's numbers before any painting: the model sampled over the chart, the fine grids of
// declination and horizontal intensity, and the lines traced through them.
#ifndef DECLIMAP_CHART_CHARTTRACING_H
#define DECLIMAP_CHART_CHARTTRACING_H

#include "chart/chartgeometry.h"
#include "chart/contours.h"
#include "chart/charttypes.h"
#include "chart/fieldgrid.h"

#include <atomic>

class MagneticModel;

namespace chart {

struct TracedChart {
    ChartGeometry geometry;
    qreal devicePixelRatio = 1;
    FieldGrid field;         // the model's samples, six pixels apart
    ScalarGrid declination;  // from the field's interpolant, a fine grid, degrees
    ScalarGrid intensity;    // the same for the horizontal intensity, nT
    ChartLines lines;        // what the chart draws
};

// Samples the model (sea level, the given decimal year) and traces every line the chart
// draws, at the options' size and threads, placing the lines to a fraction of a device pixel.
// Returns false when options.cancel became true meanwhile, or when the model cannot be drawn
// (see sampleField).
bool traceField(const MagneticModel& model, float year, qreal devicePixelRatio, const ChartOptions& options,
                TracedChart* traced);

// The lines of equal declination stop where they would come closer to the next line of
// their kind than this (near a magnetic pole they would merge into a blot), pixels.
inline constexpr double kThinMinSpacing_px = 2.5;
inline constexpr double kMajorMinSpacing_px = 3.0;

}  // namespace chart

#endif
