#include "geometry/contour_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace geometry {

namespace {

// Nodes and weights of 8-point Gauss-Legendre quadrature on [-1, 1], positive half.
constexpr double kNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                              0.9602898564975363};
constexpr double kWeights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                0.1012285362903763};

// The share of a piece's length within which a point found by its arc length is taken as found.
constexpr double kArcTolerance = 1e-14;

// Times the curve is fitted again over the arc length of its previous fit.
constexpr int kRefits = 1;

double norm(Point p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// The slopes at the knots t of the cubic spline through the values v whose end pieces have no
// third derivative (each is a parabola), the end condition of XFOIL's own spline: the curve then
// follows the points as XFOIL, the next tool of most users, sees them, which keeps its lift on
// the new points closest to its lift on the original. Three points give the parabola through
// them. Both coordinates share the system.
std::vector<Point> splineSlopes(const std::vector<double>& t, const std::vector<Point>& v) {
    const std::size_t n = t.size();
    std::vector<double> h(n - 1);
    std::vector<Point> delta(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        h[i] = t[i + 1] - t[i];
        delta[i] = {(v[i + 1].x - v[i].x) / h[i], (v[i + 1].y - v[i].y) / h[i]};
    }
    std::vector<Point> slope(n);
    if (n == 3) {
        const double w = h[0] + h[1];
        const Point c = {(delta[1].x - delta[0].x) / w, (delta[1].y - delta[0].y) / w};
        slope[0] = {delta[0].x - c.x * h[0], delta[0].y - c.y * h[0]};
        slope[1] = {delta[0].x + c.x * h[0], delta[0].y + c.y * h[0]};
        slope[2] = {delta[1].x + c.x * h[1], delta[1].y + c.y * h[1]};
        return slope;
    }

    // Row i: h[i] m[i-1] + 2 (h[i-1] + h[i]) m[i] + h[i-1] m[i+1] = 3 (h[i] delta[i-1] +
    // h[i-1] delta[i]). A parabola on an end piece has the mean of its end slopes equal to its
    // chord's slope: m[0] + m[1] = 2 delta[0], m[k-1] + m[k] = 2 delta[k-1]. Eliminated from the
    // first row down as each row is made, its right-hand side kept in slope, then substituted
    // back.
    const std::size_t k = n - 1;
    const auto upper = [&](std::size_t i) { return i == 0 ? 1.0 : h[i - 1]; };
    std::vector<double> diag(n);
    diag[0] = 1.0;
    slope[0] = {2.0 * delta[0].x, 2.0 * delta[0].y};
    for (std::size_t i = 1; i < n; ++i) {
        const bool end = i == k;
        const double lower = end ? 1.0 : h[i];
        const double d = end ? 1.0 : 2.0 * (h[i - 1] + h[i]);
        const Point rhs = end ? Point{2.0 * delta[k - 1].x, 2.0 * delta[k - 1].y}
                              : Point{3.0 * (h[i] * delta[i - 1].x + h[i - 1] * delta[i].x),
                                      3.0 * (h[i] * delta[i - 1].y + h[i - 1] * delta[i].y)};
        const double f = lower / diag[i - 1];
        diag[i] = d - f * upper(i - 1);
        slope[i] = {rhs.x - f * slope[i - 1].x, rhs.y - f * slope[i - 1].y};
    }
    slope[k] = {slope[k].x / diag[k], slope[k].y / diag[k]};
    for (std::size_t i = k; i-- > 0;) {
        slope[i] = {(slope[i].x - upper(i) * slope[i + 1].x) / diag[i],
                    (slope[i].y - upper(i) * slope[i + 1].y) / diag[i]};
    }
    return slope;
}

} // namespace

Result<ContourCurve> ContourCurve::build(const std::vector<Point>& points, Fit fit) {
    if (points.size() < 3) {
        return Result<ContourCurve>::failure("The contour has " + std::to_string(points.size()) +
                                             (points.size() == 1 ? " point" : " points") +
                                             "; a curve needs at least 3");
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            return Result<ContourCurve>::failure("Point " + std::to_string(i + 1) +
                                                 " has a coordinate that is not a finite number");
        }
        if (i > 0 && points[i] == points[i - 1]) {
            return Result<ContourCurve>::failure("Points " + std::to_string(i) + " and " +
                                                 std::to_string(i + 1) + " are the same point");
        }
    }
    ContourCurve curve;
    curve.fit_ = fit;
    curve.points_ = points;
    curve.t_.assign(points.size(), 0.0);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point d = {points[i].x - points[i - 1].x, points[i].y - points[i - 1].y};
        const double chord = norm(d);
        curve.t_[i] = curve.t_[i - 1] + chord;
        if (!(chord > 0.0) || !std::isfinite(curve.t_[i])) {
            return Result<ContourCurve>::failure("The distance from point " + std::to_string(i) +
                                                 " to point " + std::to_string(i + 1) +
                                                 " is not a usable number");
        }
    }
    curve.fitOverKnots();
    for (int pass = 0; fit == Fit::ArcLength && pass < kRefits; ++pass) {
        std::vector<double> s = curve.s_;
        bool usable = std::isfinite(s.back());
        for (std::size_t i = 1; usable && i < s.size(); ++i) {
            usable = s[i] > s[i - 1];
        }
        if (!usable) {
            break; // keep the fit over the chord lengths or the previous arc lengths
        }
        curve.t_ = std::move(s);
        curve.fitOverKnots();
    }
    if (!std::isfinite(curve.length())) {
        return Result<ContourCurve>::failure("The coordinates are too large for a curve");
    }
    // The tangent at knot i is its slope; for the arc-length fit, to the last bit as
    // tangent(knot(i)) gives it (on piece i, the last on the last piece), which the check for
    // poor panels has always used.
    if (fit == Fit::ChordLength) {
        curve.knotTangents_ = curve.d_;
        return curve;
    }
    const std::size_t lastPiece = curve.points_.size() - 2;
    curve.knotTangents_.resize(curve.points_.size());
    for (std::size_t i = 0; i < curve.points_.size(); ++i) {
        curve.knotTangents_[i] = curve.tangentOn(std::min(i, lastPiece), curve.t_[i]);
    }
    return curve;
}

void ContourCurve::fitOverKnots() {
    d_ = splineSlopes(t_, points_);
    s_.assign(points_.size(), 0.0);
    if (fit_ == Fit::ChordLength) {
        // Simpson's rule, the speed at the knots being the length of the slopes and the
        // Hermite piece's slope at its middle 3/2 its chord's less a quarter of its end slopes:
        // one square root a piece.
        double before = norm(d_[0]);
        for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
            const double after = norm(d_[i + 1]);
            const double h = t_[i + 1] - t_[i];
            const Point p0 = points_[i];
            const Point p1 = points_[i + 1];
            const double middle = norm({1.5 * (p1.x - p0.x) / h - 0.25 * (d_[i].x + d_[i + 1].x),
                                        1.5 * (p1.y - p0.y) / h - 0.25 * (d_[i].y + d_[i + 1].y)});
            s_[i + 1] = s_[i] + h / 6.0 * (before + 4.0 * middle + after);
            before = after;
        }
        return;
    }
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        s_[i + 1] = s_[i] + pieceLength(i, t_[i + 1]);
    }
}

std::size_t ContourCurve::piece(double t) const {
    const auto above = std::upper_bound(t_.begin() + 1, t_.end() - 1, t);
    return static_cast<std::size_t>(above - t_.begin()) - 1;
}

Point ContourCurve::positionOn(std::size_t i, double t) const {
    const double h = t_[i + 1] - t_[i];
    const double u = (t - t_[i]) / h;
    const double u2 = u * u;
    const double u3 = u2 * u;
    const double h00 = 2.0 * u3 - 3.0 * u2 + 1.0;
    const double h10 = (u3 - 2.0 * u2 + u) * h;
    const double h01 = 3.0 * u2 - 2.0 * u3;
    const double h11 = (u3 - u2) * h;
    const Point& p0 = points_[i];
    const Point& p1 = points_[i + 1];
    return {h00 * p0.x + h10 * d_[i].x + h01 * p1.x + h11 * d_[i + 1].x,
            h00 * p0.y + h10 * d_[i].y + h01 * p1.y + h11 * d_[i + 1].y};
}

Point ContourCurve::tangentOn(std::size_t i, double t) const {
    const double h = t_[i + 1] - t_[i];
    const double u = (t - t_[i]) / h;
    const double g00 = (6.0 * u * u - 6.0 * u) / h;
    const double g10 = 3.0 * u * u - 4.0 * u + 1.0;
    const double g01 = -g00;
    const double g11 = 3.0 * u * u - 2.0 * u;
    const Point& p0 = points_[i];
    const Point& p1 = points_[i + 1];
    return {g00 * p0.x + g10 * d_[i].x + g01 * p1.x + g11 * d_[i + 1].x,
            g00 * p0.y + g10 * d_[i].y + g01 * p1.y + g11 * d_[i + 1].y};
}

Point ContourCurve::curvatureVectorOn(std::size_t i, double t) const {
    const double h = t_[i + 1] - t_[i];
    const double u = (t - t_[i]) / h;
    const double k00 = (12.0 * u - 6.0) / (h * h);
    const double k10 = (6.0 * u - 4.0) / h;
    const double k01 = -k00;
    const double k11 = (6.0 * u - 2.0) / h;
    const Point& p0 = points_[i];
    const Point& p1 = points_[i + 1];
    return {k00 * p0.x + k10 * d_[i].x + k01 * p1.x + k11 * d_[i + 1].x,
            k00 * p0.y + k10 * d_[i].y + k01 * p1.y + k11 * d_[i + 1].y};
}

double ContourCurve::pieceLength(std::size_t i, double to) const {
    const double from = t_[i];
    const double half = 0.5 * (to - from);
    const double mid = from + half;
    if (fit_ == Fit::ChordLength) {
        return (to - from) / 6.0 *
               (norm(tangentOn(i, from)) + 4.0 * norm(tangentOn(i, mid)) + norm(tangentOn(i, to)));
    }
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) {
        sum += kWeights[k] * (norm(tangentOn(i, mid - half * kNodes[k])) +
                              norm(tangentOn(i, mid + half * kNodes[k])));
    }
    return half * sum;
}

double ContourCurve::arcLength(double t) const {
    const std::size_t i = piece(t);
    return s_[i] + pieceLength(i, t);
}

double ContourCurve::parameterAt(double s) const {
    if (s <= 0.0) {
        return t_.front();
    }
    if (s >= s_.back()) {
        return t_.back();
    }
    const auto above = std::upper_bound(s_.begin() + 1, s_.end() - 1, s);
    const std::size_t i = static_cast<std::size_t>(above - s_.begin()) - 1;
    const double target = s - s_[i];
    double lo = t_[i];
    double hi = t_[i + 1];
    double t = lo + (hi - lo) * (target / (s_[i + 1] - s_[i]));
    // Newton's method on the length of the piece, kept inside the bracket by bisection.
    for (int iteration = 0; iteration < 50; ++iteration) {
        const double excess = pieceLength(i, t) - target;
        if (std::fabs(excess) <= kArcTolerance * (s_[i + 1] - s_[i])) {
            break; // as close as the quadrature's rounding lets the length be
        }
        if (excess > 0.0) {
            hi = t;
        } else {
            lo = t;
        }
        const double speed = norm(tangentOn(i, t));
        double next = speed > 0.0 ? t - excess / speed : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) {
            next = 0.5 * (lo + hi);
        }
        if (std::fabs(next - t) <= 1e-15 * (t_[i + 1] - t_[i]) || next == t) {
            t = next;
            break;
        }
        t = next;
    }
    return t;
}

} // namespace geometry
