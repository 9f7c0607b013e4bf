// One tracer for the chart and for the isogones written to a file: on the same grid of the
// same field, for the same level, the chart (through its QPointF adapter) and the export
// trace the same lines, point for point, in the same order.
#include "chart/contours.h"
#include "contours/contourtracer.h"
#include "isogones/isogones.h"
#include "model/geomag.h"
#include "model/geomag_internal.h"

#include <QPointF>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kMaximumDegree = 12;

// The shipped model, loaded through the unit's own state.
MagneticModel shippedModel() {
    set_coefficient_file(DECLIMAP_SOURCE_DIR "/data/WMM.COF");
    int maxdeg = kMaximumDegree;
    geomag(&maxdeg);
    set_coefficient_file(nullptr);
    return MagneticModel::loaded();
}

// The model's declination or horizontal intensity at sea level, sampled every step_deg over
// the world: x the longitude, y the latitude, as the export lays its grid.
contours::ScalarGrid worldGrid(MagneticModel& model, bool declination, double step_deg) {
    contours::ScalarGrid grid;
    grid.x0 = -180;
    grid.y0 = -90;
    grid.step = step_deg;
    grid.columns = int(std::lround(360 / step_deg)) + 1;
    grid.rows = int(std::lround(180 / step_deg)) + 1;
    grid.angular = declination;
    for (int j = 0; j < grid.rows; ++j) {
        for (int i = 0; i < grid.columns; ++i) {
            const contours::Point p = grid.position(i, j);
            const MagneticField f = model.field(0.0f, float(p.y), float(p.x), 2000.0f);
            grid.values.push_back(declination ? f.declination_deg : f.horizontal_intensity_nT);
        }
    }
    return grid;
}

// The export's lines with every vertex where the samples put it (no model evaluated).
std::vector<isogones::GeoLine> exportedLines(const contours::ScalarGrid& grid, double level, double bucketWidth) {
    const isogones::VertexPlacer asSampled = [](int, const contours::SideCrossing& side, double) {
        return side.fraction;
    };
    return isogones::linesOfLevels(grid, {level}, bucketWidth, asSampled, 3)[0];
}

// A chart point as the file writes it.
double written(double value) {
    const double scale = std::pow(10.0, isogones::kCoordinateDecimals);
    return std::round(value * scale) / scale;
}

void expectSameLines(const contours::ScalarGrid& grid, double level, double bucketWidth) {
    const QList<chart::ContourLine> drawn = chart::ContourTracer(grid, bucketWidth).trace(level);
    const std::vector<isogones::GeoLine> exported = exportedLines(grid, level, bucketWidth);
    ASSERT_FALSE(drawn.isEmpty());
    ASSERT_EQ(std::size_t(drawn.size()), exported.size());
    for (std::size_t k = 0; k < exported.size(); ++k) {
        const QList<QPointF>& points = drawn[qsizetype(k)].points;
        ASSERT_EQ(std::size_t(points.size()), exported[k].size()) << "line " << k;
        for (std::size_t n = 0; n < exported[k].size(); ++n) {
            const QPointF p = points[qsizetype(n)];
            EXPECT_EQ(written(p.x()), exported[k][n].longitude_deg) << "line " << k << " point " << n;
            EXPECT_EQ(written(p.y()), exported[k][n].latitude_deg) << "line " << k << " point " << n;
        }
    }
}

}  // namespace

TEST(SharedTracer, ChartAndExportTraceTheSameIsogones) {
    MagneticModel model = shippedModel();
    const contours::ScalarGrid grid = worldGrid(model, true, 2.0);
    // Lines that cross +-180 degrees of declination, that run round the poles and that cross
    // the antimeridian.
    for (const double level : {-170.0, -45.0, -2.0, 0.0, 10.0, 90.0, 180.0}) {
        SCOPED_TRACE("declination " + std::to_string(level));
        expectSameLines(grid, level, 5.0);
    }
}

TEST(SharedTracer, ChartAndExportTraceTheSameZoneEdges) {
    MagneticModel model = shippedModel();
    const contours::ScalarGrid grid = worldGrid(model, false, 2.0);
    for (const double level : {kBlackoutBelow_nT, kCautionBelow_nT, 20000.0}) {
        SCOPED_TRACE("intensity " + std::to_string(level));
        expectSameLines(grid, level, 1000.0);
    }
}
