#include "respacing/respace.h"

#include "respacing/along_contour/contour_run.h"
#include "respacing/along_x/respacing_run.h"
#include "respacing/normalization.h"

#include <utility>

namespace {

// Method 1 on the normalized contour.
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
    return respaceAlongX(worked, count);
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

// The respacing the request asks for; a refusal names no remedy yet.
Result<Respacing> respaceAsAsked(const Airfoil& input, const Request& request) {
    const std::vector<Point> points = pointsInChordUnits(input.points);
    if (request.method == Method::AlongX) {
        return request.normalize ? normalizedAlongX(input, points, request.count)
                                 : respaceAlongX({input.title, points, input.lines}, request.count);
    }
    return request.normalize ? normalizedAlongContour(input, points, request.count)
                             : respaceAlongContour({input.title, points, input.lines}, std::nullopt,
                                                   request.count);
}

// Whether the choice of method and normalization takes input with the count asked for.
bool takes(const Airfoil& input, double count, Method method, bool normalize) {
    const Request other{count, method, normalize};
    return fits(other) && respaceAsAsked(input, other).ok();
}

// What else respaces input that request refused, found by trying the other choices in turn:
// the other method, then the normalization, then both together.
Remedy remedyOf(const Airfoil& input, const Request& request) {
    const bool alongX = request.method == Method::AlongX;
    const Method other = alongX ? Method::AlongContour : Method::AlongX;
    const bool otherMethod = takes(input, request.count, other, request.normalize);
    const bool normalizing =
        !request.normalize && takes(input, request.count, request.method, true);
    if (otherMethod && normalizing) {
        return alongX ? Remedy::NormalizeOrAlongContour : Remedy::NormalizeOrAlongX;
    }
    if (otherMethod) {
        return alongX ? Remedy::AlongContour : Remedy::AlongX;
    }
    if (normalizing) {
        return Remedy::Normalize;
    }
    if (!request.normalize && takes(input, request.count, other, true)) {
        return alongX ? Remedy::NormalizedAlongContour : Remedy::NormalizedAlongX;
    }
    return Remedy::None;
}

} // namespace

Result<Respacing> respace(const Airfoil& input, const Request& request) {
    assertFits(request);
    Result<Respacing> respacing = respaceAsAsked(input, request);
    if (respacing) {
        return respacing;
    }
    // Only a refusal pays for the other tries.
    return Result<Respacing>::failure(respacing.reason(), remedyOf(input, request));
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
