#include "respacing/respace.h"

#include "respacing/along_contour/contour_run.h"
#include "respacing/along_x/respacing_run.h"
#include "respacing/normalization.h"

#include <utility>

namespace {

// Method 1 on the normalized contour. Once normalized, only the spacing along the contour is
// left to try for a contour whose shape method 1 refuses.
Result<Respacing> normalizedAlongX(const Airfoil& input, const std::vector<Point>& points,
                                   double count) {
    Result<geometry::NormalizedContour> contour = normalized(points);
    if (!contour) {
        return contour.failure();
    }
    if (Status suits = normalizedForMethodOne(points, contour->points); !suits) {
        return suits.failure();
    }
    // The normalized points are not the file's points: no message names their lines.
    const Airfoil worked{input.title, withinTheChord(contour->points), {}};
    Result<Respacing> respacing = respaceAlongX(worked, count);
    if (!respacing && respacing.remedy() == Remedy::NormalizeOrAlongContour) {
        return Result<Respacing>::failure(respacing.reason(), Remedy::AlongContour);
    }
    return respacing;
}

Result<Respacing> normalizedAlongContour(const Airfoil& input, const std::vector<Point>& points,
                                         double count) {
    Result<geometry::NormalizedContour> contour = normalized(points);
    if (!contour) {
        return contour.failure();
    }
    const Airfoil worked{input.title, std::move(contour->points), {}};
    return respaceAlongContour(worked, contour->leadingEdgeIndex, count);
}

} // namespace

Result<Respacing> respace(const Airfoil& input, const Request& request) {
    assertFits(request);
    const std::vector<Point> points = pointsInChordUnits(input.points);
    if (request.method == Method::AlongX) {
        return request.normalize ? normalizedAlongX(input, points, request.count)
                                 : respaceAlongX({input.title, points, input.lines}, request.count);
    }
    return request.normalize ? normalizedAlongContour(input, points, request.count)
                             : respaceAlongContour({input.title, points, input.lines}, std::nullopt,
                                                   request.count);
}

std::vector<Point> pointsInChordUnits(const std::vector<Point>& points) {
    if (points.empty() || points.front().x != 100.0) {
        return points;
    }
    std::vector<Point> scaled = points;
    for (Point& p : scaled) {
        p = {p.x / 100.0, p.y / 100.0};
    }
    return scaled;
}
