// The spacing along the contour on sections whose shape is known exactly: Kármán–Trefftz and
// Joukowski sections, written as real files list their points, and exact NACA sections. The new
// points must lie on the exact curve and the panels at the trailing edges follow the cosine law
// over the exact surface's length: together with the points' distance, that is what brings a
// panel code's lift on them to the exact lift (bench/exact_lift.sh measures that lift).

#include "respacing/along_contour/contour_spacing.h"
#include "tests/geometry/contour_fixtures.h"
#include "tests/geometry/karman_trefftz.h"
#include "tests/geometry/naca_sections.h"
#include "tests/respacing/respacing_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace {

using geometry::Point;
namespace kt = karman_trefftz;

using fixtures::spaced;

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The generator itself: the Joukowski case has the closed form of its lift, and every section
// has its leading edge at (0, 0), its trailing edge at (1, 0) and its upper surface first.
TEST(KarmanTrefftz, SectionsInTheChordsFrame) {
    // Symmetric Joukowski: chord 2 + (1 + 2e) + 1 / (1 + 2e), radius 1 + e.
    for (const double e : {0.05, 0.1}) {
        const kt::Section section({"j", e, 0.0, 0.0});
        const double chord = 3.0 + 2.0 * e + 1.0 / (1.0 + 2.0 * e);
        const double exact = 8.0 * kt::kPi * (1.0 + e) * std::sin(4.0 * kt::kPi / 180.0) / chord;
        EXPECT_NEAR(section.liftCoefficient(4.0), exact, 1e-12) << e;
        EXPECT_NEAR(section.liftCoefficient(0.0), 0.0, 1e-9) << e;
    }
    for (const kt::Shape& shape : kt::shapes()) {
        const kt::Section section(shape);
        const Point lead = section.at(section.leadingEdgeAngle());
        EXPECT_NEAR(lead.x, 0.0, 1e-12) << shape.name;
        EXPECT_NEAR(lead.y, 0.0, 1e-12) << shape.name;
        EXPECT_NEAR(section.at(1e-9).x, 1.0, 1e-6) << shape.name;
        EXPECT_GT(section.at(0.5 * section.leadingEdgeAngle()).y, 0.0) << shape.name;
        // The trailing edge's included angle is tau: the surfaces' directions at a small distance.
        const double d = 1e-7;
        const Point upper = section.at(d);
        const Point lower = section.at(2.0 * kt::kPi - d);
        const double angle =
            std::atan2(upper.y, 1.0 - upper.x) - std::atan2(lower.y, 1.0 - lower.x);
        EXPECT_NEAR(angle * 180.0 / kt::kPi, shape.trailingEdgeAngle, 0.2) << shape.name;
        // Cambered sections lift at no angle; the lift grows by about 2 pi a radian.
        const double slope =
            (section.liftCoefficient(5.0) - section.liftCoefficient(3.0)) / (2.0 * kt::kPi / 180.0);
        EXPECT_GT(slope, 2.0 * kt::kPi) << shape.name;
        EXPECT_LT(slope, 2.0 * kt::kPi * 1.2) << shape.name;
        EXPECT_EQ(section.liftCoefficient(0.0) > 1e-6, shape.camber > 0.0) << shape.name;
    }
}

struct Measured {
    double worstDistance = 0.0;
    double shortestPanel = 0.0; // of the two trailing-edge panels, over the law's on the exact
    double longestPanel = 0.0;  // length
};

// The new points' largest distance from the exact section, and each trailing-edge panel over
// S (1 - cos(pi / n)) / 2, the plain law's with S the exact surface's length.
Measured measure(const kt::Section& section, const std::vector<Point>& input, int count) {
    const geometry::Contour contour = spacingContourOf(input);
    const contour_spacing::Spacing spacing = spaced(contour, count);
    Measured m;
    for (const Point& p : spacing.points) {
        m.worstDistance = std::max(m.worstDistance, section.distanceFrom(p));
    }
    const double upper = section.arcLength(section.leadingEdgeAngle());
    const double lower = section.arcLength(2.0 * kt::kPi) - upper;
    const std::size_t lead = spacing.leadingEdgeIndex;
    const std::size_t last = spacing.points.size() - 1;
    const int n1 = static_cast<int>(lead);
    const int n2 = static_cast<int>(last - lead);
    const double law1 = upper * 0.5 * (1.0 - std::cos(kt::kPi / n1));
    const double law2 = lower * 0.5 * (1.0 - std::cos(kt::kPi / n2));
    const double panel1 = distance(spacing.points[0], spacing.points[1]);
    const double panel2 = distance(spacing.points[last], spacing.points[last - 1]);
    m.shortestPanel = std::min(panel1 / law1, panel2 / law2);
    m.longestPanel = std::max(panel1 / law1, panel2 / law2);
    return m;
}

// The goal, measured without a panel code: at 81 and 160 points, every new point within the
// bound of its input's density from the exact section, and the trailing-edge panels within half
// to 1.25 times the plain cosine law's on the exact surface, so that they shrink as the square of
// the count (the lift's error follows them; measured: 0.66 to 0.97 times, shorter where the
// surface turns near the trailing edge). The thinnest section (j03c2, about 4 % thick) sets
// the largest distances: 61 points uniform in the circle's angle crowd at the trailing edge and
// leave its nose the sparsest (3.0e-4), 35 a surface cosine in x leave 1.4e-4, 200 uniform
// 2.5e-5.
TEST(ExactSections, KarmanTrefftzNewPointsOnTheSectionAndTrailingEdgePanelsThatShrink) {
    struct Bound {
        kt::Density density;
        double distance;
    };
    const std::vector<Bound> bounds = {
        {kt::Density::UniformAngle61, 3.2e-4},
        {kt::Density::CosineX35, 1.5e-4},
        {kt::Density::Uniform200, 2.6e-5},
    };
    for (const kt::Shape& shape : kt::shapes()) {
        const kt::Section section(shape);
        for (const Bound& bound : bounds) {
            const std::vector<Point> input = kt::contour(section, bound.density);
            for (const int count : {81, 160}) {
                const Measured m = measure(section, input, count);
                std::printf("%s-%s, %d points: within %.3g of the section, trailing-edge panels "
                            "%.3g to %.3g times the law's\n",
                            shape.name, kt::densityName(bound.density), count, m.worstDistance,
                            m.shortestPanel, m.longestPanel);
                EXPECT_LE(m.worstDistance, bound.distance)
                    << shape.name << "-" << kt::densityName(bound.density) << " at " << count;
                EXPECT_GE(m.shortestPanel, 0.5)
                    << shape.name << "-" << kt::densityName(bound.density) << " at " << count;
                EXPECT_LE(m.longestPanel, 1.25)
                    << shape.name << "-" << kt::densityName(bound.density) << " at " << count;
            }
        }
    }
}

// Exact NACA sections of 121 points (61 a surface, cosine in x at both ends or half-cosine,
// dense at the nose only): no new point at 81 or 160 points farther from the exact contour than
// 7.2e-6 and 2.4e-6 of the chord (measured: 7.03e-6 and 2.34e-6, at x = 0.4 of a cambered section,
// where the camber line's curvature jumps and no cubic spline through the points can follow it;
// the curve itself is 8.2e-6 and 2.4e-6 off there, elsewhere within 3.8e-6 and 8.1e-7). The
// distance is the curve's: placing the points by another law moves it little.
TEST(ExactSections, NacaNewPointsOnTheExactContour) {
    struct Input {
        naca::XSpacing spacing;
        double bound;
    };
    for (const Input& input :
         {Input{naca::XSpacing::Cosine, 7.2e-6}, Input{naca::XSpacing::HalfCosine, 2.4e-6}}) {
        double worst = 0.0;
        for (const char* digits : naca::sections()) {
            const naca::Section section = naca::fromDigits(digits);
            const std::vector<Point> points = naca::contour(section, 61, 10, input.spacing);
            const geometry::Contour contour = spacingContourOf(points);
            for (const int count : {81, 160}) {
                const contour_spacing::Spacing spacing = spaced(contour, count);
                for (const Point& p : spacing.points) {
                    worst = std::max(worst, naca::distanceFromExact(section, p));
                }
            }
        }
        std::printf("NACA sections, %s in x: new points within %.3g of the exact contour\n",
                    input.spacing == naca::XSpacing::Cosine ? "cosine" : "half-cosine", worst);
        EXPECT_LT(worst, input.bound);
    }
}

// The cusped sections of 200 points written to 4 and 5 decimals, as real files round them: the
// two surfaces then coincide over the last thousandths of the chord, where the law's first points
// of the two surfaces fell a few 1e-8 apart with the point just inside the trailing edge outside
// the panels (XFOIL could not solve them). The first panels now reach where the surfaces part:
// the point lies inside, and the facing first points lie apart by more than 5e-4 of the
// first panel, from 81 to 160 points.
TEST(ExactSections, CuspsRoundedAsFilesAreKeepThePointInsideTheirPanels) {
    double fewest = 1.0;
    for (const kt::Shape& shape : kt::shapes()) {
        if (shape.trailingEdgeAngle != 0.0) {
            continue;
        }
        const kt::Section section(shape);
        for (const int decimals : {4, 5}) {
            std::vector<Point> input = kt::contour(section, kt::Density::Uniform200);
            const double scale = std::pow(10.0, decimals);
            for (Point& p : input) {
                p = {std::round(p.x * scale) / scale, std::round(p.y * scale) / scale};
            }
            const geometry::Contour contour = spacingContourOf(input);
            for (const int count : {81, 101, 121, 141, 160}) {
                const std::vector<Point> p = spaced(contour, count).points;
                const std::size_t last = p.size() - 1;
                EXPECT_GE(contour_spacing::trailingEdgeClearance(p),
                          contour_spacing::kClearanceKept)
                    << shape.name << " to " << decimals << " decimals at " << count;
                const double apart = distance(p[1], p[last - 1]) / distance(p[0], p[1]);
                fewest = std::min(fewest, apart);
                EXPECT_GT(apart, 5e-4)
                    << shape.name << " to " << decimals << " decimals at " << count;
            }
        }
    }
    std::printf("rounded cusps: the first points apart by at least %.3g of the first panel\n",
                fewest);
}

} // namespace
