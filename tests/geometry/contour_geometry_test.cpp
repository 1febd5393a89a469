// The contour's leading edge, its checks, the distance to its curve and the normalization.

#include "geometry/contour_geometry.h"
#include "tests/geometry/contour_fixtures.h"
#include "tests/geometry/naca_sections.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using geometry::Point;

constexpr double kPi = 3.14159265358979323846;

// An ellipse of chord 1 and thickness 0.2 listed from (1, 0) round (0, 0) back to (1, 0), at n
// equal steps of the angle, the ends and an even n's nose exactly; an odd n puts the nose
// between two points.
std::vector<Point> ellipse(int n) {
    std::vector<Point> points;
    for (int k = 0; k <= n; ++k) {
        const double a = 2.0 * kPi * k / n;
        const bool end = k == 0 || k == n;
        const bool nose = 2 * k == n;
        points.push_back({end ? 1.0 : (nose ? 0.0 : 0.5 + 0.5 * std::cos(a)),
                          end || nose ? 0.0 : 0.1 * std::sin(a)});
    }
    return points;
}

// p turned by angle, scaled by s and moved by d.
Point moved(Point p, double angle, double s, Point d) {
    return {s * (std::cos(angle) * p.x - std::sin(angle) * p.y) + d.x,
            s * (std::sin(angle) * p.x + std::cos(angle) * p.y) + d.y};
}

TEST(LeadingEdge, FoundOnTheCurveBetweenTwoPoints) {
    const std::vector<Point> points = ellipse(201); // nose half-way between points 100 and 101
    const geometry::Contour contour = contourOf(points);
    const Point le = contour.leadingEdge.point;
    EXPECT_NEAR(le.x, 0.0, 1e-6);
    EXPECT_NEAR(le.y, 0.0, 1e-6);
    const double nearestDataPoint = std::hypot(points[100].x - le.x, points[100].y - le.y);
    EXPECT_GT(nearestDataPoint, 1e-3); // not a data point
    // The tangent there is perpendicular to the line to the trailing-edge midpoint.
    const Point t = contour.curve.tangent(contour.leadingEdge.t);
    const Point mid = geometry::trailingEdgeMidpoint(points);
    EXPECT_NEAR((le.x - mid.x) * t.x + (le.y - mid.y) * t.y, 0.0, 1e-14);
    EXPECT_GT(contour.leadingEdge.t, contour.curve.knot(100));
    EXPECT_LT(contour.leadingEdge.t, contour.curve.knot(101));
}

TEST(LeadingEdge, OfAnExactCamberedSectionLiesAheadOfItsFirstCamberStation) {
    // NACA 4412: the thickness is laid off square to the camber line, so the farthest point from
    // the trailing edge lies a little ahead of (0, 0) and below it, on the exact contour.
    const naca::Section section = naca::fromDigits("4412");
    const geometry::Contour contour = contourOf(naca::contour(section));
    const Point le = contour.leadingEdge.point;
    EXPECT_LT(le.x, 0.0);
    EXPECT_LT(naca::distanceFromExact(section, le), 1e-6);
    double farthest = 0.0;
    for (int k = 0; k <= 200000; ++k) {
        const Point p = naca::exact(section, -0.1 + 0.2 * k / 200000);
        farthest = std::max(farthest, std::hypot(p.x - 1.0, p.y));
    }
    EXPECT_NEAR(std::hypot(le.x - 1.0, le.y), farthest, 5e-7); // the curve's own accuracy there
}

TEST(DistanceToCurve, OfPointsOffACircle) {
    std::vector<Point> points;
    for (int k = 0; k <= 60; ++k) {
        const double a = 1.8 * kPi * k / 60;
        points.push_back({std::cos(a), std::sin(a)});
    }
    const auto curve = geometry::ContourCurve::build(points);
    ASSERT_TRUE(curve) << curve.reason();
    for (const double r : {0.5, 0.99, 1.0, 1.3}) {
        for (const double a : {0.3, 1.0, 2.71, 5.0}) {
            EXPECT_NEAR(geometry::distanceToCurve(*curve, {r * std::cos(a), r * std::sin(a)}),
                        std::fabs(r - 1.0), 1e-6)
                << r << " " << a;
        }
    }
}

TEST(Normalize, PassesAnAlreadyNormalizedContourThroughBitForBit) {
    // Each has its smallest-x point at (0, 0) and its trailing-edge midpoint at (1, 0), although
    // the leading edge on its curve need not be exactly (0, 0).
    struct Case {
        const char* what;
        std::vector<Point> points;
        std::size_t leadingEdge;
    };
    std::vector<Point> openEdge = naca::contour(naca::fromDigits("0021"));
    openEdge.front().y = 0.002;
    openEdge.back().y = -0.002;
    const std::vector<Case> cases = {
        {"NACA 0012", naca::contour(naca::fromDigits("0012")), 60},
        {"NACA 0021 with an open trailing edge", openEdge, 60},
        {"an ellipse", ellipse(40), 20},
    };
    for (const Case& c : cases) {
        const auto normalized = geometry::normalizeContour(c.points);
        ASSERT_TRUE(normalized) << c.what << ": " << normalized.reason();
        EXPECT_TRUE(normalized->unchanged) << c.what;
        EXPECT_TRUE(normalized->points == c.points) << c.what;
        EXPECT_EQ(normalized->leadingEdgeIndex, c.leadingEdge) << c.what;
    }
}

TEST(Normalize, DropsRepeatedPoints) {
    std::vector<Point> points = naca::contour(naca::fromDigits("0012"));
    const std::vector<Point> plain = points;
    points.insert(points.begin() + 30, points[30]);
    points.insert(points.begin() + 60, points[60]);
    const auto normalized = geometry::normalizeContour(points);
    ASSERT_TRUE(normalized) << normalized.reason();
    EXPECT_TRUE(normalized->points == plain);
}

TEST(Normalize, UndoesAShiftATurnAndAScale) {
    // The same section, moved three ways: each normalizes to the same points, with the leading
    // edge found on the curve at exactly (0, 0) and the trailing-edge midpoint at (1, 0).
    const std::vector<Point> section = naca::contour(naca::fromDigits("4415"));
    struct Move {
        double angle, scale;
        Point shift;
    };
    const std::vector<Move> moves = {
        {0.0, 1.0, {0.25, 0.0}}, {0.3, 1.0, {0.0, 0.0}}, {-0.2, 37.5, {-3.0, 12.0}}};
    std::vector<std::vector<Point>> results;
    for (const Move& m : moves) {
        std::vector<Point> copy;
        for (const Point& p : section) {
            copy.push_back(moved(p, m.angle, m.scale, m.shift));
        }
        const auto normalized = geometry::normalizeContour(copy);
        ASSERT_TRUE(normalized) << normalized.reason();
        EXPECT_FALSE(normalized->unchanged);
        const std::vector<Point>& p = normalized->points;
        EXPECT_EQ(p.size(), section.size() + 1); // the leading edge lies between two points
        EXPECT_EQ(p[normalized->leadingEdgeIndex], (Point{0.0, 0.0}));
        const Point mid = geometry::trailingEdgeMidpoint(p);
        EXPECT_NEAR(mid.x, 1.0, 1e-14);
        EXPECT_NEAR(mid.y, 0.0, 1e-14);
        for (const Point& q : p) {
            EXPECT_GE(q.x, -1e-15); // nothing lies ahead of the leading edge
        }
        // The leading edge before, in the moved copy's coordinates.
        const Point leBefore = normalized->leadingEdgeBefore.point;
        std::string unused;
        const Point leOfSection = contourOf(section).leadingEdge.point;
        const Point expected = moved(leOfSection, m.angle, m.scale, m.shift);
        EXPECT_NEAR(leBefore.x, expected.x, 1e-9 * m.scale);
        EXPECT_NEAR(leBefore.y, expected.y, 1e-9 * m.scale);
        results.push_back(p);
    }
    for (std::size_t r = 1; r < results.size(); ++r) {
        ASSERT_EQ(results[r].size(), results[0].size());
        for (std::size_t i = 0; i < results[0].size(); ++i) {
            EXPECT_NEAR(results[r][i].x, results[0][i].x, 1e-11) << r << " " << i;
            EXPECT_NEAR(results[r][i].y, results[0][i].y, 1e-11) << r << " " << i;
        }
    }
}

TEST(Normalize, DropsANosePointThatMakesATinyLoop) {
    // One surface starts a hundred-thousandth of the chord above the other's leading-edge point,
    // so that the points cross (as in a real file): the nearer to the trailing edge is dropped.
    std::vector<Point> points = ellipse(40); // point 20 is the nose (0, 0)
    points.insert(points.begin() + 21, Point{-4e-7, 1e-5});
    const auto contour = geometry::makeContour(points);
    ASSERT_TRUE(contour) << contour.reason();
    EXPECT_EQ(contour->curve.size(), points.size() - 1);
}

struct Refusal {
    const char* what;
    std::vector<Point> points;
    std::string message; // the start of the message
};

constexpr int kMost = static_cast<int>(geometry::kMaxContourPoints);

std::vector<Point> tooMany() {
    return ellipse(kMost); // one point more than a contour takes
}

std::vector<Point> figureEightNose() {
    // The lower surface starts well above the upper one at the nose: the curve crosses itself.
    std::vector<Point> points = {{1.0, 0.0},    {0.6, 0.06},  {0.3, 0.06},  {0.1, 0.04},
                                 {0.02, -0.02}, {0.0, 0.0},   {0.02, 0.03}, {0.1, -0.04},
                                 {0.3, -0.05},  {0.6, -0.04}, {1.0, 0.0}};
    return points;
}

TEST(Contour, Refusals) {
    const double inf = INFINITY;
    const std::vector<Refusal> cases = {
        {"two points", {{1, 0}, {0, 0}}, "The contour has 2 points; a curve needs at least 3"},
        {"two points once repeats are dropped",
         {{1, 0}, {1, 0}, {0, 0}},
         "The contour has 2 points"},
        {"a single surface",
         {{0, 0}, {0.1, 0.05}, {0.5, 0.08}, {1, 0}},
         "The contour does not close"},
        {"not finite",
         {{1, 0}, {0, NAN}, {1, 0.1}},
         "Point 2 has a coordinate that is not a finite"},
        {"infinite", {{1, 0}, {0, 0}, {inf, 0.1}}, "Point 3 has a coordinate that is not a finite"},
        {"a nose that crosses itself", figureEightNose(),
         "The curve through the points crosses itself near the leading edge, beside point 6 "
         "(x = 0, y = 0): check the order of the points at the nose"},
        {"more points than a contour takes", tooMany(),
         "The contour has " + std::to_string(kMost + 1) + " points; at most " +
             std::to_string(kMost)},
    };
    for (const Refusal& c : cases) {
        const auto contour = geometry::makeContour(c.points);
        EXPECT_FALSE(contour) << c.what;
        EXPECT_EQ(contour.reason().rfind(c.message, 0), 0U) << c.what << ": " << contour.reason();
        const auto normalized = geometry::normalizeContour(c.points);
        EXPECT_FALSE(normalized) << c.what;
        EXPECT_EQ(normalized.reason(), contour.reason()) << c.what;
    }
}

TEST(Normalize, RefusesToGrowBeyondTheMostPointsOfAContour) {
    // The most points with the nose between two of them: adding it would make one more.
    std::vector<Point> points = ellipse(kMost - 1);
    ASSERT_EQ(points.size(), geometry::kMaxContourPoints);
    for (Point& p : points) {
        p.x += 0.5; // not normalized already
    }
    const auto normalized = geometry::normalizeContour(points);
    EXPECT_FALSE(normalized);
    EXPECT_EQ(normalized.reason().rfind("The contour has " + std::to_string(kMost) +
                                            " points and its leading edge lies between",
                                        0),
              0U)
        << normalized.reason();
}

} // namespace
