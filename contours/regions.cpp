/*
 * Turns contour lines into the polygons of the region below a level. ringsBelow keeps closed lines
 * as rings and joins each open line whose ends lie on the frame to the next line starting
 * counterclockwise along the frame, adding the corners passed between them. polygonsOf sorts rings
 * into exteriors and holes by the sign of their area, and gives each hole to the smallest exterior
 * holding one of its points off the frame. Both steps compare positions measured counterclockwise
 * along the frame.
 */
#include "contours/regions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace contours {

namespace {

double perimeterLength(const Frame& frame) {
    return 2 * (frame.xMax - frame.xMin) + 2 * (frame.yMax - frame.yMin);
}

// Where a point of the frame lies on its perimeter, walked counterclockwise from the
// bottom-left corner: the bottom edge, the right, the top and the left; negative for a point
// inside.
double perimeterPosition(const Point& p, const Frame& frame) {
    const double width = frame.xMax - frame.xMin, height = frame.yMax - frame.yMin;
    // The right edge is tested first, so a right-hand corner takes its right-edge position. On a
    // 10 by 10 frame from (0,0), (10,4) gives 14, (5,10) gives 25 and (0,4) gives 36.
    if (p.x >= frame.xMax)
        return width + (p.y - frame.yMin);
    if (p.x <= frame.xMin)
        return perimeterLength(frame) - (p.y - frame.yMin);
    if (p.y <= frame.yMin)
        return p.x - frame.xMin;
    if (p.y >= frame.yMax)
        return width + height + (frame.xMax - p.x);
    return -1;
}

// Shoelace sum over consecutive points of a closed ring, positive when counterclockwise: the
// square (0,0),(1,0),(1,1),(0,1),(0,0) sums to 2 and gives 1.
double signedArea(const Polyline& ring) {
    double twice = 0;
    for (std::size_t k = 0; k + 1 < ring.size(); ++k)
        twice += ring[k].x * ring[k + 1].y - ring[k + 1].x * ring[k].y;
    return twice / 2;
}

// Even-odd test: counts the edges that straddle p's height and cross the horizontal ray to the
// right of p, an odd count meaning inside. The ring must not be empty, since size() - 1 seeds the
// previous index.
bool insideRing(const Polyline& ring, const Point& p) {
    bool inside = false;
    for (std::size_t k = 0, m = ring.size() - 1; k < ring.size(); m = k++) {
        const Point& a = ring[k];
        const Point& b = ring[m];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace

std::vector<Polyline> ringsBelow(const std::vector<Polyline>& lines, const Frame& frame) {
    std::vector<Polyline> rings;
    std::vector<const Polyline*> open;
    for (const Polyline& line : lines) {
        if (line.front() == line.back())
            rings.push_back(line);
        else if (perimeterPosition(line.front(), frame) >= 0 && perimeterPosition(line.back(), frame) >= 0)
            open.push_back(&line);
    }
    const double width = frame.xMax - frame.xMin, height = frame.yMax - frame.yMin;
    const double perimeter = perimeterLength(frame);
    const std::array<std::pair<double, Point>, 4> corners = {{
        {0.0, {frame.xMin, frame.yMin}},
        {width, {frame.xMax, frame.yMin}},
        {width + height, {frame.xMax, frame.yMax}},
        {2 * width + height, {frame.xMin, frame.yMax}},
    }};
    // Distance walked counterclockwise from one frame position to another, in [0, perimeter): on a
    // perimeter of 40, from 36 to 4 is 8.
    auto ahead = [perimeter](double from, double to) {
        const double d = std::fmod(to - from, perimeter);
        return d < 0 ? d + perimeter : d;
    };
    std::vector<bool> used(open.size(), false);
    for (std::size_t first = 0; first < open.size(); ++first) {
        if (used[first])
            continue;
        Polyline ring;
        std::size_t current = first;
        // Follows the chain from first until the walk along the frame comes back to first's own
        // start; guard allows at most one step per open line plus one.
        for (std::size_t guard = 0; guard <= open.size(); ++guard) {
            used[current] = true;
            ring.insert(ring.end(), open[current]->begin(), open[current]->end());
            const double leaving = perimeterPosition(open[current]->back(), frame);
            // The next line to start along the frame, counterclockwise.
            std::size_t best = first;
            double bestDistance = perimeter + 1;
            for (std::size_t k = 0; k < open.size(); ++k) {
                // first stays a candidate although used, so the walk can always close, and a start
                // above the perimeter guarantees some line wins.
                if (used[k] && k != first)
                    continue;
                const double d = ahead(leaving, perimeterPosition(open[k]->front(), frame));
                if (d < bestDistance)
                    bestDistance = d, best = k;
            }
            std::vector<std::pair<double, Point>> passed;
            for (const auto& corner : corners) {
                const double d = ahead(leaving, corner.first);
                // Only corners strictly between the end left and the next start are added, in
                // walking order; a corner at distance 0 is the end point itself. Leaving at 15 for
                // a start at 25 on a 10 by 10 frame passes (10,10) at distance 5.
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
        // Closes the ring by repeating its first point.
        ring.push_back(ring.front());
        rings.push_back(std::move(ring));
    }
    return rings;
}

std::vector<Polygon> polygonsOf(const std::vector<Polyline>& rings, const Frame& frame) {
    std::vector<Polygon> polygons;
    std::vector<double> areas;
    std::vector<const Polyline*> holes;
    for (const Polyline& ring : rings) {
        // Three corners plus the repeated first point are the least that can enclose area.
        if (ring.size() < 4)
            continue;
        const double area = signedArea(ring);
        // Zero-area rings are dropped; areas runs parallel to polygons for the comparison below.
        if (area > 0) {
            polygons.push_back({ring});
            areas.push_back(area);
        } else if (area < 0) {
            holes.push_back(&ring);
        }
    }
    for (const Polyline* hole : holes) {
        // A point of the hole off the frame, where the rings it might lie in may run too.
        const auto probe =
            std::find_if(hole->begin(), hole->end(), [&](const Point& p) { return perimeterPosition(p, frame) < 0; });
        // A hole lying wholly on the frame has no probe and is dropped.
        if (probe == hole->end())
            continue;
        std::size_t best = polygons.size();
        for (std::size_t k = 0; k < polygons.size(); ++k) {
            // Of every exterior holding the probe, the smallest by area is taken; a hole that no
            // exterior holds is dropped.
            if (insideRing(polygons[k].front(), *probe) && (best == polygons.size() || areas[k] < areas[best]))
                best = k;
        }
        if (best < polygons.size())
            polygons[best].push_back(*hole);
    }
    return polygons;
}

}  // namespace contours
