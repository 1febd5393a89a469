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

// A surface's length weighted by its curvature, sampled at kDensitySamples + 1 parameters evenly
// spaced from its trailing edge to its leading edge: the cosine law is laid out in this length.
// Each piece of length ds counts as (1 + kCurvatureWeight min(k L, kCurvatureCap)) ds, where k is
// the curvature averaged over a window of kCurvatureWindow times the mean interval (L / n) on
// either side, and L the surface's length, so that the new points gather where the surface turns
// (a trailing edge that bends over its last hundredth, a flap's hinge, a step in the data) as well
// as at both edges. The cap keeps the leading edge, whose curvature is tens of times any other,
// from drawing the points away from the rest of the surface.
struct WeightedLength {
    double from = 0.0;         // the parameter of the trailing edge
    double step = 0.0;         // the parameter between two samples, negative when it runs backwards
    std::vector<double> sigma; // the weighted length from the trailing edge at each sample

    // The parameter at which the weighted length is the given fraction of the whole.
    [[nodiscard]] double parameterAt(double fraction) const {
        const double target = fraction * sigma.back();
        const auto above = std::upper_bound(sigma.begin() + 1, sigma.end() - 1, target);
        const std::size_t i = static_cast<std::size_t>(above - sigma.begin()) - 1;
        const double span = sigma[i + 1] - sigma[i];
        const double u = span > 0.0 ? std::clamp((target - sigma[i]) / span, 0.0, 1.0) : 0.0;
        return from + step * (static_cast<double>(i) + u);
    }
};

WeightedLength weightedLength(const geometry::ContourCurve& curve, double from, double to,
                              double length, int intervals) {
    constexpr int m = kDensitySamples;
    WeightedLength result;
    result.from = from;
    result.step = (to - from) / m;
    std::vector<double> speed(m + 1);
    std::vector<double> curvature(m + 1);
    for (int i = 0; i <= m; ++i) {
        const double t = i == m ? to : from + result.step * i;
        const Point d = curve.tangent(t);
        const Point dd = curve.curvatureVector(t);
        const double v = norm(d);
        speed[i] = v;
        const double k = std::fabs(cross(d, dd)) / (v * v * v) * length;
        curvature[i] = std::isfinite(k) ? std::min(k, kCurvatureCap) : kCurvatureCap;
    }
    // The mean curvature over the window about each sample, from running sums.
    const int half = std::max(1, static_cast<int>(kCurvatureWindow * m / intervals));
    std::vector<double> sums(m + 2, 0.0);
    for (int i = 0; i <= m; ++i) {
        sums[i + 1] = sums[i] + curvature[i];
    }
    const auto weight = [&](int i) {
        const int lo = std::max(0, i - half);
        const int hi = std::min(m, i + half);
        return 1.0 + kCurvatureWeight * ((sums[hi + 1] - sums[lo]) / (hi - lo + 1));
    };
    const double dt = std::fabs(result.step);
    result.sigma.assign(m + 1, 0.0);
    double previous = weight(0) * speed[0];
    for (int i = 1; i <= m; ++i) {
        const double current = weight(i) * speed[i];
        result.sigma[i] = result.sigma[i - 1] + 0.5 * (previous + current) * dt;
        previous = current;
    }
    return result;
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

namespace {

// What the placement of count new points needs of a contour: the split of the count and the
// weighted length of each surface.
struct Layout {
    const geometry::Contour* contour = nullptr;
    int count = 0;
    int n1 = 0;
    int n2 = 0;
    WeightedLength upper;
    WeightedLength lower;
};

Layout layoutOf(const geometry::Contour& contour, int count) {
    const geometry::ContourCurve& curve = contour.curve;
    const double total = curve.length();
    const double first = curve.arcLength(contour.leadingEdge.t);
    const double second = total - first;
    Layout layout;
    layout.contour = &contour;
    layout.count = count;
    layout.n1 = firstSurfaceIntervals(count, first, second);
    layout.n2 = count - 1 - layout.n1;
    layout.upper = weightedLength(curve, 0.0, contour.leadingEdge.t, first, layout.n1);
    layout.lower = weightedLength(curve, curve.end(), contour.leadingEdge.t, second, layout.n2);
    return layout;
}

// The new points (from 3): on each surface, point k of its n intervals where the weighted length
// from the trailing edge is the law's fraction of the whole, the first at stretch times it. The
// first kSharedTrailingEdgePoints points of both surfaces then take the lesser of the two
// distances from the trailing edge, so that where the surfaces come close there the points face
// each other: points at different distances on two surfaces a hair apart make panels that cross.
std::vector<Point> place(const Layout& layout, double stretch) {
    const geometry::ContourCurve& curve = layout.contour->curve;
    const double end = curve.end();
    const int n1 = layout.n1;
    const int n2 = layout.n2;
    std::vector<double> fromUpper(static_cast<std::size_t>(n1));
    std::vector<double> fromLower(static_cast<std::size_t>(n2));
    for (int k = 1; k < n1; ++k) {
        const double fraction = cosineFraction(k, n1) * (k == 1 ? stretch : 1.0);
        fromUpper[static_cast<std::size_t>(k)] = layout.upper.parameterAt(fraction);
    }
    for (int k = 1; k < n2; ++k) {
        const double fraction = cosineFraction(k, n2) * (k == 1 ? stretch : 1.0);
        fromLower[static_cast<std::size_t>(k)] = end - layout.lower.parameterAt(fraction);
    }
    const int shared = std::min({kSharedTrailingEdgePoints, n1 - 1, n2 - 1});
    for (std::size_t k = 1; static_cast<int>(k) <= shared; ++k) {
        const double nearer = std::min(fromUpper[k], fromLower[k]);
        fromUpper[k] = nearer;
        fromLower[k] = nearer;
    }
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(layout.count));
    points.push_back(curve.points().front());
    for (int k = 1; k < n1; ++k) {
        points.push_back(curve.position(fromUpper[static_cast<std::size_t>(k)]));
    }
    points.push_back(layout.contour->leadingEdge.point);
    for (int k = n2 - 1; k >= 1; --k) {
        points.push_back(curve.position(end - fromLower[static_cast<std::size_t>(k)]));
    }
    points.push_back(curve.points().back());
    return points;
}

// The new points placed by `make` from the layout, after the checks and the case of 2 points
// that both ways of placing share.
template <typename Make>
Result<Spacing> spacingWith(const geometry::Contour& contour, int count, Make make) {
    assertFits(Request{static_cast<double>(count), Method::AlongContour, false});
    Spacing result;
    if (count == 2) {
        result.points = {contour.curve.points().front(), contour.curve.points().back()};
        return result;
    }
    const Layout layout = layoutOf(contour, count);
    result.points = make(layout);
    result.leadingEdgeIndex = static_cast<std::size_t>(layout.n1);
    return result;
}

// The rule's points, with the first panels stretched where the point just inside the trailing
// edge falls outside them.
std::vector<Point> placeWithTrailingEdgeRule(const Layout& layout) {
    const int n1 = layout.n1;
    const int n2 = layout.n2;
    std::vector<Point> points = place(layout, 1.0);
    if (n1 < 3 || n2 < 3 || !surfacesClose(points)) {
        return points;
    }
    // Where the two surfaces come so close at the trailing edge (or cross in the data) that the
    // point just inside it falls outside the panels, the first panel of each surface is made
    // longer, by the least step of kStretchStep that brings that point inside, up to
    // kLongestStretch and short of the second point: a longer first panel spans the last data
    // interval, whose bend on a sparse trailing edge is the curve's end piece rather than the
    // section. Where no longer panel does, it is made shorter, down to kShortestStretch: a
    // trailing edge that hooks down over its last thousandth needs a first panel inside the
    // hook. When none does, the stretch that brings the point nearest.
    double clearance = trailingEdgeClearance(points);
    if (clearance >= kClearanceKept) {
        return points;
    }
    const int shorter = std::min(n1, n2);
    const double longest =
        std::min(kLongestStretch, 0.75 * cosineFraction(2, shorter) / cosineFraction(1, shorter));
    for (const bool longer : {true, false}) {
        for (double ratio = kStretchStep;
             clearance < kLeastClearance &&
             (longer ? ratio <= longest : 1.0 / ratio >= kShortestStretch);
             ratio *= kStretchStep) {
            std::vector<Point> stretched = place(layout, longer ? ratio : 1.0 / ratio);
            const double c = trailingEdgeClearance(stretched);
            if (c > clearance) {
                clearance = c;
                points = std::move(stretched);
            }
        }
    }
    return points;
}

} // namespace

Result<Spacing> placeAlongContour(const geometry::Contour& contour, int count, double stretch) {
    return spacingWith(contour, count,
                       [stretch](const Layout& layout) { return place(layout, stretch); });
}

Result<Spacing> spaceAlongContour(const geometry::Contour& contour, int count) {
    return spacingWith(contour, count, placeWithTrailingEdgeRule);
}

} // namespace contour_spacing
