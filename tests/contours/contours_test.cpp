// The contours unit: the tracer on fields whose lines are known, the grids it refuses, the
// lines turned with their low side on the left, the regions below a level and the parallel
// loop that spreads the work.
#include "contours/angles.h"
#include "contours/contourtracer.h"
#include "contours/parallel.h"
#include "contours/regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace contours;

namespace {

constexpr double kPi = 3.14159265358979323846;

ScalarGrid gridOf(int columns, int rows, bool angular, const std::function<double(Point)>& value) {
    ScalarGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.angular = angular;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            grid.values.push_back(float(value(grid.position(i, j))));
    return grid;
}

}  // namespace

TEST(WrapDegrees, BringsEveryAngleIntoOneTurn) {
    const struct {
        double angle, wrapped;
    } cases[] = {{0, 0}, {180, 180}, {-180, 180}, {181, -179}, {-181, 179}, {540, 180}, {725, 5}, {-725, -5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(wrapDegrees(c.angle), c.wrapped) << c.angle;
    const double far = wrapDegrees(1e30);  // many turns away: no endless loop, still one turn
    EXPECT_GT(far, -180.0);
    EXPECT_LE(far, 180.0);
}

// Circles round a centre: every level gives one closed line, on its circle. Linear
// interpolation along a side of 1 unit cuts a circle of radius r by at most h^2 / (8 r): 0.042
// for the smallest, r = 3; on the field itself the crossings are placed within 0.005.
TEST(ContourTracer, FollowsKnownLines) {
    const Point centre{20.3, 18.6};
    auto radius = [&](Point p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
    const ScalarGrid grid = gridOf(41, 37, false, radius);
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "on the field" : "samples only");
        const double tolerance = exact ? 0.006 : 0.045;
        const ContourTracer tracer(grid, 1.0, exact ? std::function<double(Point)>(radius) : nullptr);
        for (const double level : {3.0, 7.5, 10.0, 15.25}) {
            const std::vector<ContourLine> lines = tracer.trace(level);
            ASSERT_EQ(lines.size(), 1u) << level;
            EXPECT_TRUE(lines[0].closed);
            EXPECT_EQ(lines[0].points.front(), lines[0].points.back());
            EXPECT_EQ(lines[0].sides.size(), lines[0].points.size());
            EXPECT_GT(double(lines[0].points.size()), 4 * level);
            for (const Point& p : lines[0].points)
                EXPECT_LT(std::abs(radius(p) - level), tolerance) << level;
        }
        // A level beyond every sample gives nothing, one cut by the grid's edge an open line.
        EXPECT_TRUE(tracer.trace(40.0).empty());
        const std::vector<ContourLine> cut = tracer.trace(18.0);  // crosses the bottom edge alone
        ASSERT_EQ(cut.size(), 1u);
        EXPECT_FALSE(cut[0].closed);
    }
}

// An angle round a point: the lines of every level run straight out of the cell that holds
// the point, and the jump from +180 to -180 is no line at all.
TEST(ContourTracer, EndsLinesAtAPole) {
    const Point pole{12.4, 9.7};
    auto angle = [&](Point p) { return std::atan2(p.y - pole.y, p.x - pole.x) * 180 / kPi; };
    const ScalarGrid grid = gridOf(30, 25, true, angle);
    const std::vector<Point> poles = windingCells(grid);
    ASSERT_EQ(poles.size(), 1u);
    EXPECT_EQ(poles[0], (Point{12.5, 9.5}));
    EXPECT_EQ(windingCells(grid, 4), poles);

    const ContourTracer tracer(grid, 10.0, angle);
    for (const double level : {-170.0, -90.0, 0.0, 45.0, 180.0}) {
        const std::vector<ContourLine> lines = tracer.trace(level);
        ASSERT_EQ(lines.size(), 1u) << level;
        EXPECT_FALSE(lines[0].closed);
        // Off the true ray by the angle's error times the distance from the pole: within the
        // tolerance the tracer places crossings to (0.005 along a side of 1).
        for (const Point& p : lines[0].points) {
            const double off =
                std::abs(wrapDegrees(angle(p) - level)) * kPi / 180 * std::hypot(p.x - pole.x, p.y - pole.y);
            EXPECT_LT(off, 0.006) << "level " << level << " at (" << p.x << ", " << p.y << ")";
        }
        // It starts next to the pole and runs out to the grid's edge.
        const Point near = lines[0].points.front(), far = lines[0].points.back();
        EXPECT_TRUE(std::hypot(near.x - pole.x, near.y - pole.y) < 1.5 ||
                    std::hypot(far.x - pole.x, far.y - pole.y) < 1.5);
    }
}

// A grid with a value that is no number, an angle of many turns, a range of too many buckets,
// or no bucket width traces nothing; the same grid with that sample in line with the others
// has its line.
TEST(ContourTracer, TracesNothingOnUnusableGrids) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        bool angular;
        float value;  // put at one sample of a smooth field
        double bucketWidth;
    } cases[] = {
        {"NaN, angular", true, nan, 10.0},
        {"NaN, scalar", false, nan, 1000.0},
        {"infinity, angular", true, inf, 10.0},
        {"infinity, scalar", false, -inf, 1000.0},
        {"angle of 1e30 degrees", true, 1e30f, 10.0},
        {"range of 1e30 buckets", false, 1e33f, 1000.0},
        {"no bucket width", false, 100.0f, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScalarGrid grid =
            gridOf(20, 15, c.angular, [&](Point p) { return c.angular ? 7 * p.x - 60 : 1000 * (p.x + p.y); });
        const std::size_t sample = std::size_t(7 * grid.columns + 9);
        const float smooth = grid.values[sample];
        grid.values[sample] = c.value;
        const double level = c.angular ? 10.0 : 12000.0;
        EXPECT_TRUE(ContourTracer(grid, c.bucketWidth).trace(level).empty());
        EXPECT_TRUE(ContourTracer(grid, c.bucketWidth).trace(std::numeric_limits<double>::quiet_NaN()).empty());
        grid.values[sample] = smooth;
        if (c.bucketWidth > 0) {
            EXPECT_FALSE(ContourTracer(grid, c.bucketWidth).trace(level).empty());
        }
    }
}

// The lines come out the same whatever number of threads built the tracer's index.
TEST(ContourTracer, SameLinesOnAnyNumberOfThreads) {
    auto wave = [](Point p) { return 40 * std::sin(p.x / 5) * std::cos(p.y / 7); };
    const ScalarGrid grid = gridOf(60, 45, false, wave);
    const ContourTracer one(grid, 5.0, nullptr, 1), many(grid, 5.0, nullptr, 4);
    for (const double level : {-30.0, -5.0, 0.5, 20.0}) {
        const std::vector<ContourLine> a = one.trace(level), b = many.trace(level);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k)
            EXPECT_EQ(a[k].points, b[k].points);
    }
}

// Walked from first to last point, the lower values lie on the left (x right, y up): checked
// against the field beside each segment's middle, on a slope, a saddle and round a hill.
TEST(OrientLowOnLeft, PutsTheLowSideLeftOfEveryLine) {
    const struct {
        const char* name;
        std::function<double(Point)> value;
        double level;
    } cases[] = {
        {"slope", [](Point p) { return p.x + 0.3 * p.y; }, 10.2},
        {"saddle", [](Point p) { return (p.x - 10.2) * (p.y - 8.1); }, 3.0},
        {"hill", [](Point p) { return -std::hypot(p.x - 10.2, p.y - 8.1); }, -5.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScalarGrid grid = gridOf(21, 17, false, c.value);
        std::vector<ContourLine> lines = ContourTracer(grid, 1.0).trace(c.level);
        ASSERT_FALSE(lines.empty());
        for (ContourLine& line : lines) {
            orientLowOnLeft(grid, line);
            for (std::size_t k = 0; k + 1 < line.points.size(); ++k) {
                const Point p = line.points[k], q = line.points[k + 1];
                const double length = std::hypot(q.x - p.x, q.y - p.y);
                if (length < 1e-3)
                    continue;
                // A tenth of a cell to the left of the segment's middle.
                const Point left{(p.x + q.x) / 2 - 0.1 * (q.y - p.y) / length,
                                 (p.y + q.y) / 2 + 0.1 * (q.x - p.x) / length};
                EXPECT_LT(c.value(left), c.level) << "segment " << k;
            }
        }
    }
}

// A line across the frame closes along it counterclockwise into the region on its low side;
// a clockwise ring inside that region is its hole, one outside every region is left out.
TEST(Regions, CloseAlongTheFrameAndHoldTheirHoles) {
    const Frame frame{0, 0, 20, 16};
    // A line running south down the middle, low on its left: the east half is below.
    std::vector<Polyline> rings = ringsBelow({{{10, 16}, {10, 8}, {10, 0}}}, frame);
    ASSERT_EQ(rings.size(), 1u);
    std::vector<Polygon> polygons = polygonsOf(rings, frame);
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(polygons[0].size(), 1u);
    EXPECT_EQ(polygons[0][0], (Polyline{{10, 16}, {10, 8}, {10, 0}, {20, 0}, {20, 16}, {10, 16}}));

    // Closed lines are rings as they are: clockwise, one in the east half, one in the west.
    const Polyline east = {{13, 5}, {13, 7}, {15, 7}, {15, 5}, {13, 5}};
    const Polyline west = {{3, 5}, {3, 7}, {5, 7}, {5, 5}, {3, 5}};
    rings = ringsBelow({{{10, 16}, {10, 8}, {10, 0}}, east, west}, frame);
    ASSERT_EQ(rings.size(), 3u);
    polygons = polygonsOf(rings, frame);
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(polygons[0].size(), 2u);
    EXPECT_EQ(polygons[0][1], east);

    // A line that ends inside the frame (cut short at a pole) closes nothing.
    EXPECT_TRUE(ringsBelow({{{10, 16}, {10, 8}}}, frame).empty());
}

// Every index once; handed out in increasing order, so each worker meets its indexes in
// increasing order.
TEST(ParallelFor, CallsEveryIndexOnceInIncreasingOrder) {
    for (const int threads : {1, 3, 0}) {
        std::vector<int> calls(1000, 0);
        std::vector<std::vector<int>> taken(std::size_t(workerCount(threads)));
        parallelFor(1000, threads, [&](int worker, int index) {
            ASSERT_GE(worker, 0);
            ASSERT_LT(worker, workerCount(threads));
            taken[std::size_t(worker)].push_back(index);  // each worker its own list
            ++calls[std::size_t(index)];                  // each index by one worker
        });
        for (int index = 0; index < 1000; ++index)
            EXPECT_EQ(calls[std::size_t(index)], 1) << index;
        for (const std::vector<int>& indexes : taken)
            EXPECT_TRUE(std::is_sorted(indexes.begin(), indexes.end()));
    }
    parallelFor(0, 4, [](int, int) { FAIL() << "no index to call"; });
    EXPECT_EQ(workerCount(5), 5);
    EXPECT_GE(workerCount(0), 1);
}

// An exception thrown by one piece of work reaches the caller, on the caller's thread, after
// every piece under way has ended: none leaves a helper thread (which would end the process).
TEST(ParallelFor, HandsAnExceptionToTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    for (const int failing : {0, 5, 99}) {
        std::atomic_int running{0}, calls{0};
        bool caught = false;
        try {
            parallelFor(100, 4, [&](int, int index) {
                ++running;
                ++calls;
                if (index == failing) {
                    --running;
                    throw std::runtime_error("piece " + std::to_string(index));
                }
                --running;
            });
        } catch (const std::runtime_error& error) {
            caught = true;
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(std::string(error.what()), "piece " + std::to_string(failing));
        }
        EXPECT_TRUE(caught);
        EXPECT_EQ(running.load(), 0);  // nothing still running once the exception is out
        EXPECT_TRUE(calls.load() >= 1 && calls.load() <= 100);
    }
    // And the loop is still of use.
    std::atomic_int sum{0};
    parallelFor(10, 4, [&](int, int index) { sum += index; });
    EXPECT_EQ(sum.load(), 45);
}
