// The inviscid panel solution that the check for poor panels runs: on sections whose lift is
// known exactly it gives that lift once the nodes are many, and on the points of real files,
// blunt trailing edges and sharp ones, the lift XFOIL gives on them as its panel nodes.

#include "core/airfoil_io.h"
#include "respacing/panel_solution.h"
#include "respacing/respace.h"
#include "tests/geometry/karman_trefftz.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace kt = karman_trefftz;

constexpr double kAlpha = 4.0 * kt::kPi / 180.0;

TEST(PanelSolution, GivesTheExactLiftOfKarmanTrefftzSections) {
    for (const kt::Shape& shape : kt::shapes()) {
        const kt::Section section(shape);
        const double exact = section.liftCoefficient(4.0);
        // Uniform in the circle's angle: nodes gathered at both edges, as a panel code wants.
        const auto lift = panels::liftCoefficients(section.uniformInAngle(241), {kAlpha, 0.0});
        ASSERT_TRUE(lift) << shape.name;
        EXPECT_NEAR(lift->at(0), exact, 0.002 * std::fabs(exact)) << shape.name;
        EXPECT_NEAR(lift->at(1), section.liftCoefficient(0.0), 0.002) << shape.name;
    }
}

TEST(PanelSolution, TakesTheNodesInEitherOrder) {
    const kt::Section section(kt::shapes().front());
    std::vector<Point> nodes = section.uniformInAngle(121);
    const auto forward = panels::liftCoefficients(nodes, {kAlpha});
    std::reverse(nodes.begin(), nodes.end());
    const auto backward = panels::liftCoefficients(nodes, {kAlpha});
    ASSERT_TRUE(forward && backward);
    EXPECT_NEAR(forward->front(), backward->front(), 1e-9);
}

TEST(PanelSolution, GivesXfoilsLiftOnTheNodesOfRealFiles) {
    // XFOIL 6.99 (Debian), inviscid, the file's points as its panel nodes (LOAD, OPER without
    // PANE, ALFA 4), CL as its polar file gives it to four decimals: blunt trailing edges (the
    // panel across the edge) and sharp ones (the condition just inside the edge).
    const struct {
        const char* file;
        double xfoil;
    } cases[] = {
        {"naca4412", 0.9870}, {"clarky", 0.8966}, {"n0012", 0.4831}, {"sc20714", 1.1313},
        {"rae2822", 0.7334},  {"e387", 0.8822},   {"s1223", 2.0552}, {"fx63137", 1.5703},
    };
    for (const auto& c : cases) {
        const Result<Airfoil> airfoil =
            readAirfoilFile(std::string(TAVELO_AIRFOILS_DIR) + "/dat/" + c.file + ".dat");
        ASSERT_TRUE(airfoil) << airfoil.reason();
        const auto lift = panels::liftCoefficients(pointsInChordUnits(airfoil->points), {kAlpha});
        ASSERT_TRUE(lift) << c.file;
        EXPECT_NEAR(lift->front(), c.xfoil, 0.00051) << c.file;
    }
}

TEST(PanelSolution, FindsNoSolutionOnRepeatedOrTooFewNodes) {
    EXPECT_FALSE(panels::liftCoefficients({{1, 0}, {0, 0}}, {kAlpha}));
    EXPECT_FALSE(
        panels::liftCoefficients({{1, 0}, {0.5, 0.1}, {0.5, 0.1}, {0, 0}, {1, 0}}, {kAlpha}));
}

} // namespace
