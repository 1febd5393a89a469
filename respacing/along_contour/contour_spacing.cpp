#include "respacing/along_contour/contour_spacing.h"

#include <cmath>
#include <string>

namespace contour_spacing {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The fraction of a surface's length, from its trailing edge, at which point k of n intervals
// lies: the full-cosine law.
double cosineFraction(int k, int n) {
    return 0.5 * (1.0 - std::cos(kPi * (static_cast<double>(k) / n)));
}

} // namespace

int firstSurfaceIntervals(int count, double firstLength, double secondLength) {
    const int intervals = count - 1;
    const int half = intervals / 2;
    if (intervals % 2 == 0) {
        return half;
    }
    return firstLength >= secondLength ? half + 1 : half;
}

Result<Spacing> spaceAlongContour(const geometry::Contour& contour, int count) {
    if (count < kMinPoints || count > kMaxPoints) {
        return Result<Spacing>::failure(std::to_string(count) +
                                        " new points asked for; the spacing along the contour "
                                        "makes 2 to 1000");
    }
    const geometry::ContourCurve& curve = contour.curve;
    const std::vector<geometry::Point>& input = curve.points();
    Spacing result;
    if (count == 2) {
        result.points = {input.front(), input.back()};
        return result;
    }
    const double total = curve.length();
    const double lead = curve.arcLength(contour.leadingEdge.t);
    const double first = lead;
    const double second = total - lead;
    const int n1 = firstSurfaceIntervals(count, first, second);
    const int n2 = count - 1 - n1;

    result.points.reserve(static_cast<std::size_t>(count));
    result.points.push_back(input.front());
    for (int k = 1; k < n1; ++k) {
        result.points.push_back(curve.position(curve.parameterAt(first * cosineFraction(k, n1))));
    }
    result.leadingEdgeIndex = result.points.size();
    result.points.push_back(contour.leadingEdge.point);
    for (int k = 1; k < n2; ++k) {
        result.points.push_back(
            curve.position(curve.parameterAt(total - second * cosineFraction(n2 - k, n2))));
    }
    result.points.push_back(input.back());
    return result;
}

} // namespace contour_spacing
