#include "geometry/contour_geometry.h"

#include "core/number_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace geometry {

namespace {

double distance(Point a, Point b) {
    const Point d = minus(a, b);
    return std::sqrt(dot(d, d));
}

// The root of f on [lo, hi], where f(lo) and f(hi) have opposite signs (f(lo) > 0 when rising
// is false), by bisection until the midpoint is one of the ends.
template <typename F> double bisect(F f, double lo, double hi, bool positiveAtLo) {
    for (;;) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi) {
            return mid;
        }
        const double value = f(mid);
        if (value == 0.0) {
            return mid;
        }
        if ((value > 0.0) == positiveAtLo) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
}

// Whether segments ab and cd cross at a point inside both.
bool segmentsCross(Point a, Point b, Point c, Point d) {
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y)) {
        return false;
    }
    const double d1 = cross(minus(b, a), minus(c, a));
    const double d2 = cross(minus(b, a), minus(d, a));
    const double d3 = cross(minus(d, c), minus(a, c));
    const double d4 = cross(minus(d, c), minus(b, c));
    return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
           ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

} // namespace

std::vector<Point> dropRepeatedPoints(const std::vector<Point>& points) {
    std::vector<Point> kept;
    kept.reserve(points.size());
    for (const Point& p : points) {
        if (kept.empty() || !(p == kept.back())) {
            kept.push_back(p);
        }
    }
    return kept;
}

Point trailingEdgeMidpoint(const std::vector<Point>& points) {
    return {0.5 * (points.front().x + points.back().x), 0.5 * (points.front().y + points.back().y)};
}

double trailingEdgeGap(const std::vector<Point>& points) {
    return distance(points.front(), points.back());
}

std::optional<LeadingEdge> findLeadingEdge(const ContourCurve& curve) {
    const std::vector<Point>& points = curve.points();
    const Point mid = trailingEdgeMidpoint(points);
    std::size_t far = 0;
    double farthest = -1.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point d = minus(points[i], mid);
        const double squared = dot(d, d);
        if (squared > farthest) {
            farthest = squared;
            far = i;
        }
    }
    if (far == 0 || far + 1 == points.size()) {
        return std::nullopt;
    }
    // g > 0 while the distance from the midpoint grows along the curve. The bisection asks for
    // it only strictly inside one piece.
    const auto g = [&](double t) { return dot(minus(curve.position(t), mid), curve.tangent(t)); };
    const auto gOn = [&](std::size_t piece) {
        return [&curve, mid, piece](double t) {
            return dot(minus(curve.positionOn(piece, t), mid), curve.tangentOn(piece, t));
        };
    };
    const double before = curve.knot(far - 1);
    const double at = curve.knot(far);
    const double after = curve.knot(far + 1);
    const double gAt = g(at);
    double t = at;
    if (gAt > 0.0 && g(after) < 0.0) {
        t = bisect(gOn(far), at, after, true);
    } else if (gAt < 0.0 && g(before) > 0.0) {
        t = bisect(gOn(far - 1), before, at, true);
    }
    const Point p = curve.position(t);
    const Point d = minus(p, mid);
    if (!(dot(d, d) >= farthest)) { // a root that is a nearer point: keep the data point
        t = at;
    }
    return LeadingEdge{t, curve.position(t)};
}

namespace {

// Whether two segments of a polyline that are not neighbours cross, found by halving: the
// segments are taken kLeaf at a time as the leaves of a binary tree, each node holding the box of
// its segments, and only nodes whose boxes overlap are compared, down to the leaves' segments. The
// pairs left out are those that segmentsCross refuses by their boxes, so the answer is that of
// every pair; on a smooth curve only nodes next to each other overlap, and the work grows as the
// segments do.
class PolylineCrossing {
public:
    explicit PolylineCrossing(const std::vector<Point>& line) : line_(line) {
        segments_ = line.size() < 2 ? 0 : line.size() - 1;
        const std::size_t leaves = (segments_ + kLeaf - 1) / kLeaf;
        while (first_ < leaves) {
            first_ *= 2;
        }
        // Node 1 is the root, node i has the children 2 i and 2 i + 1, and the leaves are
        // first_ to 2 first_ - 1; a leaf past the segments holds an empty box.
        const double inf = std::numeric_limits<double>::infinity();
        boxes_.assign(2 * first_, Box{inf, -inf, inf, -inf});
        for (std::size_t i = 0; i < segments_; ++i) {
            Box& box = boxes_[first_ + i / kLeaf];
            for (const Point& p : {line[i], line[i + 1]}) {
                box.minX = std::min(box.minX, p.x);
                box.maxX = std::max(box.maxX, p.x);
                box.minY = std::min(box.minY, p.y);
                box.maxY = std::max(box.maxY, p.y);
            }
        }
        for (std::size_t i = first_; i-- > 1;) {
            const Box& a = boxes_[2 * i];
            const Box& b = boxes_[2 * i + 1];
            boxes_[i] = {std::min(a.minX, b.minX), std::max(a.maxX, b.maxX),
                         std::min(a.minY, b.minY), std::max(a.maxY, b.maxY)};
        }
    }

    [[nodiscard]] bool crosses() const { return segments_ >= 3 && within(1); }

private:
    static constexpr std::size_t kLeaf = 4;

    // The segments of a node: the leaves below it, kLeaf segments each.
    [[nodiscard]] std::size_t from(std::size_t node) const {
        while (node < first_) {
            node *= 2;
        }
        return std::min(segments_, (node - first_) * kLeaf);
    }
    [[nodiscard]] std::size_t to(std::size_t node) const {
        while (node < first_) {
            node = 2 * node + 1;
        }
        return std::min(segments_, (node - first_ + 1) * kLeaf);
    }

    [[nodiscard]] bool cross(std::size_t i, std::size_t j) const {
        return segmentsCross(line_[i], line_[i + 1], line_[j], line_[j + 1]);
    }

    [[nodiscard]] bool within(std::size_t node) const {
        if (node >= first_) {
            const std::size_t end = to(node);
            for (std::size_t i = from(node); i < end; ++i) {
                for (std::size_t j = i + 2; j < end; ++j) {
                    if (cross(i, j)) {
                        return true;
                    }
                }
            }
            return false;
        }
        return within(2 * node) || within(2 * node + 1) || between(2 * node, 2 * node + 1);
    }

    // Nodes a and b, the segments of a wholly before those of b.
    [[nodiscard]] bool between(std::size_t a, std::size_t b) const {
        const Box& first = boxes_[a];
        const Box& second = boxes_[b];
        if (first.maxX < second.minX || second.maxX < first.minX || first.maxY < second.minY ||
            second.maxY < first.minY) {
            return false;
        }
        if (a >= first_ && b >= first_) {
            const std::size_t endA = to(a);
            const std::size_t endB = to(b);
            for (std::size_t i = from(a); i < endA; ++i) {
                for (std::size_t j = std::max(from(b), i + 2); j < endB; ++j) {
                    if (cross(i, j)) {
                        return true;
                    }
                }
            }
            return false;
        }
        // Halve the node nearer the root (the one with more segments), a when both are as near.
        if (b >= first_ || (a < first_ && a <= b)) {
            return between(2 * a, b) || between(2 * a + 1, b);
        }
        return between(a, 2 * b) || between(a, 2 * b + 1);
    }

    const std::vector<Point>& line_;
    std::size_t segments_ = 0;
    std::size_t first_ = 1; // the first leaf
    std::vector<Box> boxes_;
};

} // namespace

bool crossesItselfNear(const ContourCurve& curve, double t) {
    const double reach = kNoseReach * curve.length();
    const double sAt = curve.arcLength(t);
    const double from = curve.parameterAt(std::max(0.0, sAt - reach));
    const double to = curve.parameterAt(std::min(curve.length(), sAt + reach));
    const std::size_t first = curve.piece(from);
    const std::size_t last = curve.piece(to);
    std::vector<Point> line;
    constexpr int kSamples = 4;
    line.reserve((last - first + 1) * kSamples + 1);
    for (std::size_t i = first; i <= last; ++i) {
        const double a = curve.knot(i);
        const double b = curve.knot(i + 1);
        for (int k = 0; k < kSamples; ++k) {
            const double at = a + (b - a) * (static_cast<double>(k) / kSamples);
            line.push_back(curve.positionOn(at < b ? i : curve.piece(at), at));
        }
    }
    line.push_back(curve.points()[last + 1]);
    return PolylineCrossing(line).crosses();
}

namespace {

// Drops one point of the shortest stretch between consecutive points within kNoseReach of the
// contour's length of the leading edge, when that stretch is shorter than kNearPoint of the
// length: of its two points, the one nearer the trailing-edge midpoint. Returns false when there
// is no such stretch.
bool dropNearPointAtNose(std::vector<Point>& points, const ContourCurve& curve, double t) {
    const double reach = kNoseReach * curve.length();
    const double sAt = curve.arcLength(t);
    const Point mid = trailingEdgeMidpoint(points);
    std::size_t shortest = points.size();
    double shortestLength = kNearPoint * curve.length();
    for (std::size_t i = 1; i + 2 < points.size(); ++i) {
        const double s = curve.arcLengthAtKnot(i);
        if (std::fabs(s - sAt) > reach) {
            continue;
        }
        const double length = distance(points[i], points[i + 1]);
        if (length < shortestLength) {
            shortestLength = length;
            shortest = i;
        }
    }
    if (shortest == points.size()) {
        return false;
    }
    const bool firstNearer = distance(points[shortest], mid) < distance(points[shortest + 1], mid);
    points.erase(points.begin() +
                 static_cast<std::ptrdiff_t>(firstNearer ? shortest : shortest + 1));
    return true;
}

} // namespace

Result<Contour> makeContour(const std::vector<Point>& input, ContourCurve::Fit fit) {
    std::vector<Point> points = dropRepeatedPoints(input);
    if (points.size() > kMaxContourPoints) {
        return Result<Contour>::failure("The contour has " + std::to_string(points.size()) +
                                        " points; at most " + std::to_string(kMaxContourPoints) +
                                        " are taken");
    }
    for (int attempt = 0;; ++attempt) {
        Result<ContourCurve> curve = ContourCurve::build(points, fit);
        if (!curve) {
            return curve.failure();
        }
        const std::optional<LeadingEdge> leadingEdge = findLeadingEdge(*curve);
        if (!leadingEdge) {
            return Result<Contour>::failure(
                "The contour does not close round a leading edge: the point farthest from "
                "the middle of the trailing edge is an end point; list the points from one "
                "trailing edge round the leading edge to the other");
        }
        if (!crossesItselfNear(*curve, leadingEdge->t)) {
            return Contour{std::move(*curve), *leadingEdge};
        }
        if (attempt == kNearPointDrops || !dropNearPointAtNose(points, *curve, leadingEdge->t)) {
            // Named by the input point nearest to where it crosses, as the file lists it.
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < input.size(); ++i) {
                if (distance(input[i], leadingEdge->point) <
                    distance(input[nearest], leadingEdge->point)) {
                    nearest = i;
                }
            }
            return Result<Contour>::failure(
                "The curve through the points crosses itself near the leading edge, beside point " +
                std::to_string(nearest + 1) + " (x = " + formatGeneral(input[nearest].x) +
                ", y = " + formatGeneral(input[nearest].y) +
                "): check the order of the points at the nose");
        }
    }
}

double distanceToCurve(const ContourCurve& curve, Point p) {
    const std::vector<Point>& points = curve.points();
    // The nearest point, then every piece on which the distance has a minimum inside (g rises
    // through 0) and which can hold a nearer point than the best so far.
    double best = distance(points[0], p);
    std::vector<double> g(points.size());
    std::vector<double> d(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        d[i] = distance(points[i], p);
        g[i] = dot(minus(points[i], p), curve.tangentAtKnot(i));
        best = std::min(best, d[i]);
    }
    const auto slope = [&](double t) { return dot(minus(curve.position(t), p), curve.tangent(t)); };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double reach = distance(points[i], points[i + 1]);
        if (g[i] < 0.0 && g[i + 1] > 0.0 && std::min(d[i], d[i + 1]) - reach < best) {
            const double t = bisect(slope, curve.knot(i), curve.knot(i + 1), false);
            best = std::min(best, distance(curve.position(t), p));
        }
    }
    return best;
}

Result<NormalizedContour> normalizeContour(const std::vector<Point>& input) {
    Result<Contour> contour = makeContour(input);
    if (!contour) {
        return contour.failure();
    }
    const ContourCurve& curve = contour->curve;
    NormalizedContour result;
    result.leadingEdgeBefore = contour->leadingEdge;
    result.points = curve.points();
    std::vector<Point>& points = result.points;

    const auto smallestX =
        std::min_element(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x; });
    const Point mid = trailingEdgeMidpoint(points);
    if (*smallestX == Point{0.0, 0.0} && mid == Point{1.0, 0.0}) {
        result.unchanged = true;
        result.leadingEdgeIndex = static_cast<std::size_t>(smallestX - points.begin());
        return result;
    }

    // The leading edge as a point of the contour: the data point beside it when it lies within
    // 1e-9 chord, else a new point inserted in its piece.
    Point lead = contour->leadingEdge.point;
    const double chord = distance(lead, mid);
    std::size_t index = curve.piece(contour->leadingEdge.t);
    bool insert = true;
    for (std::size_t i : {index, index + 1}) {
        if (distance(points[i], lead) <= 1e-9 * chord) {
            lead = points[i];
            index = i;
            insert = false;
            break;
        }
    }
    if (insert) {
        if (points.size() + 1 > kMaxContourPoints) {
            return Result<NormalizedContour>::failure(
                "The contour has " + std::to_string(points.size()) +
                " points and its leading edge lies between two of them; with the leading "
                "edge added it would exceed " +
                std::to_string(kMaxContourPoints));
        }
        ++index;
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(index), lead);
    }

    const Point c = minus(mid, lead);
    const double c2 = dot(c, c);
    for (Point& p : points) {
        const Point d = minus(p, lead);
        p = {dot(d, c) / c2, cross(c, d) / c2};
    }
    points[index] = {0.0, 0.0};
    result.leadingEdgeIndex = index;
    for (const Point& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return Result<NormalizedContour>::failure(
                "The contour is too small or too large to be scaled to a chord of 1");
        }
    }
    return result;
}

} // namespace geometry
