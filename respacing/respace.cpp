#include "respacing/respace.h"

#include "core/number_format.h"
#include "respacing/along_contour/contour_run.h"
#include "respacing/along_x/respacing_run.h"
#include "respacing/normalization.h"

#include <cmath>
#include <limits>
#include <string>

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
    Result<Respacing> respacing = respaceAlongX(input, worked, count);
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
    // No spacing of fewer than 2 points exists (a count of exactly 1 has method 1's own
    // message); a count of 0, a fraction below 2 or no number at all would leave an airfoil of
    // 0 or 1 points to save.
    if (!(request.count >= 2.0) && !(request.method == Method::AlongX && request.count == 1.0)) {
        return Result<Respacing>::failure("A count of " + formatGeneral(request.count) +
                                          " gives fewer than 2 new points; ask for 2 to " +
                                          std::to_string(limits::kMaxPoints) + " new points");
    }
    const std::vector<Point> points = pointsInChordUnits(input.points);
    if (request.method == Method::AlongX) {
        return request.normalize
                   ? normalizedAlongX(input, points, request.count)
                   : respaceAlongX(input, {input.title, points, input.lines}, request.count);
    }
    return request.normalize ? normalizedAlongContour(input, points, request.count)
                             : respaceAlongContour({input.title, points, input.lines}, std::nullopt,
                                                   request.count);
}

double pointCountFromText(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            kept += c;
        }
    }
    const std::size_t end = decimalNumberLength(kept);
    if (end == 0) {
        return 0.0;
    }
    const std::string_view prefix(kept.data(), end);
    const ParsedNumber parsed = parseDecimal(prefix);
    if (parsed.error == ParseError::OutOfRange) {
        const double huge = std::numeric_limits<double>::infinity();
        return kept[0] == '-' ? -huge : huge;
    }
    return parsed.value;
}

Status checkPointCount(double count, std::string_view text) {
    if (count >= 2.0) {
        return Status::success();
    }
    return Status::failure("The point-count text \"" + std::string(text) + "\" gives " +
                           (std::trunc(count) == 1.0 ? "a single new point" : "no new points") +
                           "; ask for at least 2 new points.");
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
