#include "isogones/isogones.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "contours/parallel.h"
#include "contours/regions.h"

namespace isogones {

namespace {

using contours::kHalfTurn_deg;
using contours::kTurn_deg;
using contours::ScalarGrid;
using contours::SideCrossing;

constexpr double kQuarterTurn_deg = 90.0;
// How close to its value a vertex of a zone's edge is brought, nT.
constexpr double kIntensityTolerance_nT = 0.5;
// Model evaluations for one vertex at most; regula falsi meets the tolerances in a few.
constexpr int kMaxRefinements = 60;
// A whole multiple of a step, before rounding the division.
constexpr double kStepSlack = 1e-9;
// The buckets the zones' tracer files its cells under: any width serves two levels.
constexpr double kZoneBucket_nT = 1000.0;
// Sea level, where the lines are traced.
constexpr float kSeaLevel_km = 0.0f;

const contours::Frame kWorld{-kHalfTurn_deg, -kQuarterTurn_deg, kHalfTurn_deg, kQuarterTurn_deg};

// The model sampled at the nodes of a regular grid, longitude -180 to 180 and latitude -90 to
// 90 both included: x is the longitude, y the latitude.
struct SampleGrids {
    ScalarGrid declination_deg, intensity_nT;
};

SampleGrids sample(const MagneticModel& model, float year, int threads) {
    SampleGrids grids;
    ScalarGrid& declination = grids.declination_deg;
    declination.x0 = -kHalfTurn_deg;
    declination.y0 = -kQuarterTurn_deg;
    declination.step = kIsogoneSampleSpacing_deg;
    declination.columns = int(std::lround(kTurn_deg / kIsogoneSampleSpacing_deg)) + 1;
    declination.rows = int(std::lround(kHalfTurn_deg / kIsogoneSampleSpacing_deg)) + 1;
    declination.values.resize(std::size_t(declination.columns) * std::size_t(declination.rows));
    grids.intensity_nT = declination;
    declination.angular = true;
    ScalarGrid& intensity = grids.intensity_nT;
    // One copy of the model per worker; rows handed out in turn, so that the costly polar rows
    // do not all fall to one worker.
    std::vector<MagneticModel> models(std::size_t(contours::workerCount(threads)), model);
    contours::parallelFor(declination.rows, threads, [&](int worker, int j) {
        MagneticModel& own = models[std::size_t(worker)];
        // A row is one parallel: the model sums its degrees once for it.
        const std::size_t columns = std::size_t(declination.columns);
        std::vector<float> longitudes(columns);
        for (std::size_t i = 0; i < columns; ++i)
            longitudes[i] = float(declination.position(int(i), j).x);
        std::vector<MagneticField> fields(columns);
        own.rowField(kSeaLevel_km, float(declination.position(0, j).y), longitudes.data(), columns, year,
                     fields.data());
        for (std::size_t i = 0; i < columns; ++i) {
            const std::size_t node = std::size_t(j) * columns + i;
            declination.values[node] = fields[i].declination_deg;
            intensity.values[node] = fields[i].horizontal_intensity_nT;
        }
    });
    return grids;
}

contours::Point pointOnSide(const ScalarGrid& grid, const SideCrossing& side, double t) {
    const contours::Point a = grid.position(side.from % grid.columns, side.from / grid.columns);
    const contours::Point b = grid.position(side.to % grid.columns, side.to / grid.columns);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A point as the file holds it: each coordinate to kCoordinateDecimals decimals.
GeoPoint asWritten(const contours::Point& p) {
    const double scale = std::pow(10.0, kCoordinateDecimals);
    return {std::round(p.x * scale) / scale, std::round(p.y * scale) / scale};
}

// Where the level crosses a side, as the cubic through the samples at its two ends and the
// next sample beyond each end puts it (f0, f1: the value less the level at its ends, of
// opposite signs); the straight line between the two ends where there is no sample beyond
// (at the poles). Costs no evaluation of the model.
double cubicGuess(const ScalarGrid& grid, const SideCrossing& side, double f0, double f1) {
    const double linear = f0 / (f0 - f1);
    const int i = side.from % grid.columns, j = side.from / grid.columns;
    auto node = [&](int column, int row) { return std::size_t(row) * std::size_t(grid.columns) + std::size_t(column); };
    std::size_t before = 0, after = 0;
    if (side.to == side.from + 1) {
        // Along a parallel: longitude wraps, and columns 0 and the last are the same meridian.
        const int last = grid.columns - 1;
        before = node(i == 0 ? last - 1 : i - 1, j);
        after = node(i + 2 > last ? i + 2 - last : i + 2, j);
    } else {
        if (j == 0 || j + 2 >= grid.rows)
            return linear;
        before = node(i, j - 1);
        after = node(i, j + 2);
    }
    // A neighbour's value less the level, on the same turn as its end's.
    auto relative = [&](std::size_t k, int end, double endValue) {
        return endValue + grid.difference(grid.values[std::size_t(end)], grid.values[k]);
    };
    const double fm1 = relative(before, side.from, f0);
    const double f2 = relative(after, side.to, f1);
    if (!std::isfinite(fm1) || !std::isfinite(f2))
        return linear;
    // Lagrange cubic through t = -1, 0, 1, 2; a few Newton steps from the straight line's root.
    auto p = [&](double t) {
        return fm1 * (-t * (t - 1) * (t - 2) / 6) + f0 * ((t + 1) * (t - 1) * (t - 2) / 2) +
               f1 * (-(t + 1) * t * (t - 2) / 2) + f2 * ((t + 1) * t * (t - 1) / 6);
    };
    double t = linear;
    for (int k = 0; k < 4; ++k) {
        const double h = 1e-6;
        const double slope = (p(t + h) - p(t - h)) / (2 * h);
        if (!(std::abs(slope) > 0))
            return linear;
        t -= p(t) / slope;
        if (!(t > 0 && t < 1))
            return linear;
    }
    return t;
}

// Places vertices on the model's own level: the declination (an angular grid) or the
// horizontal intensity, each worker with its own copy of the model.
VertexPlacer onTheModel(const ScalarGrid& grid, std::vector<MagneticModel>& models, float year) {
    const double tolerance = grid.angular ? kVertexTolerance_deg : kIntensityTolerance_nT;
    return [&grid, &models, year, tolerance](int worker, const SideCrossing& side, double level) {
        MagneticModel& own = models[std::size_t(worker)];
        const double va = grid.values[std::size_t(side.from)], vb = grid.values[std::size_t(side.to)];
        const double f0 = grid.difference(level, va);
        const double f1 = f0 + grid.difference(va, vb);
        // Grid nodes are written exactly, and their samples are the model's there.
        if (std::abs(f0) <= tolerance)
            return 0.0;
        if (std::abs(f1) <= tolerance)
            return 1.0;
        const auto residual = [&](double t) {
            const GeoPoint p = asWritten(pointOnSide(grid, side, t));
            const MagneticField f = own.field(kSeaLevel_km, float(p.latitude_deg), float(p.longitude_deg), year);
            return grid.difference(level, grid.angular ? f.declination_deg : f.horizontal_intensity_nT);
        };
        // The first guess from the samples on either side of the side, the rest from the
        // model: most vertices need one or two evaluations.
        const contours::Placement placement =
            contours::placeOnLevel(cubicGuess(grid, side, f0, f1), f0, f1, tolerance, kMaxRefinements, residual);
        // A vertex that does not come within the tolerance (at a pole, where the lines meet and
        // the value along the side is no longer smooth) is no vertex: its line stops there.
        return placement.placed ? placement.fraction : std::numeric_limits<double>::quiet_NaN();
    };
}

std::vector<contours::Polyline> asPolylines(const std::vector<GeoLine>& lines) {
    std::vector<contours::Polyline> polylines;
    for (const GeoLine& line : lines) {
        contours::Polyline& polyline = polylines.emplace_back();
        for (const GeoPoint& p : line)
            polyline.push_back({p.longitude_deg, p.latitude_deg});
    }
    return polylines;
}

std::vector<GeoPolygon> asGeoPolygons(const std::vector<contours::Polygon>& polygons) {
    std::vector<GeoPolygon> geo;
    for (const contours::Polygon& polygon : polygons) {
        GeoPolygon& rings = geo.emplace_back();
        for (const contours::Polyline& ring : polygon) {
            GeoLine& line = rings.emplace_back();
            for (const contours::Point& p : ring)
                line.push_back({p.x, p.y});
        }
    }
    return geo;
}

}  // namespace

std::vector<std::vector<GeoLine>> linesOfLevels(const ScalarGrid& grid, const std::vector<double>& levels,
                                                double bucketWidth, const VertexPlacer& place, int threads,
                                                bool lowOnLeft) {
    const contours::ContourTracer tracer(grid, bucketWidth, {}, threads);
    std::vector<std::vector<GeoLine>> linesOfLevel(levels.size());
    contours::parallelFor(int(levels.size()), threads, [&](int worker, int index) {
        const double level = levels[std::size_t(index)];
        std::vector<GeoLine>& lines = linesOfLevel[std::size_t(index)];
        for (contours::ContourLine& traced : tracer.trace(level)) {
            if (lowOnLeft)
                contours::orientLowOnLeft(grid, traced);
            GeoLine line;
            for (const SideCrossing& side : traced.sides) {
                const double t = place(worker, side, level);
                if (!std::isnan(t)) {
                    line.push_back(asWritten(pointOnSide(grid, side, t)));
                    continue;
                }
                // A vertex that could not be placed on its line cuts the line in two.
                if (line.size() >= 2)
                    lines.push_back(std::move(line));
                line.clear();
            }
            if (line.size() >= 2)
                lines.push_back(std::move(line));
        }
    });
    return linesOfLevel;
}

IsogoneMap traceIsogones(const MagneticModel& model, float year, double step_deg, int threads) {
    threads = contours::workerCount(threads);
    const SampleGrids grids = sample(model, year, threads);
    std::vector<MagneticModel> models(std::size_t(threads), model);

    // Levels k * step in (-180, 180].
    const long first = long(std::floor(-kHalfTurn_deg / step_deg + kStepSlack)) + 1;
    const long last = long(std::floor(kHalfTurn_deg / step_deg + kStepSlack));
    std::vector<double> levels;
    for (long k = first; k <= last; ++k)
        levels.push_back(double(k) * step_deg);
    std::vector<std::vector<GeoLine>> isogoneLines = linesOfLevels(
        grids.declination_deg, levels, step_deg, onTheModel(grids.declination_deg, models, year), threads);
    IsogoneMap map;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        if (!isogoneLines[k].empty())
            map.isogones.push_back({contours::wrapDegrees(levels[k]), std::move(isogoneLines[k])});
    }

    // The zones: the lines of each threshold, lower intensities on their left, closed along
    // the frame of the world.
    const std::vector<std::vector<GeoLine>> zoneLines =
        linesOfLevels(grids.intensity_nT, {kBlackoutBelow_nT, kCautionBelow_nT}, kZoneBucket_nT,
                      onTheModel(grids.intensity_nT, models, year), threads, true);
    const std::vector<contours::Polyline> blackoutRings = contours::ringsBelow(asPolylines(zoneLines[0]), kWorld);
    std::vector<contours::Polyline> cautionRings = contours::ringsBelow(asPolylines(zoneLines[1]), kWorld);
    // The caution zone stops where the blackout zone starts: its rings, turned round, are holes.
    for (contours::Polyline ring : blackoutRings) {
        std::reverse(ring.begin(), ring.end());
        cautionRings.push_back(std::move(ring));
    }
    map.zones.push_back(
        {"blackout", 0.0, kBlackoutBelow_nT, asGeoPolygons(contours::polygonsOf(blackoutRings, kWorld))});
    map.zones.push_back(
        {"caution", kBlackoutBelow_nT, kCautionBelow_nT, asGeoPolygons(contours::polygonsOf(cautionRings, kWorld))});
    return map;
}

}  // namespace isogones
