#include "respacing/along_contour/contour_spacing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace contour_spacing {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The fraction of a surface's length, from its trailing edge, at which point k of n intervals
// lies: the full-cosine law.
double cosineFraction(int k, int n) {
    return 0.5 * (1.0 - std::cos(kPi * (static_cast<double>(k) / n)));
}

// The share at point k of n when the law's angle runs from offset to pi in n equal steps, the
// shares measured from the first: offset 0 is the full-cosine law, a larger one lengthens the
// first panels, the nearer the trailing edge the more, and leaves the nose's as they were nearly.
double offsetFraction(int k, int n, double offset) {
    const double phi = offset + (kPi - offset) * (static_cast<double>(k) / n);
    return (std::cos(offset) - std::cos(phi)) / (1.0 + std::cos(offset));
}

// The offset whose first share is the given one (at least the law's), by bisection.
double offsetForFirstShare(int n, double share) {
    double lo = 0.0;
    double hi = 0.5 * kPi;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (offsetFraction(1, n, mid) < share ? lo : hi) = mid;
    }
    return hi;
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
    Result<geometry::ContourCurve> curve =
        geometry::ContourCurve::build(end, geometry::ContourCurve::Fit::ChordLength);
    if (!curve) {
        return minus(end[1], end[0]);
    }
    return curve->tangentAtKnot(0);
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

// A parameter of the curve with the piece that holds it.
struct Location {
    double t = 0.0;
    std::size_t piece = 0;
};

// A surface's length weighted by its curvature, in which the cosine law is laid out, sampled from
// the trailing edge to the leading edge. Each stretch ds of the surface counts as
// (1 + kCurvatureWeight k) ds, where k is min(curvature L, kCurvatureCap) averaged over a window
// of kCurvatureWindow times the mean interval (L / n) on either side, and L the surface's length,
// so that the new points gather where the surface turns (a trailing edge that bends over its last
// hundredth, a flap's hinge, a step in the data) as well as at both edges. The cap keeps the
// leading edge, whose curvature is tens of times any other, from drawing the points away from the
// rest of the surface.
//
// The samples are every knot of the surface and kSamplesPerInterval a mean interval between
// them, so their number grows with the input's points and with the count, and the pieces are
// walked in order. Lengths are summed by the trapezoidal rule over the samples.
constexpr double kSamplesPerInterval = 1.0;
constexpr double kCurvatureSampleStep = 0.5;

class WeightedLength {
public:
    WeightedLength(const geometry::ContourCurve& curve, double from, double to, double length,
                   int intervals) {
        sample(curve, from, to, length, intervals);
        weigh(length, intervals);
    }

    // The location at which the weighted length from the trailing edge is the given fraction of
    // the whole. hint is a sample at or before it, moved on to the cell found, so that fractions
    // asked for in rising order walk the samples once.
    [[nodiscard]] Location at(double fraction, std::size_t& hint) const {
        const double target = fraction * samples_.back().sigma;
        std::size_t i = hint;
        if (i + 1 >= samples_.size() || samples_[i].sigma > target) {
            const auto above = std::upper_bound(
                samples_.begin() + 1, samples_.end() - 1, target,
                [](double value, const Sample& sample) { return value < sample.sigma; });
            i = static_cast<std::size_t>(above - samples_.begin()) - 1;
        } else {
            while (i + 2 < samples_.size() && samples_[i + 1].sigma <= target) {
                ++i;
            }
        }
        hint = i;
        const Sample& a = samples_[i];
        const Sample& b = samples_[i + 1];
        // The weighted speed is linear in t between the samples (the trapezoidal rule's), so the
        // weighted length is a quadratic in the distance tau from a: w_a tau + (w_b - w_a) tau^2 /
        // (2 dt) = target - sigma_a, solved in the form that keeps its digits.
        const double dt = std::fabs(b.t - a.t);
        const double r = std::clamp(target - a.sigma, 0.0, b.sigma - a.sigma);
        const double root = std::sqrt(
            std::max(0.0, a.weighted * a.weighted + 2.0 * (b.weighted - a.weighted) * r / dt));
        const double tau =
            a.weighted + root > 0.0 ? std::min(dt, 2.0 * r / (a.weighted + root)) : 0.0;
        return {a.t + (b.t > a.t ? tau : -tau), a.piece};
    }

private:
    struct Sample {
        double t = 0.0;
        std::size_t piece = 0; // the piece that holds the stretch from this sample to the next
        double speed = 0.0;
        double curvature = 0.0; // min(curvature L, kCurvatureCap)
        double s = 0.0;         // the arc length from the trailing edge
        double k = 0.0;         // the integral of curvature over s from the trailing edge
        double sigma = 0.0;     // the weighted length from the trailing edge
        double weighted = 0.0;  // its derivative by the parameter
    };

    // The derivatives of a piece by the parameter at its share u: x'(t) = a + b u + c u^2 and
    // x''(t) = (b + 2 c u) / h, from the Hermite form of the piece.
    struct PieceDerivatives {
        double from = 0.0;
        double h = 1.0;
        double perH = 1.0;
        Point a, b, c;

        PieceDerivatives(const geometry::ContourCurve& curve, std::size_t piece)
            : from(curve.knot(piece)), h(curve.knot(piece + 1) - curve.knot(piece)), perH(1.0 / h) {
            const Point p0 = curve.points()[piece];
            const Point p1 = curve.points()[piece + 1];
            const Point d0 = curve.tangentAtKnot(piece);
            const Point d1 = curve.tangentAtKnot(piece + 1);
            const Point slope = {(p1.x - p0.x) * perH, (p1.y - p0.y) * perH};
            a = d0;
            b = {6.0 * slope.x - 4.0 * d0.x - 2.0 * d1.x, 6.0 * slope.y - 4.0 * d0.y - 2.0 * d1.y};
            c = {3.0 * (d0.x + d1.x) - 6.0 * slope.x, 3.0 * (d0.y + d1.y) - 6.0 * slope.y};
        }
    };

    // The speed and min(curvature L, kCurvatureCap) at t on a piece.
    static std::pair<double, double> speedAndCurvature(const PieceDerivatives& piece, double t,
                                                       double length) {
        const double u = (t - piece.from) * piece.perH;
        const Point d = {piece.a.x + u * (piece.b.x + u * piece.c.x),
                         piece.a.y + u * (piece.b.y + u * piece.c.y)};
        const Point dd = {(piece.b.x + 2.0 * u * piece.c.x) * piece.perH,
                          (piece.b.y + 2.0 * u * piece.c.y) * piece.perH};
        const double v = norm(d);
        const double k = std::fabs(cross(d, dd)) * length / (v * v * v);
        return {v, std::isfinite(k) ? std::min(k, kCurvatureCap) : kCurvatureCap};
    }

    // A sample, its arc length and the integral of its curvature summed from the one before.
    void add(double t, std::size_t piece, std::pair<double, double> measured) {
        Sample sample;
        sample.t = t;
        sample.piece = piece;
        sample.speed = measured.first;
        sample.curvature = measured.second;
        if (!samples_.empty()) {
            const Sample& before = samples_.back();
            const double ds = 0.5 * (before.speed + sample.speed) * std::fabs(t - before.t);
            sample.s = before.s + ds;
            sample.k = before.k + 0.5 * (before.curvature + sample.curvature) * ds;
        }
        samples_.push_back(sample);
    }

    // The samples from the trailing edge at from to the leading edge at to, on pieces walked in
    // order (backwards on the second surface). The law crowds its points at both ends, so the
    // samples are as even in the law's angle as the arc length tells it (a share g of the
    // surface at the angle acos(1 - 2 g)), kSamplesPerInterval an interval of the law; and within
    // each piece enough of them that the (capped) curvature, as the piece's ends and middle show
    // it, changes by at most kCurvatureSampleStep from one to the next, so that where it runs up
    // to the cap over a sparse nose the samples follow it.
    void sample(const geometry::ContourCurve& curve, double from, double to, double length,
                int intervals) {
        const double angleStep = kPi / (kSamplesPerInterval * intervals);
        const bool forward = to > from;
        const std::size_t lead = curve.piece(to);
        const std::size_t first = forward ? 0 : curve.size() - 2;
        const double total = curve.length();
        // The share of the surface from its trailing edge to knot i.
        const auto share = [&](std::size_t i) {
            const double arc =
                forward ? curve.arcLengthAtKnot(i) : total - curve.arcLengthAtKnot(i);
            return std::clamp(arc / length, 0.0, 1.0);
        };
        samples_.reserve(2 * (forward ? lead + 1 : first - lead + 1) +
                         static_cast<std::size_t>(kSamplesPerInterval * intervals) + 2);
        // The end of one piece is the start of the next: its share, speed and curvature (the
        // curve's slope and curvature are continuous) are taken over.
        double gA = 0.0;
        std::pair<double, double> start = {0.0, -1.0};
        for (std::size_t p = first;; p = forward ? p + 1 : p - 1) {
            const PieceDerivatives piece(curve, p);
            const double a = forward ? curve.knot(p) : std::min(curve.knot(p + 1), from);
            const double b =
                forward ? std::min(curve.knot(p + 1), to) : std::max(curve.knot(p), to);
            if (start.second < 0.0) {
                start = speedAndCurvature(piece, a, length);
            }
            if (a != b) {
                const double gB = p == lead ? 1.0 : share(forward ? p + 1 : p);
                // The law's angle phi runs as dphi = dg / sqrt(g (1 - g)); over a piece at an end,
                // where that grows without bound, the piece's half share stands for g (1 - g).
                const double gM = 0.5 * (gA + gB);
                const double half = 0.5 * (gB - gA);
                const double angle = (gB - gA) / std::sqrt(std::max(gM * (1.0 - gM), half * half));
                const double middle = speedAndCurvature(piece, 0.5 * (a + b), length).second;
                const auto end = speedAndCurvature(piece, b, length);
                const double turn =
                    std::fabs(middle - start.second) + std::fabs(end.second - middle);
                const double parts = std::max(
                    {1.0, std::round(angle / angleStep), std::ceil(turn / kCurvatureSampleStep)});
                const auto q = static_cast<std::size_t>(std::min(parts, 1e9));
                add(a, p, start);
                for (std::size_t j = 1; j < q; ++j) {
                    const double t =
                        a + (b - a) * (static_cast<double>(j) / static_cast<double>(q));
                    add(t, p, speedAndCurvature(piece, t, length));
                }
                gA = gB;
                start = end;
            }
            if (p == lead) {
                add(to, p, start);
                break;
            }
        }
    }

    // The weighted length at every sample.
    void weigh(double length, int intervals) {
        const std::size_t m = samples_.size();
        // The integral of the curvature up to arc length x, linear between samples (the
        // trapezoidal rule's), the cell found from the one before, since x only grows.
        const auto integralAt = [&](double x, std::size_t& cell) {
            while (cell + 2 < m && samples_[cell + 1].s <= x) {
                ++cell;
            }
            const Sample& a = samples_[cell];
            const Sample& b = samples_[cell + 1];
            const double along = std::clamp(x - a.s, 0.0, b.s - a.s);
            return a.k + along * (0.5 * (a.curvature + b.curvature));
        };
        const double half = kCurvatureWindow * length / intervals;
        const double perWidth = 0.5 / half;
        const double total = samples_.back().s;
        std::size_t below = 0;
        std::size_t above = 0;
        double previous = 0.0;
        for (std::size_t j = 0; j < m; ++j) {
            Sample& sample = samples_[j];
            const double lo = sample.s - half;
            const double hi = sample.s + half;
            double mean = sample.curvature;
            if (lo >= 0.0 && hi <= total) {
                mean = (integralAt(hi, above) - integralAt(lo, below)) * perWidth;
            } else if (std::min(hi, total) > std::max(lo, 0.0)) {
                const double from = std::max(lo, 0.0);
                const double to = std::min(hi, total);
                mean = (integralAt(to, above) - integralAt(from, below)) / (to - from);
            }
            const double weighted = (1.0 + kCurvatureWeight * mean) * sample.speed;
            if (j > 0) {
                const Sample& before = samples_[j - 1];
                sample.sigma =
                    before.sigma + 0.5 * (previous + weighted) * std::fabs(sample.t - before.t);
            }
            sample.weighted = weighted;
            previous = weighted;
        }
    }

    std::vector<Sample> samples_;
};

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
    // The winding number of the panels' polygon about that point (not 0 when it is enclosed,
    // whichever way round), counted by the panels that cross the horizontal line through it, and
    // its distance from the nearest panel.
    int winding = 0;
    double nearest = reach;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point p = minus(points[i], inner);
        const Point q = minus(points[i == last ? 0 : i + 1], inner);
        if (p.y <= 0.0 && q.y > 0.0 && cross(p, q) > 0.0) {
            ++winding;
        } else if (p.y > 0.0 && q.y <= 0.0 && cross(p, q) < 0.0) {
            --winding;
        }
        const Point side = minus(q, p);
        const double squared = side.x * side.x + side.y * side.y;
        const double along =
            squared > 0.0 ? std::clamp(-(p.x * side.x + p.y * side.y) / squared, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, norm({p.x + along * side.x, p.y + along * side.y}));
    }
    return (winding != 0 ? nearest : -nearest) / reach;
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

// What the placement of count new points needs of a contour: the split of the count, the
// weighted length of each surface and the law's points on it.
struct Layout {
    const geometry::Contour* contour = nullptr;
    int count = 0;
    int n1 = 0;
    int n2 = 0;
    WeightedLength upper;
    WeightedLength lower;
    // The law's points k = 1 to n - 1 of each surface (index k), as parameters measured from the
    // surface's own trailing edge, before the first kSharedTrailingEdgePoints face each other.
    std::vector<double> fromUpper;
    std::vector<double> fromLower;
    std::vector<Point> points; // the new points with the first panels as the law makes them

    Layout(const geometry::Contour& c, int newPoints, int firstIntervals, double first,
           double second)
        : contour(&c), count(newPoints), n1(firstIntervals), n2(newPoints - 1 - firstIntervals),
          upper(c.curve, 0.0, c.leadingEdge.t, first, n1),
          lower(c.curve, c.curve.end(), c.leadingEdge.t, second, n2) {}
};

Layout layoutOf(const geometry::Contour& contour, int count) {
    const geometry::ContourCurve& curve = contour.curve;
    const double total = curve.length();
    const double first = curve.arcLength(contour.leadingEdge.t);
    const double second = total - first;
    Layout layout(contour, count, firstSurfaceIntervals(count, first, second), first, second);
    const double end = curve.end();
    const auto n1 = static_cast<std::size_t>(layout.n1);
    const auto n2 = static_cast<std::size_t>(layout.n2);
    layout.fromUpper.assign(n1, 0.0);
    layout.fromLower.assign(n2, 0.0);
    layout.points.resize(static_cast<std::size_t>(count));
    std::vector<Point>& points = layout.points;
    points.front() = curve.points().front();
    points[n1] = contour.leadingEdge.point;
    points.back() = curve.points().back();
    // The law's fractions, shared by the surfaces when they have as many intervals.
    std::vector<double> fractions(std::max(n1, n2));
    // cos(pi (n - k) / n) = -cos(pi k / n): one cosine for both halves of a surface.
    const auto lawFor = [&](int n) {
        const auto intervals = static_cast<std::size_t>(n);
        for (std::size_t k = 1; 2 * k <= intervals; ++k) {
            const double c = std::cos(kPi * (static_cast<double>(k) / n));
            fractions[k] = 0.5 * (1.0 - c);
            if (2 * k < intervals) {
                fractions[intervals - k] = 0.5 * (1.0 + c);
            }
        }
    };
    lawFor(layout.n1);
    std::size_t hint = 0;
    for (std::size_t k = 1; k < n1; ++k) {
        const Location at = layout.upper.at(fractions[k], hint);
        layout.fromUpper[k] = at.t;
        points[k] = curve.positionOn(at.piece, at.t);
    }
    hint = 0;
    const std::size_t last = points.size() - 1;
    if (n2 != n1) {
        lawFor(layout.n2);
    }
    for (std::size_t k = 1; k < n2; ++k) {
        const Location at = layout.lower.at(fractions[k], hint);
        layout.fromLower[k] = end - at.t;
        points[last - k] = curve.positionOn(at.piece, at.t);
    }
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
    const auto n1 = static_cast<std::size_t>(layout.n1);
    const auto n2 = static_cast<std::size_t>(layout.n2);
    std::vector<Point> points = layout.points;
    const std::size_t last = points.size() - 1;
    const auto shared = static_cast<std::size_t>(
        std::max(0, std::min({kSharedTrailingEdgePoints, layout.n1 - 1, layout.n2 - 1})));
    for (std::size_t k = 1; k <= shared; ++k) {
        double upper = layout.fromUpper[k];
        double lower = layout.fromLower[k];
        if (k == 1 && stretch != 1.0) {
            std::size_t hint = 0;
            upper = layout.upper.at(cosineFraction(1, layout.n1) * stretch, hint).t;
            hint = 0;
            lower = end - layout.lower.at(cosineFraction(1, layout.n2) * stretch, hint).t;
        }
        const double nearer = std::min(upper, lower);
        points[k] = curve.position(nearer);
        points[last - k] = curve.position(end - nearer);
    }
    // Where fewer points are shared than stretched (a surface of two intervals), the first
    // points keep their own distances.
    if (shared == 0 && stretch != 1.0) {
        std::size_t hint = 0;
        if (n1 > 1) {
            points[1] =
                curve.position(layout.upper.at(cosineFraction(1, layout.n1) * stretch, hint).t);
        }
        hint = 0;
        if (n2 > 1) {
            points[last - 1] =
                curve.position(layout.lower.at(cosineFraction(1, layout.n2) * stretch, hint).t);
        }
    }
    return points;
}

// The new points with the law offset on both surfaces so that each first panel is `stretch`
// times the law's (see offsetFraction), every point moved out from the trailing edge; the first
// kSharedTrailingEdgePoints then face each other as in place().
std::vector<Point> placeGraded(const Layout& layout, double stretch) {
    const geometry::ContourCurve& curve = layout.contour->curve;
    const double end = curve.end();
    std::vector<Point> points = layout.points;
    const std::size_t last = points.size() - 1;
    std::vector<double> fromUpper(static_cast<std::size_t>(layout.n1), 0.0);
    std::vector<double> fromLower(static_cast<std::size_t>(layout.n2), 0.0);
    for (const bool upper : {true, false}) {
        const int n = upper ? layout.n1 : layout.n2;
        const WeightedLength& length = upper ? layout.upper : layout.lower;
        const double offset = offsetForFirstShare(n, stretch * cosineFraction(1, n));
        std::size_t hint = 0;
        for (int k = 1; k < n; ++k) {
            const Location at = length.at(offsetFraction(k, n, offset), hint);
            const auto i = static_cast<std::size_t>(k);
            if (upper) {
                fromUpper[i] = at.t;
                points[i] = curve.positionOn(at.piece, at.t);
            } else {
                fromLower[i] = end - at.t;
                points[last - i] = curve.positionOn(at.piece, at.t);
            }
        }
    }
    const auto shared = static_cast<std::size_t>(
        std::max(0, std::min({kSharedTrailingEdgePoints, layout.n1 - 1, layout.n2 - 1})));
    for (std::size_t k = 1; k <= shared; ++k) {
        const double nearer = std::min(fromUpper[k], fromLower[k]);
        points[k] = curve.position(nearer);
        points[last - k] = curve.position(end - nearer);
    }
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
    // hook. Where neither does (surfaces that coincide over the last thousandths of the chord,
    // as thin trailing edges rounded to four or five decimals do), the law is offset so that the
    // first panels grow on, beyond the second point, until they reach where the surfaces part,
    // up to kLongestGradedStretch and three mean intervals. When none does, the stretch that brings
    // the point nearest.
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
    const double graded =
        std::min(kLongestGradedStretch, 3.0 / (shorter * cosineFraction(1, shorter)));
    for (double ratio = longest * kStretchStep; clearance < kLeastClearance && ratio <= graded;
         ratio *= kStretchStep) {
        std::vector<Point> stretched = placeGraded(layout, ratio);
        const double c = trailingEdgeClearance(stretched);
        if (c > clearance) {
            clearance = c;
            points = std::move(stretched);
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
