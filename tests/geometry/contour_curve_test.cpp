// The contour curve: exact on what a cubic holds, its arc length on a circle, and its distance
// from exact NACA sections.

#include "geometry/contour_curve.h"
#include "tests/geometry/naca_sections.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using geometry::ContourCurve;
using geometry::Point;

constexpr double kPi = 3.14159265358979323846;

// Both fits: the arc-length one of the normalization and the chord-length one of the spacing
// along the contour.
constexpr ContourCurve::Fit kFits[] = {ContourCurve::Fit::ArcLength,
                                       ContourCurve::Fit::ChordLength};

const char* nameOf(ContourCurve::Fit fit) {
    return fit == ContourCurve::Fit::ArcLength ? "arc-length fit" : "chord-length fit";
}

ContourCurve curveThrough(const std::vector<Point>& points,
                          ContourCurve::Fit fit = ContourCurve::Fit::ArcLength) {
    Result<ContourCurve> curve = ContourCurve::build(points, fit);
    if (!curve) {
        ADD_FAILURE() << curve.reason();
        std::abort();
    }
    return std::move(*curve);
}

TEST(ContourCurve, PassesThroughItsPointsAndHitsTheEndsExactly) {
    const std::vector<Point> points = naca::contour(naca::fromDigits("2412"));
    for (const ContourCurve::Fit fit : kFits) {
        const ContourCurve curve = curveThrough(points, fit);
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(curve.position(curve.knot(i)), points[i]) << nameOf(fit) << ", point " << i;
            const Point d = curve.tangent(curve.knot(i));
            EXPECT_EQ(curve.tangentAtKnot(i), d) << nameOf(fit) << ", point " << i;
        }
        EXPECT_EQ(curve.parameterAt(0.0), 0.0) << nameOf(fit);
        EXPECT_EQ(curve.parameterAt(curve.length()), curve.end()) << nameOf(fit);
    }
}

TEST(ContourCurve, FollowsAStraightLineAtUnitSpeed) {
    // Uneven points on a line: every fit of a line is the line, and its arc length the distance.
    const std::vector<Point> points = {{0, 0}, {0.1, 0.2}, {0.15, 0.3}, {0.6, 1.2}, {1, 2}};
    const double length = std::sqrt(5.0);
    for (const ContourCurve::Fit fit : kFits) {
        const ContourCurve curve = curveThrough(points, fit);
        EXPECT_NEAR(curve.length(), length, 1e-14) << nameOf(fit);
        for (double s : {0.05, 0.3, 1.0, 2.0}) {
            const Point p = curve.position(curve.parameterAt(s));
            EXPECT_NEAR(p.x, s / length, 1e-13) << nameOf(fit) << ", " << s;
            EXPECT_NEAR(p.y, 2.0 * s / length, 1e-13) << nameOf(fit) << ", " << s;
            const Point d = curve.tangent(curve.parameterAt(s));
            EXPECT_NEAR(std::hypot(d.x, d.y), 1.0, 1e-12) << nameOf(fit) << ", " << s;
        }
    }
}

TEST(ContourCurve, ArcLengthOfACircleWithinItsOrderOfAccuracy) {
    // 41 points on three quarters of the unit circle: the length is 3 pi / 2, and the curve lies
    // on the circle to the fourth order of the spacing (0.118): within 1e-5, the largest error
    // in the end pieces, parabolas instead of arcs of the known slope. They make the length the
    // less precise, short by 1.5e-6.
    std::vector<Point> points;
    for (int k = 0; k <= 40; ++k) {
        const double a = 1.5 * kPi * k / 40;
        points.push_back({std::cos(a), std::sin(a)});
    }
    for (const ContourCurve::Fit fit : kFits) {
        const ContourCurve curve = curveThrough(points, fit);
        EXPECT_NEAR(curve.length(), 1.5 * kPi, 2e-6) << nameOf(fit);
        for (int k = 0; k <= 400; ++k) {
            const Point p = curve.position(curve.end() * k / 400);
            EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-5) << nameOf(fit) << ", " << k;
        }
        // Half-way along, by arc length, is the angle 3 pi / 4.
        const Point half = curve.position(curve.parameterAt(0.5 * curve.length()));
        EXPECT_NEAR(half.x, std::cos(0.75 * kPi), 2e-6) << nameOf(fit);
        EXPECT_NEAR(half.y, std::sin(0.75 * kPi), 2e-6) << nameOf(fit);
    }
}

TEST(ContourCurve, ThreePointsGiveTheParabola) {
    const std::vector<Point> points = {{1, 1}, {0, 0}, {1, -1}};
    const ContourCurve curve = curveThrough(points);
    for (int k = 0; k <= 20; ++k) {
        const Point p = curve.position(curve.end() * k / 20);
        EXPECT_NEAR(p.x, p.y * p.y, 0.02) << k; // a parabola in t, close to x = y^2
    }
    EXPECT_EQ(curve.position(curve.knot(1)), (Point{0, 0}));
}

// Every point of the curve, sampled ten to a piece, within 3e-6 chord of the exact section.
TEST(ContourCurve, WithinThreeMillionthsOfExactNacaSections) {
    for (const auto& [digits, fit] : [] {
             std::vector<std::pair<const char*, ContourCurve::Fit>> cases;
             for (const char* d : naca::sections()) {
                 for (const ContourCurve::Fit f : kFits) {
                     cases.emplace_back(d, f);
                 }
             }
             return cases;
         }()) {
        const naca::Section section = naca::fromDigits(digits);
        const ContourCurve curve = curveThrough(naca::contour(section), fit);
        double worst = 0.0;
        double worstAt = 0.0;
        for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
            for (int k = 1; k < 10; ++k) {
                const double t = curve.knot(i) + (curve.knot(i + 1) - curve.knot(i)) * k / 10.0;
                const Point p = curve.position(t);
                const double d = naca::distanceFromExact(section, p);
                if (d > worst) {
                    worst = d;
                    worstAt = p.x;
                }
            }
        }
        std::printf("NACA %s, %s: curve within %.3g chord of the exact contour (worst at x = "
                    "%.4f)\n",
                    digits, nameOf(fit), worst, worstAt);
        EXPECT_LE(worst, 3e-6) << "NACA " << digits << ", " << nameOf(fit) << " at x = " << worstAt;
    }
}

struct Refused {
    const char* what;
    std::vector<Point> points;
    const char* message;
};

TEST(ContourCurve, RefusesWhatItCannotFit) {
    const double inf = INFINITY;
    const std::vector<Refused> cases = {
        {"two points", {{1, 0}, {0, 0}}, "The contour has 2 points; a curve needs at least 3"},
        {"a repeated point", {{1, 0}, {0, 0}, {0, 0}, {1, 1}}, "Points 2 and 3 are the same point"},
        {"infinity", {{1, 0}, {0, inf}, {1, 1}}, "Point 2 has a coordinate that is not a finite"},
        {"not a number", {{1, 0}, {0, 0}, {NAN, 1}}, "Point 3 has a coordinate that is not a"},
        {"too large", {{1, 0}, {-1e308, 0}, {1e308, 1}}, "The distance from point 1 to point 2"},
    };
    for (const Refused& c : cases) {
        const Result<ContourCurve> curve = ContourCurve::build(c.points);
        EXPECT_FALSE(curve) << c.what;
        EXPECT_EQ(curve.reason().rfind(c.message, 0), 0U) << c.what << ": " << curve.reason();
    }
}

} // namespace
