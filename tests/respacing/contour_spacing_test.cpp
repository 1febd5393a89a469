// Cosine spacing along the contour: its accuracy on exact sections, the split of the count and
// the ends.

#include "core/airfoil_io.h"
#include "respacing/along_contour/contour_spacing.h"
#include "tests/geometry/contour_fixtures.h"
#include "tests/geometry/naca_sections.h"
#include "tests/respacing/respacing_fixtures.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using geometry::Point;

using fixtures::spaced;

// The goal: no new point farther than 3e-6 chord from the exact section, at 81 and 160 points.
TEST(ContourSpacing, NewPointsOfExactNacaSectionsWithinThreeMillionths) {
    for (const char* digits : naca::sections()) {
        const naca::Section section = naca::fromDigits(digits);
        const std::vector<Point> points = naca::contour(section);
        const geometry::Contour contour = spacingContourOf(points);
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
    const geometry::Contour contour = spacingContourOf(naca::contour(naca::fromDigits("0012")));
    const contour_spacing::Spacing spacing = spaced(contour, 81);
    ASSERT_EQ(spacing.leadingEdgeIndex, 40U);
    for (std::size_t k = 0; k <= 40; ++k) {
        const Point upper = spacing.points[40 - k];
        const Point lower = spacing.points[40 + k];
        EXPECT_NEAR(upper.x, lower.x, 1e-12) << k;
        EXPECT_NEAR(upper.y, -lower.y, 1e-12) << k;
    }
    // Crowded at both edges by the full-cosine law: the trailing-edge and nose steps are the
    // shortest and the next ones about three times as long; the nose, which turns, gets the
    // shorter of the two.
    const auto step = [&](std::size_t k) {
        return std::hypot(spacing.points[k + 1].x - spacing.points[k].x,
                          spacing.points[k + 1].y - spacing.points[k].y);
    };
    EXPECT_LT(step(0), step(20));
    EXPECT_LT(step(39), step(0));
    EXPECT_NEAR(step(1) / step(0), 3.0, 0.1);
    EXPECT_NEAR(step(38) / step(39), 3.0, 0.1);
}

// A real thin cusped trailing edge (FX 63-143: 9e-5 thick at 0.0011 from the trailing edge):
// the panels there grow by about three from the first to the second, as the law's, and the first
// new points of the two surfaces lie on their own sides, so that the panels never fold back
// across each other (folded panels make XFOIL's system near singular).
TEST(ContourSpacing, ThinCuspedTrailingEdgeGrowsItsPanelsByThree) {
    const std::string path = std::string(TAVELO_AIRFOILS_DIR) + "/uiuc/fx63143.dat";
    const Result<Airfoil> airfoil = readAirfoilFile(path);
    if (!airfoil) {
        GTEST_SKIP() << airfoil.reason();
    }
    const geometry::Contour contour = spacingContourOf(airfoil->points);
    for (const int count : {81, 120, 160}) {
        const contour_spacing::Spacing spacing = spaced(contour, count);
        const std::vector<Point>& p = spacing.points;
        const std::size_t last = p.size() - 1;
        const auto length = [&](std::size_t k) {
            return std::hypot(p[k + 1].x - p[k].x, p[k + 1].y - p[k].y);
        };
        EXPECT_NEAR(length(1) / length(0), 3.0, 0.1) << count;
        EXPECT_NEAR(length(last - 2) / length(last - 1), 3.0, 0.1) << count;
        // Counterclockwise from the upper trailing edge: the upper point above the lower one.
        const Point mid = geometry::trailingEdgeMidpoint(p);
        const Point u = {p[1].x - mid.x, p[1].y - mid.y};
        const Point v = {p[last - 1].x - mid.x, p[last - 1].y - mid.y};
        EXPECT_GT(u.x * v.y - u.y * v.x, 0.0) << count;
    }
}

std::vector<Point> pointsOfFile(const char* name) {
    const Result<Airfoil> airfoil =
        readAirfoilFile(std::string(TAVELO_AIRFOILS_DIR) + "/uiuc/" + name + ".dat");
    return airfoil ? airfoil->points : std::vector<Point>{};
}

double length(const std::vector<Point>& p, std::size_t k) {
    return std::hypot(p[k + 1].x - p[k].x, p[k + 1].y - p[k].y);
}

// The plain full-cosine law on both surfaces, placed here on the contour's curve.
std::vector<Point> plainLaw(const geometry::Contour& contour, int count) {
    const geometry::ContourCurve& curve = contour.curve;
    const double total = curve.length();
    const double first = curve.arcLength(contour.leadingEdge.t);
    const int n1 = contour_spacing::firstSurfaceIntervals(count, first, total - first);
    const int n2 = count - 1 - n1;
    const auto fraction = [](int k, int n) {
        return 0.5 * (1.0 - std::cos(3.14159265358979323846 * (static_cast<double>(k) / n)));
    };
    std::vector<Point> points = {curve.points().front()};
    for (int k = 1; k < n1; ++k) {
        points.push_back(curve.position(curve.parameterAt(first * fraction(k, n1))));
    }
    points.push_back(contour.leadingEdge.point);
    for (int k = 1; k < n2; ++k) {
        points.push_back(
            curve.position(curve.parameterAt(total - (total - first) * fraction(n2 - k, n2))));
    }
    points.push_back(curve.points().back());
    return points;
}

// The rule's points before any stretch of the trailing-edge panels.
std::vector<Point> unstretched(const geometry::Contour& contour, int count) {
    Result<contour_spacing::Spacing> spacing =
        contour_spacing::placeAlongContour(contour, count, 1.0);
    return spacing ? spacing->points : std::vector<Point>{};
}

// The points gather where a surface turns: FX 63-143's trailing edge bends over its last
// hundredth, and the weighted law puts more points in the last 2 % of the chord than the plain
// law in arc length does, at the same count, while a flat stretch of the surface gets fewer.
TEST(ContourSpacing, PointsGatherWhereTheSurfaceTurns) {
    const std::vector<Point> points = pointsOfFile("fx63143");
    if (points.empty()) {
        GTEST_SKIP() << "no fx63143";
    }
    const geometry::Contour contour = spacingContourOf(points);
    for (const int count : {81, 160}) {
        const auto within = [](const std::vector<Point>& p, double from, double to) {
            return std::count_if(p.begin(), p.end(),
                                 [&](const Point& q) { return q.x > from && q.x <= to; });
        };
        const std::vector<Point> weighted = spaced(contour, count).points;
        const std::vector<Point> plain = plainLaw(contour, count);
        std::printf("FX 63-143, %d points: %ld / %ld in x > 0.98, %ld / %ld in 0.3 < x < 0.6 "
                    "(weighted / plain)\n",
                    count, static_cast<long>(within(weighted, 0.98, 1.0)),
                    static_cast<long>(within(plain, 0.98, 1.0)),
                    static_cast<long>(within(weighted, 0.3, 0.6)),
                    static_cast<long>(within(plain, 0.3, 0.6)));
        EXPECT_GT(within(weighted, 0.98, 1.0), within(plain, 0.98, 1.0)) << count;
        EXPECT_LT(within(weighted, 0.3, 0.6), within(plain, 0.3, 0.6)) << count;
    }
}

// The clearance of the point just inside the trailing edge on hand-made polygons: a thin
// wedge whose end panels continue straight (the surfaces leave along them), its half-angle's sine;
// the same wedge with the surfaces bending alike past it, outside.
TEST(ContourSpacing, ClearanceOfThePointInsideTheTrailingEdge) {
    const std::vector<Point> wedge = {{1, 0},       {0.9, 0.01},  {0.5, 0.05}, {0, 0},
                                      {0.5, -0.05}, {0.9, -0.01}, {1, 0}};
    EXPECT_NEAR(contour_spacing::trailingEdgeClearance(wedge), 0.1 / std::sqrt(1.01), 1e-12);
    // Both surfaces bend down from the trailing edge by more than the wedge's half-angle: the
    // bisector of their directions leaves the wedge below the lower panel.
    const std::vector<Point> bent = {{1, 0},       {0.9, 0.001},  {0.5, -0.1}, {0, 0},
                                     {0.5, -0.14}, {0.9, -0.001}, {1, 0}};
    EXPECT_LT(contour_spacing::trailingEdgeClearance(bent), 0.0);
    // Fewer than 5 points: nothing to judge.
    EXPECT_EQ(contour_spacing::trailingEdgeClearance({{1, 0}, {0, 0.1}, {0, -0.1}, {1, 0}}), 1.0);
}

// Thin trailing edges whose surfaces come within a fraction of the first panel of each other, or
// cross in the data (Wortmann, Eppler and Selig sections), where the rule's panels leave the
// point just inside the trailing edge outside them (XFOIL's system is then near singular: FX
// 72-150B at 61 points gave a lift of 22.5 instead of 1.77). The first panels are lengthened
// until the point lies inside, or shortened where no lengthening does (trailing edges that hook
// down over their last thousandth, Kennedy-Marsden and FX 60-177: a lift of 0.01 instead of 2.2
// at 61 points, -1.2 instead of 1.28 at 81); every other new point stays where the rule puts it.
TEST(ContourSpacing, ThinTrailingEdgesKeepThePointInsideThem) {
    struct Case {
        const char* name;
        int count;
        bool longer;
    };
    const std::vector<Case> cases = {
        {"fx72150b", 61, false}, {"ah79100b", 61, true}, {"s4180", 61, true},
        {"sd7003", 300, true},   {"s3021", 300, true},   {"sd7090", 300, true},
        {"kenmar", 61, false},   {"marsden", 81, false}, {"fx60177", 81, false},
        {"fx60177", 160, false},
    };
    for (const Case& c : cases) {
        const std::vector<Point> points = pointsOfFile(c.name);
        if (points.empty()) {
            GTEST_SKIP() << "no " << c.name;
        }
        const geometry::Contour contour = spacingContourOf(points);
        const std::vector<Point> law = unstretched(contour, c.count);
        EXPECT_LT(contour_spacing::trailingEdgeClearance(law), contour_spacing::kClearanceKept)
            << c.name << " at " << c.count;
        const contour_spacing::Spacing spacing = spaced(contour, c.count);
        const std::vector<Point>& p = spacing.points;
        ASSERT_EQ(p.size(), law.size());
        EXPECT_GE(contour_spacing::trailingEdgeClearance(p), contour_spacing::kClearanceKept)
            << c.name << " at " << c.count;
        const std::size_t last = p.size() - 1;
        for (std::size_t k = 0; k <= last; ++k) {
            if (k != 1 && k != last - 1) {
                EXPECT_EQ(p[k], law[k]) << c.name << " at " << c.count << ", point " << k;
            }
        }
        // The stretched first panels stay within a fortieth to three times their own, short of
        // the second point, longer where a longer one brings the point inside.
        for (const auto& [stretched, plain] :
             {std::pair{length(p, 0), length(law, 0)},
              std::pair{length(p, last - 1), length(law, last - 1)}}) {
            EXPECT_GT(stretched, plain / 40.01) << c.name << " at " << c.count;
            EXPECT_LT(stretched, plain * 3.01) << c.name << " at " << c.count;
            EXPECT_EQ(stretched > plain, c.longer) << c.name << " at " << c.count;
        }
        EXPECT_GT(length(p, 1), 0.0);
        EXPECT_GT(length(p, last - 2), 0.0);
    }
}

// Where the point just inside the trailing edge lies inside the rule's panels, they stay,
// even where the surfaces cross in the data (MH 150, Strand, FX 63-147, E 340: large first panels
// there made XFOIL's system near singular), and where the surfaces leave the trailing edge at a
// wide angle (FX 69-274: a blunt base drawn to a point, where that point is no guide).
TEST(ContourSpacing, TrailingEdgesThatNeedNoStretchKeepTheirPanels) {
    for (const char* name : {"mh150", "strand", "fx63147", "e340", "fx62k131", "fx69274"}) {
        const std::vector<Point> points = pointsOfFile(name);
        if (points.empty()) {
            GTEST_SKIP() << "no " << name;
        }
        const geometry::Contour contour = spacingContourOf(points);
        for (const int count : {61, 81, 160, 300}) {
            EXPECT_TRUE(spaced(contour, count).points == unstretched(contour, count))
                << name << " at " << count;
        }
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
    const geometry::Contour contour = spacingContourOf(points);
    const contour_spacing::Spacing two = spaced(contour, 2);
    EXPECT_TRUE(two.points == (std::vector<Point>{points.front(), points.back()}));
    const contour_spacing::Spacing three = spaced(contour, 3);
    EXPECT_TRUE(three.points ==
                (std::vector<Point>{points.front(), contour.leadingEdge.point, points.back()}));
    EXPECT_EQ(three.leadingEdgeIndex, 1U);
}

// The request refuses other counts before the spacing (requestFrom); given one, the spacing
// throws instead of making it.
TEST(ContourSpacing, MakesTheCountsTheRequestTakesAndThrowsOnOthers) {
    const geometry::Contour contour = spacingContourOf(naca::contour(naca::fromDigits("2412")));
    for (const int count : {-1, 0, 1, limits::kMostNewPointsAlongContour + 1}) {
        EXPECT_THROW((void)contour_spacing::spaceAlongContour(contour, count),
                     std::invalid_argument)
            << count;
    }
    EXPECT_EQ(contour_spacing::spaceAlongContour(contour, limits::kMostNewPointsAlongContour)
                  ->points.size(),
              static_cast<std::size_t>(limits::kMostNewPointsAlongContour));
}

// Any size the request takes: a dense section of 20,001 points (a CAD export) to 160 new points,
// and a file's 121 points to the most new points. The new points lie on the exact section (within
// the curve's own error: 3e-6 from 121 points, far less from 20,001), in order along it with no
// step longer than the law's longest, the cosine law's pi / 2 of a mean interval, by more than the
// curvature weighting's share, and the ends and the leading edge are kept.
TEST(ContourSpacing, ContoursOfAnySize) {
    struct Case {
        int perSide;
        int count;
        double distance;
    };
    const naca::Section section = naca::fromDigits("4412");
    for (const Case& c :
         {Case{10001, 160, 1e-9}, Case{61, limits::kMostNewPointsAlongContour, 3e-6}}) {
        const std::vector<Point> points = naca::contour(section, c.perSide);
        const geometry::Contour contour = spacingContourOf(points);
        const contour_spacing::Spacing spacing = spaced(contour, c.count);
        ASSERT_EQ(spacing.points.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(spacing.points.front(), points.front());
        EXPECT_EQ(spacing.points.back(), points.back());
        EXPECT_EQ(spacing.points[spacing.leadingEdgeIndex], contour.leadingEdge.point);
        const double meanStep = contour.curve.length() / (c.count - 1);
        double worst = 0.0;
        double longest = 0.0;
        for (std::size_t k = 0; k < spacing.points.size(); ++k) {
            const Point p = spacing.points[k];
            if (k % 7 == 0) { // a sample of the new points, for the time the exact search takes
                worst = std::max(worst, naca::distanceFromExact(section, p));
            }
            if (k > 0) {
                const Point q = spacing.points[k - 1];
                const double step = std::hypot(p.x - q.x, p.y - q.y);
                ASSERT_GT(step, 0.0) << c.perSide << " to " << c.count << ", point " << k;
                longest = std::max(longest, step);
            }
            // In order along the curve: no step turns back on the one before it.
            if (k > 1) {
                const Point q = spacing.points[k - 1];
                const Point o = spacing.points[k - 2];
                EXPECT_GT((p.x - q.x) * (q.x - o.x) + (p.y - q.y) * (q.y - o.y), 0.0)
                    << c.perSide << " to " << c.count << ", point " << k;
            }
        }
        std::printf("%d input points to %d: within %.3g of the exact section, longest step %.3f "
                    "mean steps\n",
                    static_cast<int>(points.size()), c.count, worst, longest / meanStep);
        EXPECT_LE(worst, c.distance) << c.perSide << " to " << c.count;
        EXPECT_LE(longest, 1.3 * 0.5 * 3.14159265358979 * meanStep)
            << c.perSide << " to " << c.count;
    }
}

} // namespace
