#include "contours/contourtracer.h"

#include "contours/parallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace contours {

namespace {

// A crossing is placed on the quantity itself until it lies this close to the level,
// measured along its cell side at the side's mean rate of change, in the grid's units
// (chart pixels).
constexpr double kCrossingTolerance = 0.005;
constexpr int kCrossingIterations = 6;

// Slack on a cell's range when it is filed into buckets, against rounding in the wrapping.
constexpr double kRangeSlack = 1e-6;

}  // namespace

ContourTracer::ContourTracer(const ScalarGrid& grid, double bucketWidth, std::function<double(Point)> valueAt,
                             int threads)
    : grid_(grid), valueAt_(std::move(valueAt)), bucketWidth_(bucketWidth) {
    const int nx = grid.columns, ny = grid.rows;
    if (nx < 2 || ny < 2 || !(bucketWidth > 0))
        return;
    // Every bucket index below is a double brought to an integer; with the values checked
    // here, each is within [0, bucketCount_] before the conversion. (Written so that a NaN
    // fails each test.)
    const double limit = grid.angular ? kTurn_deg : std::numeric_limits<double>::max();
    if (!std::all_of(grid.values.begin(), grid.values.end(), [limit](float v) { return std::abs(v) <= limit; }))
        return;
    double buckets = 0;
    if (grid.angular) {
        bucketOrigin_ = -kHalfTurn_deg;
        buckets = std::ceil(kTurn_deg / bucketWidth);
    } else {
        const auto [low, high] = std::minmax_element(grid.values.begin(), grid.values.end());
        bucketOrigin_ = *low;
        buckets = std::floor((double(*high) - *low) / bucketWidth) + 1;
    }
    if (!(buckets <= kMaxBuckets))
        return;
    bucketCount_ = int(buckets);
    // Each cell's first bucket and how many it spans, a row of cells at a time...
    const int cellCount = (nx - 1) * (ny - 1);
    std::vector<int> firstBucket(static_cast<size_t>(cellCount)), spanned(static_cast<size_t>(cellCount));
    parallelFor(ny - 1, threads, [&](int, int j) {
        for (int i = 0; i + 1 < nx; ++i) {
            const double base = grid.at(i, j);
            double low = 0, high = 0;
            for (const double corner : {grid.at(i + 1, j), grid.at(i + 1, j + 1), grid.at(i, j + 1)}) {
                const double offset = grid.difference(base, corner);
                low = std::min(low, offset);
                high = std::max(high, offset);
            }
            const size_t cell = size_t(j) * size_t(nx - 1) + size_t(i);
            if (grid.angular && high - low >= kTurn_deg - bucketWidth) {
                firstBucket[cell] = 0;
                spanned[cell] = bucketCount_;
                continue;
            }
            firstBucket[cell] = bucketOf(base + low - kRangeSlack);
            const int last = int(std::floor((base + high + kRangeSlack - bucketOrigin_) / bucketWidth));
            const int first = int(std::floor((base + low - kRangeSlack - bucketOrigin_) / bucketWidth));
            spanned[cell] = std::min(last - first + 1, bucketCount_);
        }
    });
    // ...then every cell filed under its buckets, in the grid's order (a counting sort).
    auto bucketAt = [&](int cell, int k) {
        const int b = firstBucket[size_t(cell)] + k;
        return grid.angular ? b % bucketCount_ : std::min(b, bucketCount_ - 1);
    };
    bucketStart_.assign(size_t(bucketCount_) + 1, 0);
    for (int cell = 0; cell < cellCount; ++cell) {
        for (int k = 0; k < spanned[size_t(cell)]; ++k)
            ++bucketStart_[size_t(bucketAt(cell, k)) + 1];
    }
    for (int b = 0; b < bucketCount_; ++b)
        bucketStart_[size_t(b) + 1] += bucketStart_[size_t(b)];
    cells_.resize(size_t(bucketStart_.back()));
    std::vector<int> filled(bucketStart_.begin(), bucketStart_.end() - 1);
    for (int cell = 0; cell < cellCount; ++cell) {
        for (int k = 0; k < spanned[size_t(cell)]; ++k)
            cells_[size_t(filled[size_t(bucketAt(cell, k))]++)] = cell;
    }
}

int ContourTracer::bucketOf(double value) const {
    if (grid_.angular) {
        const int bucket = int(std::floor((wrapDegrees(value) - bucketOrigin_) / bucketWidth_));
        return ((bucket % bucketCount_) + bucketCount_) % bucketCount_;
    }
    return std::clamp(int(std::floor((value - bucketOrigin_) / bucketWidth_)), 0, bucketCount_ - 1);
}

// The level counts as crossing a side when it lies in the half-open interval (low, high]
// between the side's samples, so a sample exactly on the level belongs to one side only and
// every side is judged alike from both of its cells.
bool ContourTracer::crossing(int from, int to, double level, double* fraction) const {
    const double start = grid_.values[size_t(from)];
    const double change = grid_.difference(start, grid_.values[size_t(to)]);
    const double u = grid_.difference(start, level);
    const bool crossed = (change > 0 && u > 0 && u <= change) || (change < 0 && u <= 0 && u > change);
    if (crossed)
        *fraction = u / change;
    return crossed;
}

Point ContourTracer::crossingPoint(int from, int to, double level, double fraction) const {
    const int nx = grid_.columns;
    const Point a = grid_.position(from % nx, from / nx);
    const Point b = grid_.position(to % nx, to / nx);
    auto along = [&](double t) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    if (!valueAt_)
        return along(fraction);
    const double change = grid_.difference(grid_.values[size_t(from)], grid_.values[size_t(to)]);
    const double tolerance = std::abs(change) * kCrossingTolerance / grid_.step;
    const Placement placement =
        placeOnLevel(fraction, -fraction * change, (1 - fraction) * change, tolerance, kCrossingIterations,
                     [&](double t) { return grid_.difference(level, valueAt_(along(t))); });
    return along(placement.fraction);
}

Placement placeOnLevel(double start, double atStart, double atEnd, double tolerance, int maxEvaluations,
                       const std::function<double(double)>& residual) {
    double low = 0, high = 1;
    double gLow = atStart, gHigh = atEnd;
    double t = start;
    int sameEnd = 0;
    for (int evaluation = 0; evaluation < maxEvaluations; ++evaluation) {
        const double g = residual(t);
        if (std::abs(g) <= tolerance)
            return {t, true};
        if ((g < 0) == (gLow < 0)) {
            low = t;
            gLow = g;
            if (sameEnd == -1)
                gHigh /= 2;
            sameEnd = -1;
        } else {
            high = t;
            gHigh = g;
            if (sameEnd == 1)
                gLow /= 2;
            sameEnd = 1;
        }
        if (gHigh == gLow)
            break;
        t = std::clamp(low - gLow * (high - low) / (gHigh - gLow), low, high);
    }
    return {t, false};
}

std::vector<ContourLine> ContourTracer::trace(double level) const {
    std::vector<ContourLine> lines;
    const int nx = grid_.columns, ny = grid_.rows;
    if (nx < 2 || ny < 2 || bucketCount_ == 0 || !std::isfinite(level))
        return lines;
    if (grid_.angular)
        level = wrapDegrees(level);
    if (!grid_.angular && (level < bucketOrigin_ || level > bucketOrigin_ + bucketCount_ * bucketWidth_))
        return lines;

    // Side numbering: horizontal side (i, j) joins samples (i, j) and (i + 1, j) and is
    // number j * (nx - 1) + i; vertical side (i, j) joins (i, j) and (i, j + 1) and is
    // number horizontalSides + j * nx + i.
    const int horizontalSides = (nx - 1) * ny;
    struct Node {
        Point point;
        SideCrossing side;
        int link[2] = {-1, -1};
        bool visited = false;
    };
    std::vector<Node> nodes;
    std::unordered_map<int, int> nodeOfSide;
    auto nodeAt = [&](int side) {
        const auto found = nodeOfSide.find(side);
        if (found != nodeOfSide.end())
            return found->second;
        int from = 0, to = 0;
        if (side < horizontalSides) {
            from = (side / (nx - 1)) * nx + side % (nx - 1);
            to = from + 1;
        } else {
            from = side - horizontalSides;
            to = from + nx;
        }
        double fraction = 0;
        crossing(from, to, level, &fraction);
        nodes.push_back({crossingPoint(from, to, level, fraction), {from, to, fraction}});
        nodeOfSide.emplace(side, int(nodes.size()) - 1);
        return int(nodes.size()) - 1;
    };
    // Each crossed side touches at most two segments, one in each cell beside it.
    auto link = [&](int sideA, int sideB) {
        const int a = nodeAt(sideA), b = nodeAt(sideB);
        Node& na = nodes[size_t(a)];
        (na.link[0] < 0 ? na.link[0] : na.link[1]) = b;
        Node& nb = nodes[size_t(b)];
        (nb.link[0] < 0 ? nb.link[0] : nb.link[1]) = a;
    };

    const int bucket = bucketOf(level);
    for (int n = bucketStart_[size_t(bucket)]; n < bucketStart_[size_t(bucket) + 1]; ++n) {
        const int cell = cells_[size_t(n)];
        const int i = cell % (nx - 1), j = cell / (nx - 1);
        const int c0 = j * nx + i;  // corners clockwise from the top left
        const std::array<int, 4> corner = {c0, c0 + 1, c0 + nx + 1, c0 + nx};
        // Side k runs from corner k to corner k + 1; each side is judged in the direction of
        // its numbering, the same from both of its cells.
        const std::array<int, 4> side = {j * (nx - 1) + i, horizontalSides + j * nx + i + 1, (j + 1) * (nx - 1) + i,
                                         horizontalSides + j * nx + i};
        const std::array<std::array<int, 2>, 4> ends = {
            {{corner[0], corner[1]}, {corner[1], corner[2]}, {corner[3], corner[2]}, {corner[0], corner[3]}}};
        std::array<int, 4> crossed{};
        int count = 0;
        for (int k = 0; k < 4; ++k) {
            double fraction = 0;
            if (crossing(ends[size_t(k)][0], ends[size_t(k)][1], level, &fraction))
                crossed[size_t(count++)] = k;
        }
        if (count == 2) {
            link(side[size_t(crossed[0])], side[size_t(crossed[1])]);
        } else if (count == 4) {
            // A saddle: two lines pass. The corners on the other side of the level from
            // the cell's centre are cut off, each by a segment across its two sides.
            double centre = 0;
            for (const int c : corner)
                centre += grid_.difference(level, grid_.values[size_t(c)]);
            const bool centreAbove = centre >= 0;
            const bool firstAbove = grid_.difference(level, grid_.values[size_t(corner[0])]) >= 0;
            const int cut = centreAbove == firstAbove ? 1 : 0;
            for (const int k : {cut, cut + 2})
                link(side[size_t((k + 3) % 4)], side[size_t(k)]);
        }
        // One or three crossings: the quantity turns a full circle round this cell, which
        // holds a magnetic pole. The lines end at its sides.
    }

    auto follow = [&](int start) {
        ContourLine line;
        line.level = level;
        int previous = -1, current = start;
        while (current >= 0 && !nodes[size_t(current)].visited) {
            Node& node = nodes[size_t(current)];
            node.visited = true;
            line.points.push_back(node.point);
            line.sides.push_back(node.side);
            const int following = node.link[0] != previous ? node.link[0] : node.link[1];
            previous = current;
            current = following;
        }
        line.closed = current == start && line.points.size() > 2;
        if (line.closed) {
            line.points.push_back(line.points.front());
            line.sides.push_back(line.sides.front());
        }
        if (line.points.size() >= 2)
            lines.push_back(std::move(line));
    };
    // Open lines first, each from one of its ends, then the loops. Nodes are numbered in the
    // order the cells met them, so the lines come out the same on every run.
    for (int n = 0; n < int(nodes.size()); ++n) {
        if (!nodes[size_t(n)].visited && nodes[size_t(n)].link[0] >= 0 && nodes[size_t(n)].link[1] < 0)
            follow(n);
    }
    for (int n = 0; n < int(nodes.size()); ++n) {
        if (!nodes[size_t(n)].visited && nodes[size_t(n)].link[0] >= 0)
            follow(n);
    }
    return lines;
}

std::vector<Point> windingCells(const ScalarGrid& grid, int threads) {
    // The cells that turn, a row at a time, gathered in the grid's order.
    std::vector<std::vector<Point>> turningInRow(size_t(std::max(grid.rows - 1, 0)));
    parallelFor(grid.rows - 1, threads, [&](int, int j) {
        for (int i = 0; i + 1 < grid.columns; ++i) {
            const float corner[4] = {grid.at(i, j), grid.at(i + 1, j), grid.at(i + 1, j + 1), grid.at(i, j + 1)};
            double turn = 0;
            for (int k = 0; k < 4; ++k)
                turn += wrapDegrees(double(corner[(k + 1) % 4]) - corner[k]);
            if (std::abs(turn) >= kHalfTurn_deg)
                turningInRow[size_t(j)].push_back(grid.position(i + 0.5, j + 0.5));
        }
    });
    // Neighbouring cells can both show the turn when the pole lies on their common side.
    const double samePole_px = 2 * grid.step;
    std::vector<Point> poles;
    for (const std::vector<Point>& row : turningInRow) {
        for (const Point& centre : row) {
            const bool known = std::any_of(poles.begin(), poles.end(), [&](const Point& p) {
                return std::hypot(p.x - centre.x, p.y - centre.y) < samePole_px;
            });
            if (!known)
                poles.push_back(centre);
        }
    }
    return poles;
}

void orientLowOnLeft(const ScalarGrid& grid, ContourLine& line) {
    // Each segment runs through one cell and parts its low corners from its high ones: the low
    // end of the side a segment starts on tells the low side. A segment of no length tells
    // nothing, the next one does.
    for (size_t k = 0; k + 1 < line.points.size(); ++k) {
        const SideCrossing& side = line.sides[k];
        const double change = grid.difference(grid.values[size_t(side.from)], grid.values[size_t(side.to)]);
        const int low = change > 0 ? side.from : side.to;
        const Point l = grid.position(low % grid.columns, low / grid.columns);
        const Point p = line.points[k], q = line.points[k + 1];
        const double cross = (q.x - p.x) * (l.y - p.y) - (q.y - p.y) * (l.x - p.x);
        if (cross == 0)
            continue;
        if (cross < 0) {
            std::reverse(line.points.begin(), line.points.end());
            std::reverse(line.sides.begin(), line.sides.end());
        }
        return;
    }
}

}  // namespace contours
