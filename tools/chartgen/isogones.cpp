#include "isogones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kHalfTurn = 180.0;
constexpr double kTurn = 360.0;
constexpr float kNoCrossing = std::numeric_limits<float>::quiet_NaN();

}  // namespace

double wrapDegrees(double d) {
    if (std::abs(d) > 2 * kTurn)
        d = std::fmod(d, kTurn);
    while (d > kHalfTurn)
        d -= kTurn;
    while (d <= -kHalfTurn)
        d += kTurn;
    return d;
}

double DeclinationGrid::interpolated(QPointF p) const {
    const double u = std::clamp((p.x() - x0) / step, 0.0, double(columns - 1));
    const double v = std::clamp((p.y() - y0) / step, 0.0, double(rows - 1));
    const int i = std::min(int(u), columns - 2);
    const int j = std::min(int(v), rows - 2);
    const double fu = u - i, fv = v - j;
    const double base = at(i, j);
    const double right = base + wrapDegrees(at(i + 1, j) - base);
    const double down = base + wrapDegrees(at(i, j + 1) - base);
    const double diagonal = base + wrapDegrees(at(i + 1, j + 1) - base);
    const double value = (base * (1 - fu) + right * fu) * (1 - fv) + (down * (1 - fu) + diagonal * fu) * fv;
    return wrapDegrees(value);
}

double DeclinationGrid::gradient(QPointF p) const {
    const double h = step;
    const double dx = wrapDegrees(interpolated(p + QPointF(h, 0)) - interpolated(p - QPointF(h, 0)));
    const double dy = wrapDegrees(interpolated(p + QPointF(0, h)) - interpolated(p - QPointF(0, h)));
    return std::hypot(dx, dy) / (2 * h);
}

DeclinationGrid sampleDeclination(double xFrom, double yFrom, double xTo, double yTo, double step,
                                  const std::function<QPointF(QPointF)>& placeOf,
                                  const std::function<float(double, double)>& declinationAt) {
    DeclinationGrid grid;
    grid.x0 = xFrom;
    grid.y0 = yFrom;
    grid.step = step;
    grid.columns = int(std::ceil((xTo - xFrom) / step)) + 1;
    grid.rows = int(std::ceil((yTo - yFrom) / step)) + 1;
    grid.values.resize(size_t(grid.columns) * grid.rows);
    // Row by row: the model keeps what it computed for the previous latitude.
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const QPointF place = placeOf(grid.position(column, row));
            grid.values[size_t(row) * grid.columns + column] = declinationAt(place.y(), place.x());
        }
    }
    return grid;
}

IsogoneTracer::IsogoneTracer(const DeclinationGrid& grid) : grid_(grid) {
    const int nx = grid.columns, ny = grid.rows;
    // Edge numbering: horizontal edge (i, j) joins samples (i, j) and (i + 1, j) and is
    // number j * (nx - 1) + i; vertical edge (i, j) joins (i, j) and (i, j + 1) and is
    // number horizontalEdges + j * nx + i.
    horizontalEdges_ = (nx - 1) * ny;
    edges_ = horizontalEdges_ + nx * (ny - 1);
    start_.resize(size_t(edges_));
    change_.resize(size_t(edges_));
    int edge = 0;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i, ++edge) {
            start_[size_t(edge)] = grid.at(i, j);
            change_[size_t(edge)] = float(wrapDegrees(double(grid.at(i + 1, j)) - grid.at(i, j)));
        }
    }
    for (int j = 0; j + 1 < ny; ++j) {
        for (int i = 0; i < nx; ++i, ++edge) {
            start_[size_t(edge)] = grid.at(i, j);
            change_[size_t(edge)] = float(wrapDegrees(double(grid.at(i, j + 1)) - grid.at(i, j)));
        }
    }
    fraction_.resize(size_t(edges_));
    links_.resize(size_t(edges_) * 2);
    visited_.resize(size_t(edges_));
}

QList<Isogone> IsogoneTracer::trace(int level) {
    const int nx = grid_.columns, ny = grid_.rows;
    const int horizontalEdges = horizontalEdges_;
    auto horizontal = [&](int i, int j) { return j * (nx - 1) + i; };
    auto vertical = [&](int i, int j) { return horizontalEdges + j * nx + i; };

    // Where the level crosses each edge. It counts when it lies in the half-open
    // interval (low, high] between the edge's samples, so a sample exactly on the level
    // belongs to one side only and every edge is judged alike from both of its cells.
    for (int edge = 0; edge < edges_; ++edge) {
        const double d = change_[size_t(edge)];
        const double u = wrapDegrees(level - double(start_[size_t(edge)]));
        const bool crossed = (d > 0 && u > 0 && u <= d) || (d < 0 && u <= 0 && u > d);
        fraction_[size_t(edge)] = crossed ? float(u / d) : kNoCrossing;
    }
    std::fill(links_.begin(), links_.end(), -1);
    std::fill(visited_.begin(), visited_.end(), 0);

    auto pointOf = [&](int edge) {
        const double t = fraction_[size_t(edge)];
        if (edge < horizontalEdges)
            return grid_.position(edge % (nx - 1) + t, edge / (nx - 1));
        const int e = edge - horizontalEdges;
        return grid_.position(e % nx, e / nx + t);
    };
    // Each crossed edge touches at most two segments, one in each cell beside it.
    auto link = [&](int a, int b) {
        int* ofA = &links_[size_t(a) * 2];
        (ofA[0] < 0 ? ofA[0] : ofA[1]) = b;
        int* ofB = &links_[size_t(b) * 2];
        (ofB[0] < 0 ? ofB[0] : ofB[1]) = a;
    };

    for (int j = 0; j + 1 < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            // Corners clockwise from the top left; side k runs from corner k to corner k + 1.
            const std::array<int, 4> side = {horizontal(i, j), vertical(i + 1, j), horizontal(i, j + 1),
                                             vertical(i, j)};
            std::array<int, 4> crossed{};
            int count = 0;
            for (int k = 0; k < 4; ++k) {
                if (!std::isnan(fraction_[size_t(side[size_t(k)])]))
                    crossed[size_t(count++)] = k;
            }
            if (count == 2) {
                link(side[size_t(crossed[0])], side[size_t(crossed[1])]);
            } else if (count == 4) {
                // A saddle: two lines pass. The corners on the other side of the level from
                // the cell's centre are cut off, each by a segment across its two sides.
                const std::array<float, 4> corner = {grid_.at(i, j), grid_.at(i + 1, j), grid_.at(i + 1, j + 1),
                                                     grid_.at(i, j + 1)};
                double centre = 0;
                for (float value : corner)
                    centre += wrapDegrees(value - double(level));
                const bool centreAbove = centre >= 0;
                const bool firstAbove = wrapDegrees(corner[0] - double(level)) >= 0;
                const int cut = centreAbove == firstAbove ? 1 : 0;
                for (int k : {cut, cut + 2})
                    link(side[size_t((k + 3) % 4)], side[size_t(k)]);
            }
            // One or three crossings: the declination turns a full circle round this cell,
            // which holds a magnetic pole. The lines end at its sides.
        }
    }

    QList<Isogone> lines;
    auto follow = [&](int start) {
        Isogone line;
        line.level = level;
        int previous = -1, current = start;
        while (current >= 0 && !visited_[size_t(current)]) {
            visited_[size_t(current)] = 1;
            line.points.append(pointOf(current));
            const int* next = &links_[size_t(current) * 2];
            const int following = next[0] != previous ? next[0] : next[1];
            previous = current;
            current = following;
        }
        line.closed = current == start && line.points.size() > 2;
        if (line.closed)
            line.points.append(line.points.first());
        if (line.points.size() >= 2)
            lines.append(line);
    };
    // Open lines first, each from one of its ends, then the loops.
    for (int edge = 0; edge < edges_; ++edge) {
        const int* next = &links_[size_t(edge) * 2];
        if (!visited_[size_t(edge)] && next[0] >= 0 && next[1] < 0)
            follow(edge);
    }
    for (int edge = 0; edge < edges_; ++edge) {
        if (!visited_[size_t(edge)] && links_[size_t(edge) * 2] >= 0)
            follow(edge);
    }
    return lines;
}

QList<QPointF> magneticPoles(const DeclinationGrid& grid) {
    // Neighbouring cells can both show the turn when the pole lies on their common side.
    constexpr double kSamePole_px = 2.0;
    QList<QPointF> poles;
    for (int j = 0; j + 1 < grid.rows; ++j) {
        for (int i = 0; i + 1 < grid.columns; ++i) {
            const float corner[4] = {grid.at(i, j), grid.at(i + 1, j), grid.at(i + 1, j + 1), grid.at(i, j + 1)};
            double turn = 0;
            for (int k = 0; k < 4; ++k)
                turn += wrapDegrees(double(corner[(k + 1) % 4]) - corner[k]);
            if (std::abs(turn) < kHalfTurn)
                continue;
            const QPointF centre = grid.position(i + 0.5, j + 0.5);
            const bool known = std::any_of(poles.begin(), poles.end(), [&](const QPointF& p) {
                return std::hypot(p.x() - centre.x(), p.y() - centre.y()) < kSamePole_px;
            });
            if (!known)
                poles.append(centre);
        }
    }
    return poles;
}
