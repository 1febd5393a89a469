/*
 * Respaces generated NACA sections and files of the airfoil database, then checks what is said
 * about the outcome: measured distances, leading edges, the one-line text, the remedy of a refusal
 * and the fault of poor panels. A Request and an Airfoil go through respace(), and its Respacing
 * is passed on with the same request to qualityReport() or checkPanels(). The result has to be
 * asserted before it is dereferenced, since a refusal carries a reason and a remedy instead of
 * points. The database tests read their files from under TAVELO_AIRFOILS_DIR.
 */
#include "../geometry/naca_sections.h"
#include "core/airfoil_io.h"
#include "respacing/quality_report.h"
#include "respacing/respace.h"

#include <gtest/gtest.h>
#include <string>

namespace {

Airfoil nacaAirfoil(const char* digits) {
    return {"NACA", naca::contour(naca::fromDigits(digits)), {}};
}

TEST(QualityReport, MethodOneNamesTheFarthestPointAndBothLeadingEdges) {
    const Airfoil input = nacaAirfoil("0012");
    const Request request{81, Method::AlongX, false};
    const Result<Respacing> respacing = respace(input, request);
    ASSERT_TRUE(respacing) << respacing.reason();
    const QualityReport report = qualityReport(input, request, *respacing);
    ASSERT_TRUE(report.measured) << report.problem;
    // Along x the new points leave the curve by a measurable distance, unlike along the contour,
    // where the next test allows less than 1e-12. The bound also keeps the farthest point from
    // being picked out of rounding noise.
    EXPECT_GT(report.maxDistance, 1e-6);
    ASSERT_GE(report.maxIndex, 1U);
    ASSERT_LE(report.maxIndex, 81U);
    // maxIndex counts from 1, as the points of a file do, so the vector needs index - 1.
    EXPECT_EQ(report.maxAt, respacing->respaced.points[report.maxIndex - 1]);
    EXPECT_EQ(report.trailingEdgeGap, 0.0);
    EXPECT_NEAR(report.leadingEdgeBefore.x, 0.0, 1e-12);
    EXPECT_NEAR(report.leadingEdgeBefore.y, 0.0, 1e-12);
    // Exact, because 81 points put one on the leading edge: point 41 has the angle 40 * 2 pi / 80
    // = pi, and (cos(pi) + 1) / 2 is 0.
    EXPECT_EQ(report.leadingEdgeAfter, (Point{0.0, 0.0}));
    // The name is just text for the line and is not opened. Its space shows that a name is written
    // unquoted, which works because file= is the last field.
    const std::string line = formatQualityReport("naca 4412.dat", report);
    EXPECT_EQ(line.rfind("method=x normalize=no points=121 new_points=81 max_distance=", 0), 0U)
        << line;
    EXPECT_NE(line.find(" at_index=" + std::to_string(report.maxIndex) + " "), std::string::npos);
    EXPECT_NE(line.find(" te_gap=0 le_before_x="), std::string::npos) << line;
    EXPECT_NE(line.find(" le_after_x=0 le_after_y=0 "), std::string::npos) << line;
    // 19 is the length of " file=" (6) plus that of the name (13).
    EXPECT_EQ(line.substr(line.size() - 19), " file=naca 4412.dat");
}

TEST(QualityReport, MethodTwoHasItsPointsOnTheCurveAndCountsThePointsRead) {
    const Airfoil input = nacaAirfoil("4412");
    const Request request{81, Method::AlongContour, true};
    const Result<Respacing> respacing = respace(input, request);
    ASSERT_TRUE(respacing) << respacing.reason();
    const QualityReport report = qualityReport(input, request, *respacing);
    ASSERT_TRUE(report.measured) << report.problem;
    EXPECT_LT(report.maxDistance, 1e-12);
    EXPECT_EQ(report.leadingEdgeAfter, (Point{0.0, 0.0}));
    // The cambered section reaches slightly ahead of x = 0, so its leading edge before the
    // normalization has a negative x.
    EXPECT_LT(report.leadingEdgeBefore.x, 0.0);
    // The normalization adds the leading edge as a point; the report counts the file's points.
    EXPECT_EQ(respacing->worked.points.size(), input.points.size() + 1);
    EXPECT_EQ(report.points, input.points.size());
}

TEST(Refusal, ForTheShapeCarriesWhatElseTakesTheAirfoil) {
    struct Case {
        const char* what;
        std::vector<Point> points;
        double count;
        bool normalize;
        Remedy remedy;
    };
    // Two points at x = 0: the nose flattened between y = -0.001 and 0.001.
    std::vector<Point> blunt = naca::contour(naca::fromDigits("0012"));
    // Index 60 is the middle of the 121 points, the nose. It becomes the upper of the two points,
    // and the insertion after it adds the lower one, which makes 122.
    blunt[60] = {0.0, 0.001};
    blunt.insert(blunt.begin() + 61, Point{0.0, -0.001});
    const std::vector<Point> cutShort = {{1, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {0.9, -0.01}};
    const std::vector<Case> cases = {
        {"a blunt nose", blunt, 51, false, Remedy::NormalizeOrAlongContour},
        {"a trailing edge cut short", cutShort, 51, false, Remedy::AlongContour},
    };
    for (const Case& c : cases) {
        const Airfoil input{"NACA", c.points, {}};
        const Result<Respacing> refused = respace(input, {c.count, Method::AlongX, c.normalize});
        ASSERT_FALSE(refused) << c.what;
        EXPECT_EQ(refused.remedy(), c.remedy) << c.what << ": " << refused.reason();
        // The way out is carried by remedy() alone; the reason must not spell it out as well.
        EXPECT_EQ(refused.reason().find("it can be respaced"), std::string::npos) << c.what;
        if (c.remedy != Remedy::None) {
            // and so it is: the spacing along the contour takes the same points
            EXPECT_TRUE(respace(input, {c.count, Method::AlongContour, false})) << c.what;
        }
    }
}

} // namespace

namespace {

Airfoil databaseFile(const std::string& name) {
    // EXPECT, since ASSERT returns without a value and cannot be used in a function that returns
    // an Airfoil. A file that fails to read is reported here and yields an empty Airfoil.
    const Result<Airfoil> airfoil =
        readAirfoilFile(std::string(TAVELO_AIRFOILS_DIR) + "/uiuc/" + name);
    EXPECT_TRUE(airfoil) << name << ": " << airfoil.reason();
    return airfoil ? *airfoil : Airfoil{};
}

} // namespace

// Files of the database respaced along x to 160 points, judged by XFOIL (inviscid CL at 4
// degrees on the new points as its panel nodes, against its CL after PANE to 360 nodes with
// PPAR T 2; poor beyond 1 % + 0.002, bench/README.md): each poor one carries the check's fault
// that tells it, each good one none; the report's poor_fit field says the same.
TEST(PanelCheck, TellsThePoorPanelsOfDatabaseFilesAsXfoilFindsThem) {
    using Fault = PanelCheck::Fault;
    // An example of the limit: TSAGI_R3A.DAT is off by 0.777 - 0.750 = 0.027, and 1 % of 0.777 +
    // 0.002 is about 0.010, so it counts as poor.
    const struct {
        const char* file;
        Fault fault; // XFOIL's CL on the new points / its reference
    } cases[] = {
        {"e379.dat", Fault::Lift},                  // -0.675 / 0.999
        {"sd7062.dat", Fault::Lift},                // -0.235 / 0.983
        {"s2060.dat", Fault::Lift},                 // 0.163 / 0.739
        {"s4061.dat", Fault::CoincidentPoints},     // no number / 0.890
        {"e176.dat", Fault::TrailingEdgeCondition}, // 0.512 / 0.794
        {"TSAGI_R3A.DAT", Fault::Distance},         // 0.750 / 0.777
        {"s8066.dat", Fault::Unsolved},             // no number / 0.606
        {"clarky.dat", Fault::None},
        {"n0012.dat", Fault::None},
        {"e231.dat", Fault::None},
        {"rae2822.dat", Fault::None},
        {"ag35.dat", Fault::None},
        {"mh32.dat", Fault::None},
    };
    const Request request{160, Method::AlongX, false};
    for (const auto& c : cases) {
        const Airfoil input = databaseFile(c.file);
        const Result<Respacing> respacing = respace(input, request);
        ASSERT_TRUE(respacing) << c.file << ": " << respacing.reason();
        const PanelCheck check = checkPanels(request, *respacing);
        EXPECT_EQ(check.fault, c.fault) << c.file << ": " << poorFitReason(check);
        EXPECT_EQ(poorFitReason(check).empty(), c.fault == Fault::None) << c.file;
        const std::string line =
            formatQualityReport(c.file, qualityReport(input, request, *respacing));
        // The spaces on both sides make the search match the whole field and its whole value.
        const std::string field = c.fault == Fault::None ? " poor_fit=no " : " poor_fit=yes ";
        EXPECT_NE(line.find(field), std::string::npos) << line;
    }
}

TEST(PanelCheck, LeavesTheSpacingAlongTheContourAlone) {
    const Request request{160, Method::AlongContour, false};
    // The same file at the same count has the fault Lift when respaced along x, so None here is
    // due to the method.
    const Result<Respacing> respacing = respace(databaseFile("e379.dat"), request);
    ASSERT_TRUE(respacing) << respacing.reason();
    EXPECT_EQ(checkPanels(request, *respacing).fault, PanelCheck::Fault::None);
}
