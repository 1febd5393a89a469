#include "respacing/along_contour/contour_spacing.h"

#include <algorithm>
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

Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

double cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

double norm(Point a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}

// The direction in which a spline through the first points of a surface leaves its trailing
// edge, pointing forward along the surface: the tangent at the end of the curve through at most
// kEndFit points (the end condition's influence on a spline's end tangent fades by about four a
// point, so further points do not move it).
constexpr std::size_t kEndFit = 8;

Point endDirection(const std::vector<Point>& points, bool fromFront) {
    const std::size_t n = std::min(kEndFit, points.size());
    std::vector<Point> end(n);
    for (std::size_t i = 0; i < n; ++i) {
        end[i] = fromFront ? points[i] : points[points.size() - 1 - i];
    }
    Result<geometry::ContourCurve> curve = geometry::ContourCurve::build(end);
    if (!curve) {
        return minus(end[1], end[0]);
    }
    return curve->tangent(0.0);
}

double distance(Point a, Point b) {
    return norm(minus(a, b));
}

// Whether the first new points of the two surfaces lie nearer each other than the shorter
// trailing-edge panel: a thin trailing edge. Where they lie farther apart, the surfaces leave the
// trailing edge at a wide angle (a blunt base drawn to a point) and the point just inside it is
// no guide.
bool surfacesClose(const std::vector<Point>& points) {
    const std::size_t last = points.size() - 1;
    return distance(points[1], points[last - 1]) <
           std::min(distance(points[1], points[0]), distance(points[last - 1], points[last]));
}

} // namespace

double trailingEdgeClearance(const std::vector<Point>& points) {
    const std::size_t last = points.size() - 1;
    if (points.size() < 5) {
        return 1.0;
    }
    const Point mid = geometry::trailingEdgeMidpoint(points);
    const double shorter =
        std::min(norm(minus(points[1], points[0])), norm(minus(points[last - 1], points[last])));
    // The bisector of the directions in which the two surfaces leave the trailing edge.
    const Point a = endDirection(points, true);
    const Point b = endDirection(points, false);
    const double la = norm(a);
    const double lb = norm(b);
    const Point bisector = {a.x / la + b.x / lb, a.y / la + b.y / lb};
    const double lbis = norm(bisector);
    if (!(la > 0.0 && lb > 0.0 && lbis > 0.0 && shorter > 0.0)) {
        return -1.0; // the surfaces leave the trailing edge in opposite directions
    }
    const double reach = kInnerPointReach * shorter;
    const Point inner = {mid.x + bisector.x / lbis * reach, mid.y + bisector.y / lbis * reach};
    // The turning of the panels' polygon about that point (2 pi when it is enclosed, whichever
    // way round, 0 when it lies outside), and its distance from the nearest panel.
    double turning = 0.0;
    double nearest = reach;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point p = minus(points[i], inner);
        const Point q = minus(points[i == last ? 0 : i + 1], inner);
        turning += std::atan2(cross(p, q), p.x * q.x + p.y * q.y);
        const Point side = minus(q, p);
        const double squared = side.x * side.x + side.y * side.y;
        const double along =
            squared > 0.0 ? std::clamp(-(p.x * side.x + p.y * side.y) / squared, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, norm({p.x + along * side.x, p.y + along * side.y}));
    }
    return (std::fabs(turning) > kPi ? nearest : -nearest) / reach;
}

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

    // The new points, the first of each surface from its trailing edge at stretch times the
    // law's arc length.
    const auto place = [&](double stretch) {
        std::vector<Point> points;
        points.reserve(static_cast<std::size_t>(count));
        points.push_back(input.front());
        for (int k = 1; k < n1; ++k) {
            const double fraction = cosineFraction(k, n1) * (k == 1 ? stretch : 1.0);
            points.push_back(curve.position(curve.parameterAt(first * fraction)));
        }
        points.push_back(contour.leadingEdge.point);
        for (int k = 1; k < n2; ++k) {
            const double fraction = cosineFraction(n2 - k, n2) * (k == n2 - 1 ? stretch : 1.0);
            points.push_back(curve.position(curve.parameterAt(total - second * fraction)));
        }
        points.push_back(input.back());
        return points;
    };
    result.points = place(1.0);
    result.leadingEdgeIndex = static_cast<std::size_t>(n1);
    if (n1 < 3 || n2 < 3 || !surfacesClose(result.points)) {
        return result;
    }
    // Where the two surfaces come so close at the trailing edge (or cross in the data) that the
    // point just inside it falls outside the panels, the first panel of each surface is made
    // longer or shorter, by the least stretch that brings that point inside: 1 + k/8 or its
    // inverse, nearest to 1 first, longer first; the longest keeps the first point short of the
    // second. When none does, the stretch that brings it nearest.
    double clearance = trailingEdgeClearance(result.points);
    if (clearance >= kClearanceKept) {
        return result;
    }
    const int shorter = std::min(n1, n2);
    const double longest =
        std::min(kLongestStretch, 0.75 * cosineFraction(2, shorter) / cosineFraction(1, shorter));
    for (int k = 1; clearance < kLeastClearance && k <= kStretchSteps; ++k) {
        for (const bool longer : {true, false}) {
            const double ratio = 1.0 + k / 8.0;
            if (longer && ratio > longest) {
                continue;
            }
            std::vector<Point> stretched = place(longer ? ratio : 1.0 / ratio);
            const double c = trailingEdgeClearance(stretched);
            if (c > clearance) {
                clearance = c;
                result.points = std::move(stretched);
                if (clearance >= kLeastClearance) {
                    break;
                }
            }
        }
    }
    return result;
}

} // namespace contour_spacing
