/*
 * Fits a normalized contour to the respacing along x in two steps that must keep their order:
 * normalizedForMethodOne refuses what cannot be taken, then withinTheChord pulls slight overshoots
 * back without reporting any others.
 */
#include "respacing/normalization.h"

#include "core/number_format.h"
#include "respacing/request.h"

#include <string>

Result<geometry::NormalizedContour> normalized(const std::vector<Point>& points) {
    return geometry::normalizeContour(points);
}

Status normalizedForMethodOne(const std::vector<Point>& input,
                              const std::vector<Point>& normalized) {
    constexpr std::size_t fitted = limits::kMaxFitPoints;
    // Only a count pushed over the limit by normalizing is refused here: 250 points grown to 251
    // fail, while an input of 251 passes this test.
    if (normalized.size() > fitted && input.size() <= fitted) {
        return Status::failure(
            "Normalizing adds the leading edge found on the curve as a point, which makes " +
            std::to_string(normalized.size()) + " points, and the respacing along x takes 2 to " +
            std::to_string(fitted));
    }
    for (std::size_t i = 0; i < normalized.size(); ++i) {
        const bool end = i == 0 || i + 1 == normalized.size();
        if (normalized[i].x > (end ? 1.0 + kTrailingEdgeOvershoot : 1.0)) {
            return Status::failure(
                "Point " + std::to_string(i + 1) +
                " of the normalized contour lies at x = " + formatGeneral(normalized[i].x) +
                ": the trailing edge is not square to the chord from the leading edge to its "
                "middle, so the respacing along x cannot take it");
        }
    }
    return Status::success();
}

std::vector<Point> withinTheChord(std::vector<Point> points) {
    for (Point* p : {&points.front(), &points.back()}) {
        // An end at x = 1.0015 moves to 1, one at 1.003 stays. The list must not be empty.
        if (p->x > 1.0 && p->x <= 1.0 + kTrailingEdgeOvershoot) {
            p->x = 1.0;
        }
    }
    return points;
}
