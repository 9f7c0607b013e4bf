#include "cli/isogones.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <thread>
#include <unordered_map>
#include <utility>

#include "numbers/numbers.h"

namespace cli {

namespace {

constexpr double kFullTurn_deg = 360.0;
constexpr double kHalfTurn_deg = 180.0;
constexpr double kQuarterTurn_deg = 90.0;
// A cell whose corners' declinations spread wider than this holds a magnetic pole, where
// every line meets: no line is traced through it.
constexpr double kMaxCellSpread_deg = 90.0;
// How close to its value a vertex of a zone's edge is brought, nT.
constexpr double kIntensityTolerance_nT = 0.5;
// Regula falsi steps at most; it meets the tolerances in a few.
constexpr int kMaxRefinements = 60;
// A whole multiple of a step, before rounding the division.
constexpr double kStepSlack = 1e-9;
// The frame of the sampled grid, walked counterclockwise from its south-west corner: the
// south edge, the east (antimeridian), the north and the west, in degrees of perimeter.
constexpr double kPerimeter_deg = 2 * kFullTurn_deg + 2 * kHalfTurn_deg;

// Longitude and latitude in a GeoJSON file: to a millionth of a degree (about 0.1 m). Each
// vertex is placed, and its value checked, where this rounding puts it.
constexpr int kCoordinateDecimals = 6;

double wrap180(double angle_deg) {
    double wrapped = std::remainder(angle_deg, kFullTurn_deg);
    if (wrapped <= -kHalfTurn_deg)
        wrapped += kFullTurn_deg;
    return wrapped;
}

template <typename Job>
void inParallel(int count, int threads, Job job) {
    const int workers = std::max(1, std::min(threads, count));
    std::vector<std::thread> pool;
    for (int w = 1; w < workers; ++w)
        pool.emplace_back([&, w] { job(w, workers); });
    job(0, workers);
    for (std::thread& t : pool)
        t.join();
}

// The model sampled at the nodes of a regular grid, longitude -180 to 180 and latitude -90 to
// 90 both included.
struct SampleGrid {
    int columns = 0, rows = 0;
    double spacing_deg = kIsogoneSampleSpacing_deg;
    std::vector<float> declination_deg, intensity_nT;

    double longitude(double i) const { return -kHalfTurn_deg + i * spacing_deg; }
    double latitude(double j) const { return -kQuarterTurn_deg + j * spacing_deg; }
    std::size_t node(int i, int j) const { return std::size_t(j) * std::size_t(columns) + std::size_t(i); }
};

SampleGrid sample(const MagneticModel& model, float year, int threads) {
    SampleGrid grid;
    grid.columns = int(std::lround(kFullTurn_deg / grid.spacing_deg)) + 1;
    grid.rows = int(std::lround(kHalfTurn_deg / grid.spacing_deg)) + 1;
    grid.declination_deg.resize(std::size_t(grid.columns) * std::size_t(grid.rows));
    grid.intensity_nT.resize(grid.declination_deg.size());
    // Rows dealt out in turn, so that the costly polar rows do not all fall to one worker.
    inParallel(grid.rows, threads, [&](int worker, int workers) {
        MagneticModel own(model);
        for (int j = worker; j < grid.rows; j += workers) {
            for (int i = 0; i < grid.columns; ++i) {
                const MagneticField f = own.field(0.0f, float(grid.latitude(j)), float(grid.longitude(i)), year);
                grid.declination_deg[grid.node(i, j)] = f.declination_deg;
                grid.intensity_nT[grid.node(i, j)] = f.horizontal_intensity_nT;
            }
        }
    });
    return grid;
}

// An edge of the grid: 2 * node for the one east of the node, 2 * node + 1 for the one north.
using EdgeId = std::uint64_t;

struct Crossing {
    EdgeId edge;
    double t;  // from the edge's node (0) to its other end (1)
};

// One traced level: its segments from crossing to crossing, low side on the left, and where
// each crossing lies along its edge.
struct LevelTrace {
    double value = 0;  // degrees or nT
    std::vector<std::pair<EdgeId, EdgeId>> segments;
    std::unordered_map<EdgeId, double> along;
};

class Tracer {
public:
    Tracer(const SampleGrid& grid, bool angular) : grid_(grid), angular_(angular) {}

    float valueAt(std::size_t node) const { return angular_ ? grid_.declination_deg[node] : grid_.intensity_nT[node]; }

    // Adds the segments of every level that crosses cell (i, j). levelsOf yields, for the
    // cell's unwrapped range [low, high], pairs (level index, level value in that range).
    template <typename Levels>
    void traceCell(int i, int j, std::vector<LevelTrace>& levels, Levels levelsOf) const {
        const std::array<std::size_t, 4> corner = {grid_.node(i, j), grid_.node(i + 1, j), grid_.node(i + 1, j + 1),
                                                   grid_.node(i, j + 1)};
        std::array<double, 4> u;
        for (int k = 0; k < 4; ++k)
            u[k] = valueAt(corner[k]);
        if (!std::all_of(u.begin(), u.end(), [](double v) { return std::isfinite(v); }))
            return;
        if (angular_) {
            for (int k = 1; k < 4; ++k)
                u[k] = u[0] + std::remainder(u[k] - u[0], kFullTurn_deg);
        }
        const auto [low, high] = std::minmax_element(u.begin(), u.end());
        if (angular_ && *high - *low > kMaxCellSpread_deg)
            return;
        // The four edges, each from its grid node: south, east, north (from the north-west
        // corner), west.
        const std::array<EdgeId, 4> edge = {2 * EdgeId(corner[0]), 2 * EdgeId(corner[1]) + 1, 2 * EdgeId(corner[3]),
                                            2 * EdgeId(corner[0]) + 1};
        const std::array<std::pair<int, int>, 4> ends = {{{0, 1}, {1, 2}, {3, 2}, {0, 3}}};
        const std::array<std::pair<double, double>, 4> position = {
            {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};  // corners in cell units, east and north
        levelsOf(*low, *high, [&](int index, double level) {
            std::array<bool, 4> above;
            for (int k = 0; k < 4; ++k)
                above[k] = u[k] >= level;
            int crossed[4], count = 0;
            std::array<double, 4> t{};
            for (int e = 0; e < 4; ++e) {
                const auto [a, b] = ends[e];
                if (above[a] == above[b])
                    continue;
                t[e] = (level - u[a]) / (u[b] - u[a]);
                crossed[count++] = e;
            }
            if (count == 0)
                return;
            LevelTrace& trace = levels[std::size_t(index)];
            auto point = [&](int e) {
                const auto [a, b] = ends[e];
                return std::make_pair(position[a].first + t[e] * (position[b].first - position[a].first),
                                      position[a].second + t[e] * (position[b].second - position[a].second));
            };
            // A segment with the side of `corner` given: low on the left.
            auto add = [&](int ea, int eb, int side, bool sideIsLow) {
                const auto p = point(ea), q = point(eb);
                const double cross = (q.first - p.first) * (position[side].second - p.second) -
                                     (q.second - p.second) * (position[side].first - p.first);
                const bool sideOnLeft = cross > 0;
                if (sideOnLeft == sideIsLow)
                    trace.segments.emplace_back(edge[ea], edge[eb]);
                else
                    trace.segments.emplace_back(edge[eb], edge[ea]);
                trace.along.emplace(edge[ea], t[ea]);
                trace.along.emplace(edge[eb], t[eb]);
            };
            if (count == 2) {
                const int lowCorner = int(std::find(above.begin(), above.end(), false) - above.begin());
                add(crossed[0], crossed[1], lowCorner, true);
                return;
            }
            // A saddle: the mean of the corners decides which pair of corners joins.
            const double centre = (u[0] + u[1] + u[2] + u[3]) / 4;
            if ((centre >= level) == above[0]) {
                add(0, 1, 1, !above[1]);  // cuts off the south-east corner
                add(2, 3, 3, !above[3]);  // and the north-west one
            } else {
                add(3, 0, 0, !above[0]);
                add(1, 2, 2, !above[2]);
            }
        });
    }

private:
    const SampleGrid& grid_;
    bool angular_;
};

// The two nodes of an edge.
std::pair<std::size_t, std::size_t> edgeNodes(const SampleGrid& grid, EdgeId edge) {
    const std::size_t node = std::size_t(edge / 2);
    return {node, edge % 2 == 0 ? node + 1 : node + std::size_t(grid.columns)};
}

GeoPoint pointOnEdge(const SampleGrid& grid, EdgeId edge, double t) {
    const std::size_t node = std::size_t(edge / 2);
    const double i = double(node % std::size_t(grid.columns));
    const double j = double(node / std::size_t(grid.columns));
    return edge % 2 == 0 ? GeoPoint{grid.longitude(i + t), grid.latitude(j)}
                         : GeoPoint{grid.longitude(i), grid.latitude(j + t)};
}

// A point as the file holds it: each coordinate to kCoordinateDecimals decimals.
GeoPoint asWritten(const GeoPoint& p) {
    const double scale = std::pow(10.0, kCoordinateDecimals);
    return {std::round(p.longitude_deg * scale) / scale, std::round(p.latitude_deg * scale) / scale};
}

// Where the level crosses an edge, as the cubic through the samples at its two nodes and the
// next node beyond each end puts it (f0, f1: the value less the level at its ends, f0 and f1
// of opposite signs); the straight line between the two nodes where there is no node beyond
// (at the poles). Costs no evaluation of the model.
double cubicGuess(const SampleGrid& grid, bool angular, EdgeId edge, double f0, double f1) {
    const double linear = f0 / (f0 - f1);
    const std::size_t node = std::size_t(edge / 2);
    const int i = int(node % std::size_t(grid.columns));
    const int j = int(node / std::size_t(grid.columns));
    std::size_t before = 0, after = 0;
    if (edge % 2 == 0) {
        // Along a parallel: longitude wraps, and columns 0 and the last are the same meridian.
        const int last = grid.columns - 1;
        before = grid.node(i == 0 ? last - 1 : i - 1, j);
        after = grid.node(i + 2 > last ? i + 2 - last : i + 2, j);
    } else {
        if (j == 0 || j + 2 >= grid.rows)
            return linear;
        before = grid.node(i, j - 1);
        after = grid.node(i, j + 2);
    }
    const auto& values = angular ? grid.declination_deg : grid.intensity_nT;
    const auto [a, b] = edgeNodes(grid, edge);
    // A neighbour's value less the level, on the same turn as its node's.
    auto relative = [&](std::size_t k, std::size_t anchor, double anchorValue) {
        const double d = double(values[k]) - double(values[anchor]);
        return anchorValue + (angular ? std::remainder(d, kFullTurn_deg) : d);
    };
    const double fm1 = relative(before, a, f0);
    const double f2 = relative(after, b, f1);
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

// Moves every crossing of every level along its edge until the model's value there is the
// level's, within the tolerance (regula falsi, Illinois variant).
void refine(const SampleGrid& grid, const MagneticModel& model, float year, bool angular,
            std::vector<LevelTrace>& levels, int threads) {
    std::vector<std::pair<LevelTrace*, std::unordered_map<EdgeId, double>::iterator>> work;
    for (LevelTrace& level : levels) {
        for (auto it = level.along.begin(); it != level.along.end(); ++it)
            work.emplace_back(&level, it);
    }
    const double tolerance = angular ? kVertexTolerance_deg : kIntensityTolerance_nT;
    inParallel(int(work.size()), threads, [&](int worker, int workers) {
        MagneticModel own(model);
        // Evaluated where the file will put the point, so that the value found is the value
        // there, not a millionth of a degree away.
        auto residual = [&](EdgeId edge, double t, double level) {
            const GeoPoint p = asWritten(pointOnEdge(grid, edge, t));
            const MagneticField f = own.field(0.0f, float(p.latitude_deg), float(p.longitude_deg), year);
            return angular ? std::remainder(double(f.declination_deg) - level, kFullTurn_deg)
                           : double(f.horizontal_intensity_nT) - level;
        };
        for (std::size_t n = std::size_t(worker); n < work.size(); n += std::size_t(workers)) {
            const double level = work[n].first->value;
            const EdgeId edge = work[n].second->first;
            double& t = work[n].second->second;
            const auto [a, b] = edgeNodes(grid, edge);
            const double va = angular ? grid.declination_deg[a] : grid.intensity_nT[a];
            const double vb = angular ? grid.declination_deg[b] : grid.intensity_nT[b];
            double t0 = 0, t1 = 1;
            double f0 = angular ? std::remainder(va - level, kFullTurn_deg) : va - level;
            double f1 = angular ? f0 + std::remainder(vb - va, kFullTurn_deg) : vb - level;
            // Grid nodes are written exactly, and their samples are the model's there.
            if (std::abs(f0) <= tolerance || std::abs(f1) <= tolerance) {
                t = std::abs(f0) <= tolerance ? 0 : 1;
                continue;
            }
            int side = 0;
            double fm = NAN;
            // The first guess from the samples on either side of the edge, the rest from the
            // model: most vertices need one or two evaluations.
            const double guess = cubicGuess(grid, angular, edge, f0, f1);
            for (int step = 0; step < kMaxRefinements; ++step) {
                const double tm = step == 0 && guess > t0 && guess < t1 ? guess
                                  : (f0 == f1)                          ? (t0 + t1) / 2
                                                                        : t0 - f0 * (t1 - t0) / (f1 - f0);
                fm = residual(edge, tm, level);
                t = tm;
                if (std::abs(fm) <= tolerance)
                    break;
                if ((fm < 0) == (f0 < 0)) {
                    t0 = tm, f0 = fm;
                    if (side == -1)
                        f1 /= 2;
                    side = -1;
                } else {
                    t1 = tm, f1 = fm;
                    if (side == +1)
                        f0 /= 2;
                    side = +1;
                }
            }
            // A vertex that does not come within the tolerance (at a pole, where the lines
            // meet and the value along the edge is no longer smooth) is no vertex: its line
            // stops there.
            if (!(std::abs(fm) <= tolerance))
                t = std::numeric_limits<double>::quiet_NaN();
        }
    });
}

// Joins a level's segments into lines; a closed line ends with its first point.
std::vector<GeoLine> joinSegments(const SampleGrid& grid, const LevelTrace& level) {
    std::unordered_map<EdgeId, EdgeId> next;
    std::unordered_map<EdgeId, bool> isEnd;
    next.reserve(level.segments.size());
    for (const auto& [from, to] : level.segments) {
        next.emplace(from, to);
        isEnd[to] = true;
    }
    // The point as the file holds it, where its value was checked.
    auto at = [&](EdgeId edge) { return asWritten(pointOnEdge(grid, edge, level.along.at(edge))); };
    std::vector<GeoLine> lines;
    std::unordered_map<EdgeId, bool> used;
    auto valid = [&](EdgeId edge) { return !std::isnan(level.along.at(edge)); };
    auto walk = [&](EdgeId start) {
        GeoLine line;
        auto keep = [&](EdgeId edge) {
            if (valid(edge)) {
                line.push_back(at(edge));
                return;
            }
            // A crossing that could not be placed on its line cuts the line in two.
            if (line.size() >= 2)
                lines.push_back(std::move(line));
            line.clear();
        };
        EdgeId current = start;
        keep(current);
        used[current] = true;
        for (auto it = next.find(current); it != next.end(); it = next.find(current)) {
            current = it->second;
            keep(current);
            if (used[current])
                break;  // back at the start of a closed line
            used[current] = true;
        }
        if (line.size() >= 2)
            lines.push_back(std::move(line));
    };
    // Open lines first, from the crossing no segment ends at; then the closed ones.
    for (const auto& [from, to] : level.segments) {
        if (!isEnd.count(from) && !used[from])
            walk(from);
    }
    for (const auto& [from, to] : level.segments) {
        if (!used[from])
            walk(from);
    }
    return lines;
}

// ---- Zones: the lines of one intensity closed into polygons ----

// Where a point of the frame lies on its perimeter, walked counterclockwise from the
// south-west corner; negative for a point inside.
double perimeterPosition(const GeoPoint& p) {
    if (p.longitude_deg >= kHalfTurn_deg)
        return kFullTurn_deg + (p.latitude_deg + kQuarterTurn_deg);
    if (p.longitude_deg <= -kHalfTurn_deg)
        return kPerimeter_deg - (p.latitude_deg + kQuarterTurn_deg);
    if (p.latitude_deg <= -kQuarterTurn_deg)
        return p.longitude_deg + kHalfTurn_deg;
    if (p.latitude_deg >= kQuarterTurn_deg)
        return kFullTurn_deg + kHalfTurn_deg + (kHalfTurn_deg - p.longitude_deg);
    return -1;
}

double signedArea(const GeoLine& ring) {
    double twice = 0;
    for (std::size_t k = 0; k + 1 < ring.size(); ++k)
        twice += ring[k].longitude_deg * ring[k + 1].latitude_deg - ring[k + 1].longitude_deg * ring[k].latitude_deg;
    return twice / 2;
}

bool insideRing(const GeoLine& ring, const GeoPoint& p) {
    bool inside = false;
    for (std::size_t k = 0, m = ring.size() - 1; k < ring.size(); m = k++) {
        const GeoPoint& a = ring[k];
        const GeoPoint& b = ring[m];
        if ((a.latitude_deg > p.latitude_deg) != (b.latitude_deg > p.latitude_deg) &&
            p.longitude_deg < (b.longitude_deg - a.longitude_deg) * (p.latitude_deg - a.latitude_deg) /
                                      (b.latitude_deg - a.latitude_deg) +
                                  a.longitude_deg)
            inside = !inside;
    }
    return inside;
}

// The rings of the region below a level: closed lines as they are, open ones (ending on the
// frame) joined along the frame, counterclockwise, which keeps the low side inside.
std::vector<GeoLine> ringsBelow(const std::vector<GeoLine>& lines) {
    std::vector<GeoLine> rings;
    std::vector<const GeoLine*> open;
    for (const GeoLine& line : lines) {
        const bool closed = line.front().longitude_deg == line.back().longitude_deg &&
                            line.front().latitude_deg == line.back().latitude_deg;
        if (closed)
            rings.push_back(line);
        else if (perimeterPosition(line.front()) >= 0 && perimeterPosition(line.back()) >= 0)
            open.push_back(&line);
    }
    const std::array<std::pair<double, GeoPoint>, 4> corners = {{
        {0.0, {-kHalfTurn_deg, -kQuarterTurn_deg}},
        {kFullTurn_deg, {kHalfTurn_deg, -kQuarterTurn_deg}},
        {kFullTurn_deg + kHalfTurn_deg, {kHalfTurn_deg, kQuarterTurn_deg}},
        {2 * kFullTurn_deg + kHalfTurn_deg, {-kHalfTurn_deg, kQuarterTurn_deg}},
    }};
    auto ahead = [](double from, double to) {
        const double d = std::fmod(to - from, kPerimeter_deg);
        return d < 0 ? d + kPerimeter_deg : d;
    };
    std::vector<bool> used(open.size(), false);
    for (std::size_t first = 0; first < open.size(); ++first) {
        if (used[first])
            continue;
        GeoLine ring;
        std::size_t current = first;
        for (std::size_t guard = 0; guard <= open.size(); ++guard) {
            used[current] = true;
            ring.insert(ring.end(), open[current]->begin(), open[current]->end());
            const double leaving = perimeterPosition(open[current]->back());
            // The next line to start along the frame, counterclockwise.
            std::size_t best = first;
            double bestDistance = kPerimeter_deg + 1;
            for (std::size_t k = 0; k < open.size(); ++k) {
                if (used[k] && k != first)
                    continue;
                const double d = ahead(leaving, perimeterPosition(open[k]->front()));
                if (d < bestDistance)
                    bestDistance = d, best = k;
            }
            std::vector<std::pair<double, GeoPoint>> passed;
            for (const auto& corner : corners) {
                const double d = ahead(leaving, corner.first);
                if (d > 0 && d < bestDistance)
                    passed.emplace_back(d, corner.second);
            }
            std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& corner : passed)
                ring.push_back(corner.second);
            if (best == first)
                break;
            current = best;
        }
        ring.push_back(ring.front());
        rings.push_back(std::move(ring));
    }
    return rings;
}

// Counterclockwise rings become polygons, each clockwise ring a hole of the smallest polygon
// holding it.
std::vector<GeoPolygon> polygonsOf(const std::vector<GeoLine>& rings) {
    std::vector<GeoPolygon> polygons;
    std::vector<double> areas;
    std::vector<const GeoLine*> holes;
    for (const GeoLine& ring : rings) {
        if (ring.size() < 4)
            continue;
        const double area = signedArea(ring);
        if (area > 0) {
            polygons.push_back({ring});
            areas.push_back(area);
        } else if (area < 0) {
            holes.push_back(&ring);
        }
    }
    for (const GeoLine* hole : holes) {
        // A point of the hole off the frame, where the rings it might lie in may run too.
        const auto probe =
            std::find_if(hole->begin(), hole->end(), [](const GeoPoint& p) { return perimeterPosition(p) < 0; });
        if (probe == hole->end())
            continue;
        std::size_t best = polygons.size();
        for (std::size_t k = 0; k < polygons.size(); ++k) {
            if (insideRing(polygons[k].front(), *probe) && (best == polygons.size() || areas[k] < areas[best]))
                best = k;
        }
        if (best < polygons.size())
            polygons[best].push_back(*hole);
    }
    return polygons;
}

std::vector<GeoLine> intensityLines(const SampleGrid& grid, const MagneticModel& model, float year, double level_nT,
                                    int threads) {
    std::vector<LevelTrace> levels(1);
    levels[0].value = level_nT;
    const Tracer tracer(grid, false);
    for (int j = 0; j + 1 < grid.rows; ++j) {
        for (int i = 0; i + 1 < grid.columns; ++i) {
            tracer.traceCell(i, j, levels, [&](double low, double high, auto&& report) {
                if (low <= level_nT && level_nT <= high)
                    report(0, level_nT);
            });
        }
    }
    refine(grid, model, year, false, levels, threads);
    return joinSegments(grid, levels[0]);
}

void appendNumber(std::string& out, double value) {
    char text[32];
    // to_chars: exact rounding, no locale, and much faster than printf for millions of numbers.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, kCoordinateDecimals).ptr;
    // No "-0.000000".
    const bool negativeZero = text[0] == '-' && std::all_of(text + 1, end, [](char c) { return c == '0' || c == '.'; });
    out.append(negativeZero ? text + 1 : text, end);
}

void appendLine(std::string& out, const GeoLine& line) {
    out += '[';
    for (std::size_t k = 0; k < line.size(); ++k) {
        if (k)
            out += ',';
        out += '[';
        appendNumber(out, line[k].longitude_deg);
        out += ',';
        appendNumber(out, line[k].latitude_deg);
        out += ']';
    }
    out += ']';
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        out += c;
    }
    return out + '"';
}

std::string shortNumber(double value) {
    return numbers::general(value, 10);
}

}  // namespace

IsogoneMap traceIsogones(const MagneticModel& model, float year, double step_deg, int threads) {
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    IsogoneMap map;
    const SampleGrid grid = sample(model, year, threads);

    // Levels k * step in (-180, 180].
    const long first = long(std::floor(-kHalfTurn_deg / step_deg + kStepSlack)) + 1;
    const long last = long(std::floor(kHalfTurn_deg / step_deg + kStepSlack));
    std::vector<LevelTrace> levels(std::size_t(last - first + 1));
    for (long k = first; k <= last; ++k)
        levels[std::size_t(k - first)].value = double(k) * step_deg;

    const Tracer tracer(grid, true);
    for (int j = 0; j + 1 < grid.rows; ++j) {
        for (int i = 0; i + 1 < grid.columns; ++i) {
            tracer.traceCell(i, j, levels, [&](double low, double high, auto&& report) {
                // The cell's range may lie across +-180: each turn of it meets its own levels.
                for (double turn : {-kFullTurn_deg, 0.0, kFullTurn_deg}) {
                    const long from = std::max(first, long(std::ceil((low + turn) / step_deg)));
                    const long to = std::min(last, long(std::floor((high + turn) / step_deg)));
                    for (long k = from; k <= to; ++k)
                        report(int(k - first), double(k) * step_deg - turn);
                }
            });
        }
    }
    refine(grid, model, year, true, levels, threads);
    for (const LevelTrace& level : levels) {
        std::vector<GeoLine> lines = joinSegments(grid, level);
        if (!lines.empty())
            map.isogones.push_back({wrap180(level.value), std::move(lines)});
    }

    const std::vector<GeoLine> blackoutLines = intensityLines(grid, model, year, kBlackoutBelow_nT, threads);
    const std::vector<GeoLine> cautionLines = intensityLines(grid, model, year, kCautionBelow_nT, threads);
    const std::vector<GeoLine> blackoutRings = ringsBelow(blackoutLines);
    std::vector<GeoLine> cautionRings = ringsBelow(cautionLines);
    // The caution zone stops where the blackout zone starts: its rings, turned round, are holes.
    for (GeoLine ring : blackoutRings) {
        std::reverse(ring.begin(), ring.end());
        cautionRings.push_back(std::move(ring));
    }
    map.zones.push_back({"blackout", 0.0, kBlackoutBelow_nT, polygonsOf(blackoutRings)});
    map.zones.push_back({"caution", kBlackoutBelow_nT, kCautionBelow_nT, polygonsOf(cautionRings)});
    return map;
}

std::string isogonesGeoJson(const IsogoneMap& map, const std::string& modelName, float year) {
    const std::string common = ",\"model\":" + jsonString(modelName) + ",\"year\":" + shortNumber(year);
    std::string out = "{\"type\":\"FeatureCollection\",\"features\":[\n";
    bool firstFeature = true;
    auto startFeature = [&] {
        if (!firstFeature)
            out += ",\n";
        firstFeature = false;
    };
    for (const Isogone& isogone : map.isogones) {
        startFeature();
        out += "{\"type\":\"Feature\",\"properties\":{\"kind\":\"isogone\",\"declination_deg\":" +
               shortNumber(isogone.declination_deg) + common +
               "},\"geometry\":{\"type\":\"MultiLineString\",\"coordinates\":[";
        for (std::size_t k = 0; k < isogone.lines.size(); ++k) {
            if (k)
                out += ',';
            appendLine(out, isogone.lines[k]);
        }
        out += "]}}";
    }
    for (const WeakFieldZone& zone : map.zones) {
        if (zone.polygons.empty())
            continue;
        startFeature();
        out += "{\"type\":\"Feature\",\"properties\":{\"kind\":\"zone\",\"zone\":" + jsonString(zone.name) +
               ",\"horizontal_intensity_from_nT\":" + shortNumber(zone.from_nT) +
               ",\"horizontal_intensity_below_nT\":" + shortNumber(zone.below_nT) + common +
               "},\"geometry\":{\"type\":\"MultiPolygon\",\"coordinates\":[";
        for (std::size_t p = 0; p < zone.polygons.size(); ++p) {
            if (p)
                out += ',';
            out += '[';
            for (std::size_t r = 0; r < zone.polygons[p].size(); ++r) {
                if (r)
                    out += ',';
                appendLine(out, zone.polygons[p][r]);
            }
            out += ']';
        }
        out += "]}}";
    }
    out += "\n]}\n";
    return out;
}

}  // namespace cli
