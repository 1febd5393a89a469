#include "respacing/panel_solution.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace panels {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInvTwoPi = 0.5 / std::numbers::pi;

// log(r2), or 0 where r2 is 0: every term it enters is then multiplied by 0.
double logOf(double r2) {
    return r2 > 0.0 ? std::log(r2) : 0.0;
}

// atan(t) for 0 <= t <= 1, to within an ulp or two: t above 0.66 brought below it by
// atan(t) = pi/4 + atan((t - 1) / (t + 1)), then a rational function of t^2 (the classic minimax
// one of Cephes' atan). The two arguments are chosen between, not branched to, so that the
// processor runs on without guessing; several times quicker than the library's correctly
// rounded atan2, and the solution takes n^2 angles.
double arctangent(double t) {
    constexpr double kMoreBits = 6.123233995736765886130e-17; // pi/2 - its double
    const bool reduced = t > 0.66;
    const double x = reduced ? (t - 1.0) / (t + 1.0) : t;
    const double base = reduced ? 0.25 * kPi : 0.0;
    const double extra = reduced ? 0.5 * kMoreBits : 0.0;
    const double z = x * x;
    const double p = (((-8.750608600031904122785e-1 * z - 1.615753718733365076637e1) * z -
                       7.500855792314704667340e1) *
                          z -
                      1.228866684490136173410e2) *
                         z -
                     6.485021904942025371773e1;
    const double q = ((((z + 2.485846490142306297962e1) * z + 1.650270098316988542046e2) * z +
                       4.328810604912902668951e2) *
                          z +
                      4.853903996359136964868e2) *
                         z +
                     1.945506571482613964425e2;
    return base + (x * (z * p / q) + x + extra);
}

// The angle of (x, y), in [-pi, pi], as std::atan2 gives it to within an ulp or two.
double angleOf(double y, double x) {
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double larger = std::max(ax, ay);
    if (larger == 0.0) {
        return std::signbit(x) ? std::copysign(kPi, y) : std::copysign(0.0, y);
    }
    // The angle in the first quadrant, from the smaller of the two over the larger.
    const double first = arctangent(std::min(ax, ay) / larger);
    double a = ay > ax ? 0.5 * kPi - first : first;
    a = std::signbit(x) ? kPi - a : a;
    return std::copysign(a, y);
}

// An angle difference brought into (-pi, pi].
double wrapped(double angle) {
    if (angle > kPi) {
        return angle - 2.0 * kPi;
    }
    if (angle <= -kPi) {
        return angle + 2.0 * kPi;
    }
    return angle;
}

// The integrals over a straight panel from (0, 0) to (L, 0) of (1/2) ln r^2 and of
// s (1/2) ln r^2, r the distance of the point (X, Y) from (s, 0): the stream function of a
// vortex sheet of unit strength and of one growing as s. g1, g2 are ln r^2 at the two ends (0
// where r is 0), r1, r2 the squared distances, theta the angle the panel subtends at the point
// (positive on the panel's left).
struct SheetIntegrals {
    double constant = 0.0;
    double growing = 0.0;
};

SheetIntegrals sheetIntegrals(double X, double Y, double L, double r1, double r2, double g1,
                              double g2, double theta) {
    SheetIntegrals result;
    result.constant = 0.5 * ((L - X) * g2 + X * g1) - L + Y * theta;
    result.growing = X * result.constant + 0.25 * (r2 * g2 - r1 * g1 - (L - X) * (L - X) + X * X);
    return result;
}

// A panel in the frame of a point: the point's coordinates along and across the panel, which
// starts at a with the unit direction t and has the length L.
struct Local {
    double X = 0.0;
    double Y = 0.0;
};

Local localOf(Point p, Point a, Point t) {
    const Point rel = minus(p, a);
    return {dot(rel, t), cross(t, rel)};
}

// The influence of every node's strength on the stream function at node i: the panels' linear
// sheets, row[0..n-1] (added to).
void streamFunctionRow(const std::vector<Point>& nodes, const std::vector<Point>& directions,
                       const std::vector<double>& lengths, std::size_t i, std::vector<double>& r2,
                       std::vector<double>& g, std::vector<double>& phi, double* row) {
    const std::size_t n = nodes.size();
    const Point p = nodes[i];
    for (std::size_t k = 0; k < n; ++k) {
        const Point d = minus(nodes[k], p);
        r2[k] = d.x * d.x + d.y * d.y;
        g[k] = logOf(r2[k]);
        phi[k] = k == i ? 0.0 : angleOf(d.y, d.x);
    }
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const double L = lengths[j];
        const Local local = localOf(p, nodes[j], directions[j]);
        const double theta = wrapped(phi[j + 1] - phi[j]);
        const SheetIntegrals s =
            sheetIntegrals(local.X, local.Y, L, r2[j], r2[j + 1], g[j], g[j + 1], theta);
        row[j] += kInvTwoPi * (s.constant - s.growing / L);
        row[j + 1] += kInvTwoPi * (s.growing / L);
    }
}

// Solves the square system of m equations held row by row in a (m rows of m + 2 numbers: the
// matrix, then two right-hand sides) by Gaussian elimination with partial pivoting; the two
// solutions are left in x0 and x1. False when the matrix is singular.
//
// The elimination goes by blocks of kBlock pivots: the block's columns are eliminated first, and
// then the rest of every row below takes the block's pivot rows one after the other while it is
// at hand, instead of the whole matrix being swept once per pivot. Every number is worked out by
// the same operations in the same order as by the plain elimination, so the results are the
// same; the matrix only passes through the cache kBlock times less often.
constexpr std::size_t kBlock = 8;

// row -= f * pivot over [from, to).
inline void subtractRow(double* row, const double* pivot, double f, std::size_t from,
                        std::size_t to) {
    for (std::size_t j = from; j < to; ++j) {
        row[j] -= f * pivot[j];
    }
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
// Also built for AVX2 and chosen by the processor when the program starts: the rows are
// subtracted element by element, four at a time, with the same numbers. (Not under
// ThreadSanitizer, whose instrumented code cannot run in the chooser, before its runtime.)
__attribute__((target_clones("avx2", "default")))
#endif
bool solve(std::vector<double>& a, std::size_t m, std::vector<double>& x0,
           std::vector<double>& x1) {
    const std::size_t w = m + 2;
    for (std::size_t k0 = 0; k0 < m; k0 += kBlock) {
        const std::size_t k1 = std::min(k0 + kBlock, m);
        // The block's columns, with their multipliers kept where the eliminated numbers were.
        for (std::size_t k = k0; k < k1; ++k) {
            std::size_t pivot = k;
            double largest = std::fabs(a[k * w + k]);
            for (std::size_t i = k + 1; i < m; ++i) {
                const double v = std::fabs(a[i * w + k]);
                if (v > largest) {
                    largest = v;
                    pivot = i;
                }
            }
            if (!(largest > 0.0) || !std::isfinite(largest)) {
                return false;
            }
            if (pivot != k) {
                std::swap_ranges(a.begin() + static_cast<std::ptrdiff_t>(k * w),
                                 a.begin() + static_cast<std::ptrdiff_t>((k + 1) * w),
                                 a.begin() + static_cast<std::ptrdiff_t>(pivot * w));
            }
            const double* rk = &a[k * w];
            const double inverse = 1.0 / rk[k];
            for (std::size_t i = k + 1; i < m; ++i) {
                double* ri = &a[i * w];
                const double f = ri[k] * inverse;
                ri[k] = f;
                if (f != 0.0) {
                    subtractRow(ri, rk, f, k + 1, k1);
                }
            }
        }
        // The rest of the block's rows, then of every row below, pivot by pivot.
        for (std::size_t i = k0 + 1; i < m; ++i) {
            double* ri = &a[i * w];
            const std::size_t last = std::min(i, k1);
            for (std::size_t q = k0; q < last; ++q) {
                if (ri[q] != 0.0) {
                    subtractRow(ri, &a[q * w], ri[q], k1, w);
                }
            }
        }
    }
    x0.assign(m, 0.0);
    x1.assign(m, 0.0);
    for (std::size_t k = m; k-- > 0;) {
        const double* rk = &a[k * w];
        double s0 = rk[m];
        double s1 = rk[m + 1];
        for (std::size_t j = k + 1; j < m; ++j) {
            s0 -= rk[j] * x0[j];
            s1 -= rk[j] * x1[j];
        }
        x0[k] = s0 / rk[k];
        x1[k] = s1 / rk[k];
    }
    return true;
}

// Twice the area the closed polygon through the nodes encloses, positive counterclockwise.
double signedArea(const std::vector<Point>& nodes) {
    double area = 0.0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Point& a = nodes[i];
        const Point& b = nodes[i + 1 < nodes.size() ? i + 1 : 0];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

double chordOf(const std::vector<Point>& nodes) {
    const Point mid{0.5 * (nodes.front().x + nodes.back().x),
                    0.5 * (nodes.front().y + nodes.back().y)};
    double chord = 0.0;
    for (const Point& p : nodes) {
        chord = std::max(chord, length(minus(p, mid)));
    }
    return chord;
}

// XFOIL takes a trailing edge for sharp when its two points lie nearer each other than this
// share of the chord.
constexpr double kSharpGap = 1e-4;
// The condition's point lies this share of the shorter trailing-edge panel ahead of the edge.
constexpr double kBisectorReach = 0.1;

// The aft bisector of the directions in which the spline through the nodes leaves the trailing
// edge, unit length.
Point aftBisector(const ChordSpline& spline) {
    const Point first = spline.tangentAt(0);
    const Point last = spline.tangentAt(spline.size() - 1);
    const double a = length(first);
    const double b = length(last);
    const Point sum{-first.x / a + last.x / b, -first.y / a + last.y / b};
    const double s = length(sum);
    return {sum.x / s, sum.y / s};
}

// The curve's length weighted by its curvature, in steps a piece.
constexpr int kWeightSteps = 8; // steps a piece for the weighted length
constexpr double kMostWeight = 2.0;
constexpr double kWeightCurvature = 5.0;

// The parameter of the curve's leading edge: the point farthest from the trailing edge's middle,
// where the curve's tangent is square to the line to that middle. Nothing when the farthest
// point is an end (no contour).
std::optional<double> leadingEdgeOn(const ChordSpline& spline) {
    const std::vector<Point>& points = spline.points();
    const std::size_t n = points.size();
    const Point mid{0.5 * (points.front().x + points.back().x),
                    0.5 * (points.front().y + points.back().y)};
    std::size_t farthest = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (length(minus(points[i], mid)) > length(minus(points[farthest], mid))) {
            farthest = i;
        }
    }
    if (farthest == 0 || farthest + 1 == n) {
        return std::nullopt;
    }
    // The distance rises to its largest: d/ds |C - M|^2 / 2 = (C - M) . C' goes from + to -.
    auto rising = [&](std::size_t piece, double s) {
        return dot(minus(spline.at(piece, s), mid), spline.tangent(piece, s));
    };
    const double here = dot(minus(points[farthest], mid), spline.tangentAt(farthest));
    const std::size_t piece = here > 0.0 ? farthest : farthest - 1;
    double lo = spline.knot(piece);
    double hi = spline.knot(piece + 1);
    if (!(rising(piece, lo) > 0.0 && rising(piece, hi) < 0.0)) {
        return spline.knot(farthest);
    }
    for (int step = 0; step < 60; ++step) {
        const double s = 0.5 * (lo + hi);
        if (s == lo || s == hi) {
            break;
        }
        (rising(piece, s) > 0.0 ? lo : hi) = s;
    }
    return 0.5 * (lo + hi);
}

} // namespace

std::optional<std::vector<Point>> curveNodes(const ChordSpline& spline, std::size_t count) {
    const std::optional<double> edge = leadingEdgeOn(spline);
    if (!edge) {
        return std::nullopt;
    }
    // The weighted length at parameters through every piece, the leading edge among them.
    std::vector<double> s;
    std::vector<std::size_t> pieceOf;
    const std::size_t pieces = spline.size() - 1;
    s.reserve(pieces * kWeightSteps + 2);
    for (std::size_t i = 0; i < pieces; ++i) {
        const double s0 = spline.knot(i);
        const double h = spline.knot(i + 1) - s0;
        for (int k = 0; k < kWeightSteps; ++k) {
            const double at = s0 + h * k / kWeightSteps;
            if (!s.empty() && s.back() < *edge && at > *edge) {
                s.push_back(*edge);
                pieceOf.push_back(spline.piece(*edge));
            }
            s.push_back(at);
            pieceOf.push_back(i);
        }
    }
    s.push_back(spline.end());
    pieceOf.push_back(pieces - 1);
    std::vector<double> weighted(s.size(), 0.0);
    double before = 0.0;
    std::size_t edgeAt = 0;
    for (std::size_t q = 0; q < s.size(); ++q) {
        const Point d = spline.tangent(pieceOf[q], s[q]);
        const Point b = spline.bend(pieceOf[q], s[q]);
        const double speed = length(d);
        const double curvature = std::fabs(d.x * b.y - d.y * b.x) / (speed * speed * speed);
        const double rate =
            speed * (1.0 + kMostWeight * std::min(1.0, curvature / kWeightCurvature));
        if (q > 0) {
            weighted[q] = weighted[q - 1] + 0.5 * (before + rate) * (s[q] - s[q - 1]);
        }
        before = rate;
        if (s[q] == *edge) {
            edgeAt = q;
        }
    }
    if (edgeAt == 0) {
        return std::nullopt;
    }
    // The cosine law on each surface, the intervals shared as evenly as they go.
    const std::size_t intervals = count - 1;
    const std::size_t first = intervals / 2;
    const std::size_t second = intervals - first;
    std::vector<double> targets;
    targets.reserve(count);
    const double w0 = weighted[edgeAt];
    const double w1 = weighted.back();
    for (std::size_t k = 0; k <= first; ++k) {
        targets.push_back(w0 * 0.5 * (1.0 - std::cos(std::numbers::pi * k / first)));
    }
    for (std::size_t k = 1; k <= second; ++k) {
        targets.push_back(w0 + (w1 - w0) * 0.5 * (1.0 - std::cos(std::numbers::pi * k / second)));
    }
    std::vector<Point> nodes;
    nodes.reserve(targets.size());
    std::size_t q = 0;
    for (const double target : targets) {
        while (q + 2 < weighted.size() && weighted[q + 1] < target) {
            ++q;
        }
        const double span = weighted[q + 1] - weighted[q];
        const double f = span > 0.0 ? std::clamp((target - weighted[q]) / span, 0.0, 1.0) : 0.0;
        const double at = s[q] + f * (s[q + 1] - s[q]);
        nodes.push_back(spline.at(at));
    }
    nodes.front() = spline.points().front();
    nodes.back() = spline.points().back();
    return nodes;
}

ChordSpline::ChordSpline(const std::vector<Point>& points) : points_(points) {
    const std::size_t n = points_.size();
    s_.assign(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        s_[i] = s_[i - 1] + length(minus(points_[i], points_[i - 1]));
    }
    d_.assign(n, Point{});
    if (n < 2) {
        return;
    }
    auto slope = [&](std::size_t i) {
        const double h = s_[i + 1] - s_[i];
        return Point{(points_[i + 1].x - points_[i].x) / h, (points_[i + 1].y - points_[i].y) / h};
    };
    if (n == 2) {
        d_[0] = d_[1] = slope(0);
        return;
    }
    // The tridiagonal system of the derivatives: continuity of the second derivative at every
    // inner point, and at each end a parabola over the end piece (d0 + d1 = 2 * its slope).
    std::vector<double> c(n, 0.0);
    std::vector<Point> r(n);
    const Point first = slope(0);
    c[0] = 1.0;
    r[0] = {2.0 * first.x, 2.0 * first.y};
    for (std::size_t i = 1; i < n; ++i) {
        double lower = 0.0;
        double diagonal = 0.0;
        double upper = 0.0;
        Point right;
        if (i + 1 < n) {
            const double h0 = s_[i] - s_[i - 1];
            const double h1 = s_[i + 1] - s_[i];
            const Point d0 = slope(i - 1);
            const Point d1 = slope(i);
            lower = h1;
            diagonal = 2.0 * (h0 + h1);
            upper = h0;
            right = {3.0 * (h1 * d0.x + h0 * d1.x), 3.0 * (h1 * d0.y + h0 * d1.y)};
        } else {
            const Point d0 = slope(i - 1);
            lower = 1.0;
            diagonal = 1.0;
            right = {2.0 * d0.x, 2.0 * d0.y};
        }
        const double pivot = diagonal - lower * c[i - 1];
        c[i] = upper / pivot;
        r[i] = {(right.x - lower * r[i - 1].x) / pivot, (right.y - lower * r[i - 1].y) / pivot};
    }
    d_[n - 1] = r[n - 1];
    for (std::size_t i = n - 1; i-- > 0;) {
        d_[i] = {r[i].x - c[i] * d_[i + 1].x, r[i].y - c[i] * d_[i + 1].y};
    }
}

std::size_t ChordSpline::piece(double s) const {
    const auto above = std::upper_bound(s_.begin(), s_.end(), s);
    const std::size_t i =
        above == s_.begin() ? 0 : static_cast<std::size_t>(above - s_.begin()) - 1;
    return std::min(i, s_.size() - 2);
}

Point ChordSpline::at(std::size_t i, double s) const {
    const double h = s_[i + 1] - s_[i];
    const double t = (s - s_[i]) / h;
    const double u = 1.0 - t;
    const double h00 = (1.0 + 2.0 * t) * u * u;
    const double h10 = t * u * u * h;
    const double h01 = t * t * (3.0 - 2.0 * t);
    const double h11 = t * t * (t - 1.0) * h;
    const Point& a = points_[i];
    const Point& b = points_[i + 1];
    return {h00 * a.x + h10 * d_[i].x + h01 * b.x + h11 * d_[i + 1].x,
            h00 * a.y + h10 * d_[i].y + h01 * b.y + h11 * d_[i + 1].y};
}

Point ChordSpline::tangent(std::size_t i, double s) const {
    const double h = s_[i + 1] - s_[i];
    const double t = (s - s_[i]) / h;
    const double e = 6.0 * t * (t - 1.0) / h; // d h00/ds; d h01/ds is -e
    const double f0 = (3.0 * t - 4.0) * t + 1.0;
    const double f1 = (3.0 * t - 2.0) * t;
    const Point& a = points_[i];
    const Point& b = points_[i + 1];
    return {e * (a.x - b.x) + f0 * d_[i].x + f1 * d_[i + 1].x,
            e * (a.y - b.y) + f0 * d_[i].y + f1 * d_[i + 1].y};
}

Point ChordSpline::bend(std::size_t i, double s) const {
    const double h = s_[i + 1] - s_[i];
    const double t = (s - s_[i]) / h;
    const double e = (12.0 * t - 6.0) / (h * h);
    const double f0 = (6.0 * t - 4.0) / h;
    const double f1 = (6.0 * t - 2.0) / h;
    const Point& a = points_[i];
    const Point& b = points_[i + 1];
    return {e * (a.x - b.x) + f0 * d_[i].x + f1 * d_[i + 1].x,
            e * (a.y - b.y) + f0 * d_[i].y + f1 * d_[i + 1].y};
}

TrailingEdgeCondition trailingEdgeCondition(const std::vector<Point>& nodes) {
    TrailingEdgeCondition condition;
    const std::size_t n = nodes.size();
    if (n < 3) {
        return condition;
    }
    const Point first = nodes.front();
    const Point last = nodes.back();
    condition.sharp = length(minus(first, last)) < kSharpGap * chordOf(nodes);
    if (!condition.sharp) {
        return condition;
    }
    const ChordSpline spline(nodes);
    const Point aft = aftBisector(spline);
    const double shorter =
        std::min(length(minus(nodes[1], first)), length(minus(nodes[n - 2], last)));
    const double reach = kBisectorReach * shorter;
    const Point mid{0.5 * (first.x + last.x), 0.5 * (first.y + last.y)};
    condition.at = {mid.x - reach * aft.x, mid.y - reach * aft.y};
    auto offLine = [&](Point a, Point b) {
        const Point d = minus(b, a);
        return std::fabs(cross(d, minus(condition.at, a))) / length(d);
    };
    condition.clearance = std::min(offLine(first, nodes[1]), offLine(nodes[n - 2], last)) / reach;
    return condition;
}

std::optional<std::vector<double>> liftCoefficients(const std::vector<Point>& given,
                                                    const std::vector<double>& alphas) {
    const std::size_t n = given.size();
    if (n < 3) {
        return std::nullopt;
    }
    // The solution takes the nodes counterclockwise, as XFOIL turns them.
    std::vector<Point> nodes = given;
    if (signedArea(nodes) < 0.0) {
        std::reverse(nodes.begin(), nodes.end());
    }
    std::vector<Point> directions(n - 1);
    std::vector<double> lengths(n - 1);
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const Point d = minus(nodes[j + 1], nodes[j]);
        const double L = length(d);
        if (!(L > 0.0)) {
            return std::nullopt;
        }
        lengths[j] = L;
        directions[j] = {d.x / L, d.y / L};
    }
    const TrailingEdgeCondition condition = trailingEdgeCondition(nodes);

    // Unknowns: the strengths at the n nodes, then the stream function of the surface.
    const std::size_t m = n + 1;
    const std::size_t w = m + 2;
    std::vector<double> a(m * w, 0.0);
    std::vector<double> r2(n);
    std::vector<double> g(n);
    std::vector<double> phi(n);
    for (std::size_t i = 0; i < n; ++i) {
        double* row = &a[i * w];
        streamFunctionRow(nodes, directions, lengths, i, r2, g, phi, row);
        row[n] = -1.0;
        // The free stream's stream function y cos(alpha) - x sin(alpha), at alpha = 0 and 90
        // degrees, to the right-hand sides.
        row[m] = -nodes[i].y;
        row[m + 1] = nodes[i].x;
    }
    if (!condition.sharp) {
        // The panel across the blunt trailing edge, from the last node to the first: a uniform
        // source of half the jump of strength times its sine to the bisector, and a uniform
        // sheet of vorticity of minus half the jump times its cosine.
        const ChordSpline spline(nodes);
        const Point first = spline.tangentAt(0);
        const Point last = spline.tangentAt(n - 1);
        const Point aft{0.5 * (last.x - first.x), 0.5 * (last.y - first.y)};
        const Point gap = minus(nodes.front(), nodes.back());
        const double L = length(gap);
        const Point t{gap.x / L, gap.y / L};
        const double sourceShare = cross(aft, gap) / L;
        const double sheetShare = dot(aft, gap) / L;
        for (std::size_t i = 0; i < n; ++i) {
            Local local = localOf(nodes[i], nodes.back(), t);
            const double X = local.X;
            const double Y = local.Y == 0.0 ? 0.0 : local.Y; // the inside at the end nodes
            const double r1 = X * X + Y * Y;
            const double rb = (X - L) * (X - L) + Y * Y;
            const double g1 = logOf(r1);
            const double g2 = logOf(rb);
            const double t1 = std::atan2(Y, X);
            const double t2 = std::atan2(Y, X - L);
            const double source = (X * t1 + 0.5 * Y * g1) - ((X - L) * t2 + 0.5 * Y * g2);
            const double sheet = 0.5 * (X * g1 + (L - X) * g2) - L + Y * (t2 - t1);
            const double c = kInvTwoPi * (0.5 * sourceShare * source - 0.5 * sheetShare * sheet);
            a[i * w] += c;
            a[i * w + n - 1] -= c;
        }
    } else {
        // At a sharp trailing edge the equations of its two nodes are alike: the last one's is
        // replaced by no velocity along the bisector at the point just inside.
        const ChordSpline spline(nodes);
        const Point aft = aftBisector(spline);
        const Point across{-aft.y, aft.x};
        double* row = &a[(n - 1) * w];
        std::fill(row, row + w, 0.0);
        const Point p = condition.at;
        for (std::size_t j = 0; j + 1 < n; ++j) {
            const double L = lengths[j];
            const Point t = directions[j];
            const Local local = localOf(p, nodes[j], t);
            const double X = local.X;
            const double Y = local.Y;
            const double r1 = X * X + Y * Y;
            const double rb = (X - L) * (X - L) + Y * Y;
            const double g1 = logOf(r1);
            const double g2 = logOf(rb);
            const double theta = std::atan2(Y, X - L) - std::atan2(Y, X);
            const SheetIntegrals s = sheetIntegrals(X, Y, L, r1, rb, g1, g2, theta);
            const double along = dot(across, t);
            const double normal = cross(t, across);
            const double dConstant = 0.5 * (g1 - g2) * along + theta * normal;
            const double dGrowing =
                (s.constant - 0.5 * L * g2) * along + (X * theta + 0.5 * Y * (g2 - g1)) * normal;
            row[j] += kInvTwoPi * (dConstant - dGrowing / L);
            row[j + 1] += kInvTwoPi * (dGrowing / L);
        }
        row[m] = -aft.x;
        row[m + 1] = -aft.y;
    }
    // The Kutta condition.
    a[n * w] = 1.0;
    a[n * w + n - 1] = 1.0;

    std::vector<double> zero;
    std::vector<double> ninety;
    if (!solve(a, m, zero, ninety)) {
        return std::nullopt;
    }
    std::vector<double> lifts;
    lifts.reserve(alphas.size());
    for (const double alpha : alphas) {
        const double ca = std::cos(alpha);
        const double sa = std::sin(alpha);
        double lift = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = i + 1 < n ? i + 1 : 0;
            const double gi = ca * zero[i] + sa * ninety[i];
            const double gk = ca * zero[k] + sa * ninety[k];
            const double dx = (nodes[k].x - nodes[i].x) * ca + (nodes[k].y - nodes[i].y) * sa;
            lift += dx * 0.5 * ((1.0 - gi * gi) + (1.0 - gk * gk));
        }
        if (!std::isfinite(lift)) {
            return std::nullopt;
        }
        lifts.push_back(lift);
    }
    return lifts;
}

} // namespace panels
