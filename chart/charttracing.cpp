#include "chart/charttracing.h"

#include "model/dippoles.h"
#include "model/geomag.h"
#include "contours/parallel.h"
#include "chart/poletrack.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace chart {

namespace {

// The model is evaluated this many pixels apart; its field varies slowly enough at this
// spacing for the cubic interpolant to place every line within a small fraction of a pixel
// (within 0.04 px for the shipped models; 0.13 px 8 px apart, 0.01 px 4 px apart).
constexpr double kFieldStep_px = 6.0;
// Samples beyond the chart's edges, so that the cubic near an edge has samples on both sides.
constexpr double kFieldMargin_px = 3 * kFieldStep_px;
// The fine grids the lines are traced through, in device pixels: near enough for a line
// drawn straight between its points to follow the curve within a small fraction of a pixel.
constexpr double kTraceStep_devicePx = 2.0;
// A pixel of margin all round, so that the lines run out through the chart's edges.
constexpr double kTraceMargin_px = 1.0;

constexpr double kIntensityBucket_nT = 1000.0;
// Points closer than this to the line drawn without them are left out, device pixels.
constexpr double kSimplification_devicePx = 0.05;
constexpr int kPoleIterations = 8;

bool cancelled(const std::atomic_bool* cancel) {
    return cancel && *cancel;
}

// The values of a fine grid, a row at a time, from the interpolant.
bool fillFineGrids(const FieldInterpolant& field, const ChartGeometry& chart, double step, int threads,
                   const std::atomic_bool* cancel, ScalarGrid* declination, ScalarGrid* intensity) {
    for (ScalarGrid* grid : {declination, intensity}) {
        grid->x0 = -kTraceMargin_px;
        grid->y0 = -kTraceMargin_px;
        grid->step = step;
        grid->columns = int(std::ceil((chart.width + 2 * kTraceMargin_px) / step)) + 1;
        grid->rows = int(std::ceil((chart.height + 2 * kTraceMargin_px) / step)) + 1;
        grid->values.assign(size_t(grid->columns) * size_t(grid->rows), 0.0f);
    }
    declination->angular = true;
    intensity->angular = false;
    std::atomic_bool stopped{false};
    contours::parallelFor(declination->rows, threads, [&](int, int row) {
        if (stopped || cancelled(cancel)) {
            stopped = true;
            return;
        }
        const size_t first = size_t(row) * size_t(declination->columns);
        field.row(declination->position(0, row).y, declination->x0, step, declination->columns,
                  &declination->values[first], &intensity->values[first]);
    });
    return !stopped;
}

// The line's points less those that lie within tolerance pixels of the chord between the
// points kept either side (Douglas and Peucker): the points kept are points of the line, and
// the line drawn straight between them strays no further than the tolerance.
QList<QPointF> simplified(const QList<QPointF>& points, double tolerance) {
    if (points.size() < 3)
        return points;
    std::vector<char> keep(size_t(points.size()), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<qsizetype, qsizetype>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        const QPointF a = points[first], b = points[last];
        const QPointF chord = b - a;
        const double length = std::hypot(chord.x(), chord.y());
        double farthest = -1;
        qsizetype at = -1;
        for (qsizetype k = first + 1; k < last; ++k) {
            const QPointF v = points[k] - a;
            const double d =
                length > 0 ? std::abs(chord.x() * v.y() - chord.y() * v.x()) / length : std::hypot(v.x(), v.y());
            if (d > farthest) {
                farthest = d;
                at = k;
            }
        }
        if (at >= 0 && farthest > tolerance) {
            keep[size_t(at)] = 1;
            spans.push_back({first, at});
            spans.push_back({at, last});
        }
    }
    QList<QPointF> result;
    for (qsizetype k = 0; k < points.size(); ++k) {
        if (keep[size_t(k)])
            result.append(points[k]);
    }
    return result;
}

// The parts of a line where it keeps at least minSpacing pixels from the next line of its
// kind (levels step degrees apart).
QList<ChartLine> visibleRuns(const ContourLine& line, ChartLine::Kind kind, const FieldInterpolant& field, double step,
                             double minSpacing, double tolerance) {
    QList<ChartLine> runs;
    ChartLine run{kind, line.level, {}};
    auto close = [&] {
        if (run.points.size() > 1) {
            run.points = simplified(run.points, tolerance);
            runs.append(run);
        }
        run.points.clear();
    };
    const double maxGradient = step / minSpacing;
    for (const QPointF& p : line.points) {
        const QPointF g = field.at(p).declinationGradient();
        if (std::hypot(g.x(), g.y()) <= maxGradient)
            run.points.append(p);
        else
            close();
    }
    close();
    return runs;
}

// Where the horizontal field vanishes near a cell that the declination turns round: Newton's
// method on the interpolant's north and east components, from the cell's centre.
QPointF refinedPole(const FieldInterpolant& field, QPointF start, double reach) {
    QPointF p = start;
    for (int iteration = 0; iteration < kPoleIterations; ++iteration) {
        const HorizontalField f = field.at(p);
        const double det = f.dNorth_dx * f.dEast_dy - f.dNorth_dy * f.dEast_dx;
        if (det == 0)
            break;
        const QPointF next(p.x() - (f.dEast_dy * f.north - f.dNorth_dy * f.east) / det,
                           p.y() - (-f.dEast_dx * f.north + f.dNorth_dx * f.east) / det);
        if (std::hypot(next.x() - start.x(), next.y() - start.y()) > reach)
            return start;
        p = next;
    }
    return p;
}

// The runs of a pole's track that lie on the chart, broken where it leaves the chart and, on
// the Mercator view, where it crosses the edge at 180 degrees.
QList<QList<QPointF>> trackRuns(const std::vector<model::PoleTrackPoint>& track, bool north,
                                const ChartGeometry& chart) {
    QList<QList<QPointF>> runs;
    QList<QPointF> run;
    auto close = [&] {
        if (!run.isEmpty())
            runs.append(run);
        run.clear();
    };
    for (const model::PoleTrackPoint& point : track) {
        const std::optional<model::PolePosition>& pole = north ? point.north : point.south;
        if (!pole) {
            close();
            continue;
        }
        const QPointF p = chart.positionOf(pole->longitude_deg, pole->latitude_deg);
        if (!chart.contains(p)) {
            close();
            continue;
        }
        if (!run.isEmpty() && std::abs(p.x() - run.last().x()) > chart.spanWidth / 2.0)
            close();
        run.append(p);
    }
    close();
    return runs;
}

// The lines' spacing for what a chart shows: the world's on the whole chart, finer ones as a
// zoomed window shows less of it, so that a window keeps a few lines across.
struct IsogoneSpacing {
    double thin_deg;
    int thinPerMajor;  // every this many-th thin level is a coloured one
};
IsogoneSpacing isogoneSpacing(const ChartGeometry& chart) {
    constexpr IsogoneSpacing kWorld{double(kIsogoneStep_deg), kMajorIsogoneStep_deg / kIsogoneStep_deg};
    if (!chart.isZoomed())
        return kWorld;
    // Degrees of longitude across the window (a polar view: of arc from rim to rim).
    constexpr double kPolarDiscArc_deg = 2 * (90.0 - kPolarEdgeLatitude_deg);
    const double across_deg = chart.isPolar() ? kPolarDiscArc_deg * std::min(chart.width, chart.height) /
                                                    std::min(chart.spanWidth, chart.spanHeight)
                                              : 360.0 * chart.width / chart.spanWidth;
    struct Row {
        double fromAcross_deg;
        IsogoneSpacing spacing;
    };
    static constexpr Row kRows[] = {{150.0, kWorld}, {60.0, {1.0, 5}}, {15.0, {0.5, 4}}, {0.0, {0.2, 5}}};
    for (const Row& row : kRows) {
        if (across_deg >= row.fromAcross_deg)
            return row.spacing;
    }
    return kRows[std::size(kRows) - 1].spacing;
}

}  // namespace

bool traceField(const MagneticModel& model, float year, qreal devicePixelRatio, const ChartOptions& options,
                TracedChart* traced) {
    const ChartGeometry chart = options.span.isEmpty()
                                    ? ChartGeometry(options.size, options.view)
                                    : ChartGeometry(options.size, options.view, options.span, options.origin);
    traced->geometry = chart;
    traced->devicePixelRatio = devicePixelRatio;
    traced->lines = ChartLines();
    if (!sampleField(model, year, chart, -kFieldMargin_px, -kFieldMargin_px, chart.width + kFieldMargin_px,
                     chart.height + kFieldMargin_px, kFieldStep_px, options.threads, options.cancel, &traced->field))
        return false;
    const FieldInterpolant field(traced->field);
    const double step = kTraceStep_devicePx / devicePixelRatio;
    const double tolerance = kSimplification_devicePx / devicePixelRatio;
    if (!fillFineGrids(field, chart, step, options.threads, options.cancel, &traced->declination, &traced->intensity))
        return false;

    // Every level on a thread of its own; the lines are gathered in the order of the levels,
    // so the chart comes out the same whatever the threads did first.
    const IsogoneSpacing spacing = isogoneSpacing(chart);
    const double majorStep_deg = spacing.thin_deg * spacing.thinPerMajor;
    traced->lines.isogoneStep_deg = spacing.thin_deg;
    traced->lines.majorIsogoneStep_deg = majorStep_deg;
    const ContourTracer isogones(
        traced->declination, spacing.thin_deg, [&field](QPointF p) { return field.declinationAt(p); }, options.threads);
    const int levels = int(std::lround(360.0 / spacing.thin_deg));
    std::vector<QList<ChartLine>> runsOfLevel(static_cast<size_t>(levels));
    std::atomic_bool stopped{false};
    contours::parallelFor(levels, options.threads, [&](int, int index) {
        if (stopped || cancelled(options.cancel)) {
            stopped = true;
            return;
        }
        // Counted in steps from -180, a multiple of every major step: no rounding decides
        // which lines are coloured.
        const int steps = index + 1;
        const double level = -180.0 + spacing.thin_deg * steps;
        const bool major = steps % spacing.thinPerMajor == 0;
        for (const ContourLine& line : isogones.trace(level)) {
            runsOfLevel[size_t(index)] +=
                major ? visibleRuns(line, ChartLine::MajorIsogone, field, majorStep_deg, kMajorMinSpacing_px, tolerance)
                      : visibleRuns(line, ChartLine::Isogone, field, spacing.thin_deg, kThinMinSpacing_px, tolerance);
        }
    });
    if (stopped)
        return false;
    // The thin lines first, the coloured ones over them.
    for (const bool major : {false, true}) {
        for (const QList<ChartLine>& runs : runsOfLevel) {
            if (!runs.isEmpty() && (runs.first().kind == ChartLine::MajorIsogone) == major)
                traced->lines.lines += runs;
        }
    }

    const ContourTracer zones(
        traced->intensity, kIntensityBucket_nT, [&field](QPointF p) { return field.intensityAt(p); }, options.threads);
    for (const double threshold : {kCautionBelow_nT, kBlackoutBelow_nT}) {
        for (const ContourLine& line : zones.trace(threshold))
            traced->lines.lines.append({ChartLine::ZoneBoundary, threshold, simplified(line.points, tolerance)});
    }

    if (chart.isPolar()) {
        // Every line of equal declination meets at the geographic pole too, and the
        // declination turns round it as round a magnetic pole: the poles come from the
        // model's own search instead.
        MagneticModel own(model);
        const model::DipPoles dip = model::find_dip_poles(own, year);
        for (const std::optional<model::PolePosition>& pole : {dip.north, dip.south}) {
            if (!pole)
                continue;
            const QPointF position = chart.positionOf(pole->longitude_deg, pole->latitude_deg);
            if (chart.contains(position))
                traced->lines.magneticPoles.append(position);
        }
    } else {
        for (const QPointF& cell : chart::windingCells(traced->declination, options.threads)) {
            const QPointF pole = refinedPole(field, cell, 2 * step);
            if (chart.contains(pole))
                traced->lines.magneticPoles.append(pole);
        }
    }
    if (cancelled(options.cancel))
        return false;
    const std::vector<model::PoleTrackPoint> track = dipPoleTrack(model);
    if (!track.empty()) {
        traced->lines.poleTrackFirstYear = track.front().year;
        traced->lines.poleTrackLastYear = track.back().year;
    }
    for (const bool north : {true, false})
        traced->lines.poleTracks += trackRuns(track, north, chart);
    return !cancelled(options.cancel);
}

}  // namespace chart
