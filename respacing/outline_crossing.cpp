/*
 * Finds where an outline crosses itself by sorting its segments by their lowest x and comparing
 * each one only with those that start within its x range. Cheap index and y-range tests come
 * before the exact side test.
 */
#include "respacing/outline_crossing.h"

#include <algorithm>
#include <numeric>

namespace {

double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool oppositeSides(double a, double b) {
    return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0);
}

// For (0, 0)-(2, 2) and (0, 2)-(2, 0) the products are 4 and -4, then -4 and 4: a crossing. An end
// lying on the other line gives 0, which counts as neither side.
bool segmentsCross(Point a, Point b, Point c, Point d) {
    return oppositeSides(cross(a, b, c), cross(a, b, d)) &&
           oppositeSides(cross(c, d, a), cross(c, d, b));
}

} // namespace

std::optional<OutlineCrossing> firstCrossing(const std::vector<Point>& points) {
    if (points.size() < 4) {
        return std::nullopt;
    }
    const std::size_t segments = points.size() - 1;
    std::vector<std::size_t> order(segments);
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto lowX = [&](std::size_t s) { return std::min(points[s].x, points[s + 1].x); };
    const auto highX = [&](std::size_t s) { return std::max(points[s].x, points[s + 1].x); };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return lowX(a) < lowX(b); });

    std::optional<OutlineCrossing> found;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t a = order[i];
        const double reach = highX(a);
        const double lowY = std::min(points[a].y, points[a + 1].y);
        const double highY = std::max(points[a].y, points[a + 1].y);
        // Sorted by lowX, the first segment starting beyond reach ends the scan, as the later ones
        // start no nearer.
        for (std::size_t j = i + 1; j < segments && lowX(order[j]) <= reach; ++j) {
            const std::size_t b = order[j];
            const std::size_t first = std::min(a, b);
            const std::size_t second = std::max(a, b);
            if (second - first < 2 || std::max(points[b].y, points[b + 1].y) < lowY ||
                std::min(points[b].y, points[b + 1].y) > highY) {
                continue;
            }
            // The sweep meets pairs in order of x, not along the outline, so it cannot stop at the
            // first hit.
            if (segmentsCross(points[a], points[a + 1], points[b], points[b + 1]) &&
                (!found || first < found->first ||
                 (first == found->first && second < found->second))) {
                found = OutlineCrossing{first, second};
            }
        }
    }
    return found;
}
