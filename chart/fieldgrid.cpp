#include "chart/fieldgrid.h"

#include "model/geomag.h"
#include "chart/contours.h"
#include "contours/parallel.h"
#include "numbers/constants.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

using numbers::kDegreesPerRadian;
constexpr float kSeaLevel_km = 0.0f;

// Weights of the four-point Lagrange cubic through nodes -1, 0, 1, 2, at t (between 0 and 1
// inside the cell), and their derivatives in t.
void cubicWeights(double t, double w[4], double dw[4]) {
    const double tm1 = t - 1, tm2 = t - 2, tp1 = t + 1;
    w[0] = -t * tm1 * tm2 / 6;
    w[1] = tp1 * tm1 * tm2 / 2;
    w[2] = -tp1 * t * tm2 / 2;
    w[3] = tp1 * t * tm1 / 6;
    if (dw) {
        dw[0] = -(3 * t * t - 6 * t + 2) / 6;
        dw[1] = (3 * t * t - 4 * t - 1) / 2;
        dw[2] = -(3 * t * t - 2 * t - 2) / 2;
        dw[3] = (3 * t * t - 1) / 6;
    }
}

// The first of the four nodes round u (in samples) and u's offset from the second; the
// stencil stays inside the grid, so near its edges the offset leaves [0, 1). u is clamped
// before it becomes an integer: a position far off the grid, infinite or not a number
// (a Newton step gone wild) converts to no undefined integer.
void stencil(double u, int samples, int* first, double* t) {
    const double lowest = 1, highest = samples - 3;
    const int cell = u >= lowest ? (u <= highest ? int(std::floor(u)) : samples - 3) : 1;
    *first = cell - 1;
    *t = u - cell;
}

}  // namespace

bool sampleField(const MagneticModel& model, float year, const ChartGeometry& chart, double xFrom, double yFrom,
                 double xTo, double yTo, double step, int threads, const std::atomic_bool* cancel, FieldGrid* grid) {
    grid->x0 = xFrom;
    grid->y0 = yFrom;
    grid->step = step;
    grid->columns = int(std::ceil((xTo - xFrom) / step)) + 1;
    grid->rows = int(std::ceil((yTo - yFrom) / step)) + 1;
    const size_t samples = size_t(grid->columns) * size_t(grid->rows);
    grid->north_nT.assign(samples, 0.0f);
    grid->east_nT.assign(samples, 0.0f);
    grid->chart = chart;

    // One copy of the model per worker: a copy keeps caches of its own. Row by row, so that
    // each copy reuses what depends on the latitude alone along the row.
    std::vector<MagneticModel> models(size_t(contours::workerCount(threads)), model);
    std::atomic_bool stopped{false};
    auto drawable = [](float component) { return std::fabs(component) <= kMaxFieldComponent_nT; };  // NaN: false
    contours::parallelFor(grid->rows, threads, [&](int worker, int row) {
        if (stopped)
            return;
        if (cancel && *cancel) {
            stopped = true;
            return;
        }
        MagneticModel& own = models[size_t(worker)];
        const double y = grid->y0 + row * step;
        const size_t columns = size_t(grid->columns);
        std::vector<float> latitudes(columns), longitudes(columns);
        for (size_t column = 0; column < columns; ++column) {
            const QPointF place = chart.placeOf(QPointF(grid->x0 + double(column) * step, y));
            latitudes[column] = float(place.y());
            longitudes[column] = float(place.x());
        }
        // A row of a Mercator chart is one parallel: its Legendre functions once, and the
        // longitudes summed by recurrence (what keeps a model of high degree near the cost of
        // the standard one). A polar chart's row crosses the parallels: place by place.
        std::vector<MagneticField> fields(columns);
        const bool one_parallel =
            std::all_of(latitudes.begin(), latitudes.end(), [&](float latitude) { return latitude == latitudes[0]; });
        if (one_parallel) {
            own.rowField(kSeaLevel_km, latitudes[0], longitudes.data(), columns, year, fields.data());
        } else {
            for (size_t column = 0; column < columns; ++column)
                fields[column] = own.field(kSeaLevel_km, latitudes[column], longitudes[column], year);
        }
        for (int column = 0; column < grid->columns; ++column) {
            const MagneticField& field = fields[size_t(column)];
            if (!drawable(field.north_nT) || !drawable(field.east_nT)) {
                stopped = true;
                return;
            }
            const QPointF position(grid->x0 + column * step, y);
            const size_t k = size_t(row) * size_t(grid->columns) + size_t(column);
            if (chart.isPolar()) {
                // (X, Y) turned by the chart's turn: along the chart's up and right.
                const double turn = chart.northTurn_deg(position) / kDegreesPerRadian;
                const double c = std::cos(turn), s = std::sin(turn);
                grid->north_nT[k] = float(field.north_nT * c + field.east_nT * s);
                grid->east_nT[k] = float(-field.north_nT * s + field.east_nT * c);
            } else {
                grid->north_nT[k] = field.north_nT;
                grid->east_nT[k] = field.east_nT;
            }
        }
    });
    return !stopped;
}

double HorizontalField::declination() const {
    const double angle = std::atan2(east, north) * kDegreesPerRadian;
    return northTurn_deg == 0 ? angle : wrapDegrees(angle + northTurn_deg);
}

QPointF HorizontalField::declinationGradient() const {
    // d atan2(Y, X) = (X dY - Y dX) / (X^2 + Y^2)
    const double h2 = north * north + east * east;
    if (h2 <= 0)
        return northTurnGradient;
    return QPointF((north * dEast_dx - east * dNorth_dx) / h2, (north * dEast_dy - east * dNorth_dy) / h2) *
               kDegreesPerRadian +
           northTurnGradient;
}

double HorizontalField::intensity() const {
    return std::hypot(north, east);
}

QPointF HorizontalField::intensityGradient() const {
    const double h = intensity();
    if (h <= 0)
        return QPointF(0, 0);
    return QPointF((north * dNorth_dx + east * dEast_dx) / h, (north * dNorth_dy + east * dEast_dy) / h);
}

void FieldInterpolant::components(QPointF position, double* north, double* east) const {
    int i0 = 0, j0 = 0;
    double tx = 0, ty = 0;
    stencil((position.x() - grid_.x0) / grid_.step, grid_.columns, &i0, &tx);
    stencil((position.y() - grid_.y0) / grid_.step, grid_.rows, &j0, &ty);
    double wx[4], wy[4];
    cubicWeights(tx, wx, nullptr);
    cubicWeights(ty, wy, nullptr);
    double x = 0, y = 0;
    for (int b = 0; b < 4; ++b) {
        const size_t row = size_t(j0 + b) * size_t(grid_.columns) + size_t(i0);
        double rowX = 0, rowY = 0;
        for (int a = 0; a < 4; ++a) {
            rowX += wx[a] * grid_.north_nT[row + size_t(a)];
            rowY += wx[a] * grid_.east_nT[row + size_t(a)];
        }
        x += wy[b] * rowX;
        y += wy[b] * rowY;
    }
    *north = x;
    *east = y;
}

HorizontalField FieldInterpolant::at(QPointF position) const {
    int i0 = 0, j0 = 0;
    double tx = 0, ty = 0;
    stencil((position.x() - grid_.x0) / grid_.step, grid_.columns, &i0, &tx);
    stencil((position.y() - grid_.y0) / grid_.step, grid_.rows, &j0, &ty);
    double wx[4], dwx[4], wy[4], dwy[4];
    cubicWeights(tx, wx, dwx);
    cubicWeights(ty, wy, dwy);
    HorizontalField f;
    for (int b = 0; b < 4; ++b) {
        const size_t row = size_t(j0 + b) * size_t(grid_.columns) + size_t(i0);
        double rowX = 0, rowY = 0, rowX_dx = 0, rowY_dx = 0;
        for (int a = 0; a < 4; ++a) {
            const double x = grid_.north_nT[row + size_t(a)];
            const double y = grid_.east_nT[row + size_t(a)];
            rowX += wx[a] * x;
            rowY += wx[a] * y;
            rowX_dx += dwx[a] * x;
            rowY_dx += dwx[a] * y;
        }
        f.north += wy[b] * rowX;
        f.east += wy[b] * rowY;
        f.dNorth_dx += wy[b] * rowX_dx;
        f.dEast_dx += wy[b] * rowY_dx;
        f.dNorth_dy += dwy[b] * rowX;
        f.dEast_dy += dwy[b] * rowY;
    }
    // Derivatives in samples to derivatives in pixels.
    f.dNorth_dx /= grid_.step;
    f.dEast_dx /= grid_.step;
    f.dNorth_dy /= grid_.step;
    f.dEast_dy /= grid_.step;
    if (grid_.chart.isPolar()) {
        f.northTurn_deg = grid_.chart.northTurn_deg(position);
        f.northTurnGradient = grid_.chart.northTurnGradient(position);
    }
    return f;
}

double FieldInterpolant::declinationAt(QPointF position) const {
    double north = 0, east = 0;
    components(position, &north, &east);
    const double angle = std::atan2(east, north) * kDegreesPerRadian;
    return grid_.chart.isPolar() ? wrapDegrees(angle + grid_.chart.northTurn_deg(position)) : angle;
}

double FieldInterpolant::intensityAt(QPointF position) const {
    double north = 0, east = 0;
    components(position, &north, &east);
    return std::hypot(north, east);
}

void FieldInterpolant::row(double y, double x0, double step, int count, float* declination, float* intensity) const {
    int j0 = 0;
    double ty = 0;
    stencil((y - grid_.y0) / grid_.step, grid_.rows, &j0, &ty);
    double wy[4];
    cubicWeights(ty, wy, nullptr);
    // The components interpolated in y at every sample column of the row...
    std::vector<double> north(size_t(grid_.columns)), east(size_t(grid_.columns));
    for (int c = 0; c < grid_.columns; ++c) {
        double x = 0, e = 0;
        for (int b = 0; b < 4; ++b) {
            const size_t k = size_t(j0 + b) * size_t(grid_.columns) + size_t(c);
            x += wy[b] * grid_.north_nT[k];
            e += wy[b] * grid_.east_nT[k];
        }
        north[size_t(c)] = x;
        east[size_t(c)] = e;
    }
    // ...then in x at each position.
    for (int i = 0; i < count; ++i) {
        int i0 = 0;
        double tx = 0;
        stencil((x0 + i * step - grid_.x0) / grid_.step, grid_.columns, &i0, &tx);
        double wx[4];
        cubicWeights(tx, wx, nullptr);
        double x = 0, e = 0;
        for (int a = 0; a < 4; ++a) {
            x += wx[a] * north[size_t(i0 + a)];
            e += wx[a] * east[size_t(i0 + a)];
        }
        const double angle = std::atan2(e, x) * kDegreesPerRadian;
        declination[i] = float(
            grid_.chart.isPolar() ? wrapDegrees(angle + grid_.chart.northTurn_deg(QPointF(x0 + i * step, y))) : angle);
        intensity[i] = float(std::hypot(x, e));
    }
}

}  // namespace chart
