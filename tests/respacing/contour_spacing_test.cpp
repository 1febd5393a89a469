// Cosine spacing along the contour: its accuracy on exact sections, the split of the count and
// the ends.

#include "core/airfoil_io.h"
#include "respacing/along_contour/contour_spacing.h"
#include "tests/geometry/contour_fixtures.h"
#include "tests/geometry/naca_sections.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using geometry::Point;

contour_spacing::Spacing spaced(const geometry::Contour& contour, int count) {
    Result<contour_spacing::Spacing> spacing = contour_spacing::spaceAlongContour(contour, count);
    if (!spacing) {
        ADD_FAILURE() << spacing.reason();
        std::abort();
    }
    return std::move(*spacing);
}

// The goal: no new point farther than 3e-6 chord from the exact section, at 81 and 160 points.
TEST(ContourSpacing, NewPointsOfExactNacaSectionsWithinThreeMillionths) {
    for (const char* digits : naca::sections()) {
        const naca::Section section = naca::fromDigits(digits);
        const std::vector<Point> points = naca::contour(section);
        const geometry::Contour contour = contourOf(points);
        for (const int count : {81, 160}) {
            const contour_spacing::Spacing spacing = spaced(contour, count);
            ASSERT_EQ(spacing.points.size(), static_cast<std::size_t>(count));
            double worst = 0.0;
            for (const Point& p : spacing.points) {
                worst = std::max(worst, naca::distanceFromExact(section, p));
            }
            std::printf("NACA %s, %d new points: within %.3g chord of the exact contour\n", digits,
                        count, worst);
            EXPECT_LE(worst, 3e-6) << "NACA " << digits << ", " << count << " points";
            EXPECT_EQ(spacing.points.front(), points.front());
            EXPECT_EQ(spacing.points.back(), points.back());
            EXPECT_EQ(spacing.points[spacing.leadingEdgeIndex], contour.leadingEdge.point);
        }
    }
}

TEST(ContourSpacing, SymmetricSectionGivesMirroredSurfaces) {
    const geometry::Contour contour = contourOf(naca::contour(naca::fromDigits("0012")));
    const contour_spacing::Spacing spacing = spaced(contour, 81);
    ASSERT_EQ(spacing.leadingEdgeIndex, 40U);
    for (std::size_t k = 0; k <= 40; ++k) {
        const Point upper = spacing.points[40 - k];
        const Point lower = spacing.points[40 + k];
        EXPECT_NEAR(upper.x, lower.x, 1e-12) << k;
        EXPECT_NEAR(upper.y, -lower.y, 1e-12) << k;
    }
    // Crowded at both edges by the full-cosine law: the trailing-edge and nose steps are the
    // shortest, equal in arc length (their chords within 1 %), and the next ones three times as
    // long.
    const auto step = [&](std::size_t k) {
        return std::hypot(spacing.points[k + 1].x - spacing.points[k].x,
                          spacing.points[k + 1].y - spacing.points[k].y);
    };
    EXPECT_LT(step(0), step(20));
    EXPECT_LT(step(39), step(20));
    EXPECT_NEAR(step(39) / step(0), 1.0, 0.01);
    EXPECT_NEAR(step(1) / step(0), 3.0, 0.03);
    EXPECT_NEAR(step(38) / step(39), 3.0, 0.03);
}

// A real thin cusped trailing edge (FX 63-143: 9e-5 thick at 0.0011 from the trailing edge):
// the panels there are the law's, growing by three from the first to the second, and the first
// new points of the two surfaces lie on their own sides, so that the panels never fold back
// across each other (folded panels make XFOIL's system near singular).
TEST(ContourSpacing, ThinCuspedTrailingEdgeGetsTheLawsPanels) {
    const std::string path = std::string(TAVELO_AIRFOILS_DIR) + "/uiuc/fx63143.dat";
    const Result<Airfoil> airfoil = readAirfoilFile(path);
    if (!airfoil) {
        GTEST_SKIP() << airfoil.reason();
    }
    const geometry::Contour contour = contourOf(airfoil->points);
    for (const int count : {81, 120, 160}) {
        const contour_spacing::Spacing spacing = spaced(contour, count);
        const std::vector<Point>& p = spacing.points;
        const std::size_t last = p.size() - 1;
        const auto length = [&](std::size_t k) {
            return std::hypot(p[k + 1].x - p[k].x, p[k + 1].y - p[k].y);
        };
        EXPECT_NEAR(length(1) / length(0), 3.0, 0.05) << count;
        EXPECT_NEAR(length(last - 2) / length(last - 1), 3.0, 0.05) << count;
        // Counterclockwise from the upper trailing edge: the upper point above the lower one.
        const Point mid = geometry::trailingEdgeMidpoint(p);
        const Point u = {p[1].x - mid.x, p[1].y - mid.y};
        const Point v = {p[last - 1].x - mid.x, p[last - 1].y - mid.y};
        EXPECT_GT(u.x * v.y - u.y * v.x, 0.0) << count;
    }
}

TEST(ContourSpacing, SplitOfTheCount) {
    struct Case {
        int count;
        double first, second;
        int firstIntervals;
    };
    const std::vector<Case> cases = {
        {81, 1.0, 1.2, 40}, // odd: 40 and 40
        {80, 1.0, 1.2, 39}, // even: the longer second surface gets 40
        {80, 1.2, 1.0, 40}, // even: the longer first surface gets 40
        {80, 1.0, 1.0, 40}, // a tie goes to the first
        {3, 1.0, 1.0, 1},   {4, 0.9, 1.0, 1}, {1000, 1.0, 1.1, 499},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contour_spacing::firstSurfaceIntervals(c.count, c.first, c.second),
                  c.firstIntervals)
            << c.count << " " << c.first << " " << c.second;
    }
}

TEST(ContourSpacing, FewestPoints) {
    const std::vector<Point> points = naca::contour(naca::fromDigits("2412"));
    const geometry::Contour contour = contourOf(points);
    const contour_spacing::Spacing two = spaced(contour, 2);
    EXPECT_TRUE(two.points == (std::vector<Point>{points.front(), points.back()}));
    const contour_spacing::Spacing three = spaced(contour, 3);
    EXPECT_TRUE(three.points ==
                (std::vector<Point>{points.front(), contour.leadingEdge.point, points.back()}));
    EXPECT_EQ(three.leadingEdgeIndex, 1U);
}

TEST(ContourSpacing, RefusesCountsOutside2To1000) {
    const geometry::Contour contour = contourOf(naca::contour(naca::fromDigits("2412")));
    for (const int count : {-1, 0, 1, 1001}) {
        const Result<contour_spacing::Spacing> spacing =
            contour_spacing::spaceAlongContour(contour, count);
        EXPECT_FALSE(spacing) << count;
        EXPECT_NE(spacing.reason().find("2 to 1000"), std::string::npos) << spacing.reason();
    }
    EXPECT_EQ(contour_spacing::spaceAlongContour(contour, 1000)->points.size(), 1000U);
}

} // namespace
