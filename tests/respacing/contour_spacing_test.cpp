// Cosine spacing along the contour: its accuracy on exact sections, the split of the count and
// the ends; and the Calculate run with a method and the normalization.

#include "core/airfoil_file.h"
#include "core/airfoil_io.h"
#include "core/dat_file.h"
#include "core/module_common.h"
#include "core/point_lines.h"
#include "respacing/along_contour/contour_spacing.h"
#include "respacing/along_x/respacing_run.h"
#include "respacing/respace_options.h"
#include "respacing_fixtures.h"
#include "tests/geometry/contour_fixtures.h"
#include "tests/geometry/naca_sections.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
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

// The Calculate run with options, on the shared state.
class RunWithOptions : public ::testing::Test {
protected:
    void SetUp() override { open(naca::contour(naca::fromDigits("4412"))); }

    static void open(const std::vector<Point>& points, const std::string& title = "NACA") {
        std::vector<fixtures::Point> opened;
        for (const Point& p : points) {
            opened.push_back({p.x, p.y});
        }
        fixtures::programStart();
        fixtures::open(opened, title);
    }

    // Everything a run may write, as bytes that a later state must match.
    static std::string state() {
        using namespace Module_Common;
        std::ostringstream out;
        out.precision(17);
        out << N << ' ' << NI << ' ' << ILE << ' ' << NewTitle.get() << ' ' << X0 << ' ' << Y0
            << ' ' << Olcek << '\n';
        for (int i = 1; i <= 1000; ++i) {
            out << X(i) << ' ' << Y(i) << ' ' << XI(i) << ' ' << YI(i) << '\n';
        }
        return out.str();
    }

    static std::string saved() {
        std::string bytes;
        EXPECT_TRUE(formatAirfoil(bytes).ok());
        return bytes;
    }
};

TEST_F(RunWithOptions, MethodOneWithoutNormalizationIsTheCalculateRun) {
    open(naca::contour(naca::fromDigits("0012")));
    const RunResult withOptions = Run_RespacingWith({}, "51");
    ASSERT_EQ(withOptions.outcome, RunOutcome::Done) << withOptions.message;
    const std::string after = state();
    open(naca::contour(naca::fromDigits("0012")));
    ASSERT_EQ(Run_Respacing("51").outcome, RunOutcome::Done);
    EXPECT_EQ(state(), after);
}

TEST_F(RunWithOptions, MethodOneGivesTheSameBytesWithNormalizationOnANormalizedFile) {
    open(naca::contour(naca::fromDigits("0012")));
    ASSERT_EQ(Run_RespacingWith({}, "81").outcome, RunOutcome::Done);
    const std::string plain = saved();
    open(naca::contour(naca::fromDigits("0012")));
    ASSERT_EQ(Run_RespacingWith({RespacingMethod::AlongX, true}, "81").outcome, RunOutcome::Done);
    EXPECT_EQ(saved(), plain);
}

TEST_F(RunWithOptions, NormalizationLetsMethodOneTakeALongChordAndABluntNose) {
    std::vector<Point> longChord = naca::contour(naca::fromDigits("0012"));
    for (Point& p : longChord) {
        p.x *= 1.00002;
    }
    // Two points at x = 0: the nose flattened between y = -0.001 and 0.001.
    std::vector<Point> blunt = naca::contour(naca::fromDigits("0012"));
    blunt[60] = {0.0, 0.001};
    blunt.insert(blunt.begin() + 61, Point{0.0, -0.001});
    for (const auto& points : {longChord, blunt}) {
        open(points);
        const RunResult refused = Run_RespacingWith({}, "81");
        EXPECT_EQ(refused.outcome, RunOutcome::Failed);
        const RunResult normalized = Run_RespacingWith({RespacingMethod::AlongX, true}, "81");
        EXPECT_EQ(normalized.outcome, RunOutcome::Done) << normalized.message;
        EXPECT_EQ(Module_Common::NI.get(), 81.0);
        EXPECT_NEAR(Module_Common::XI(41), 0.0, 1e-15);
        EXPECT_EQ(Module_Common::NewTitle.get(), "NACA(tavelo)");
    }
}

TEST_F(RunWithOptions, ARefusalOfNormalizedPointsNamesNoLineOfTheFile) {
    // A trailing edge far from square to the chord: once turned and scaled, the upper
    // trailing-edge point lies at x = 1.026, beyond what method 1 takes. The normalized points
    // are not the file's points, so the message names no line; the file's lines stay recorded
    // for the next run on the points as read.
    Module_Common::resetToProgramStart();
    Module_Common::Form_Load();
    const Status read =
        Read_Dat(std::string_view("Slanted\n1.0 0.02\n0.5 0.06\n0.0 0.0\n0.5 -0.04\n0.95 -0.02\n"),
                 "slanted.dat");
    ASSERT_TRUE(read.ok()) << read.reason();
    Module_Common::Olcek = 1.0;
    Module_Common::Loaded = true;
    const std::string before = state();
    const RunResult refused = Run_RespacingWith({RespacingMethod::AlongX, true}, "51");
    EXPECT_EQ(refused.outcome, RunOutcome::Failed);
    EXPECT_EQ(refused.message.rfind("Point 1 of the normalized contour lies at x = 1.02", 0), 0U)
        << refused.message;
    EXPECT_NE(refused.message.find("the trailing edge is not square to the chord"),
              std::string::npos);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(PointLines::of(1), 2);
    EXPECT_EQ(PointLines::of(5), 6);
}

// A refusal of method 1 for the contour's shape says what else can respace it: the
// normalization where it helps, and the spacing along the contour, which takes every closed
// contour; a refusal for the count says nothing of them.
TEST_F(RunWithOptions, MethodTwoFillsTheNewPointsAndLeavesMethodOnesState) {
    using namespace Module_Common;
    ILE = 7.0;
    X0 = 0.5;
    const RunResult result = Run_RespacingWith({RespacingMethod::AlongContour, false}, "160");
    ASSERT_EQ(result.outcome, RunOutcome::Done) << result.message;
    EXPECT_EQ(NI.get(), 160.0);
    EXPECT_EQ(ILE.get(), 7.0);
    EXPECT_EQ(X0.get(), 0.0);
    EXPECT_EQ(NewTitle.get(), "NACA(tavelo)");
    EXPECT_EQ(XI(1), X(1));
    EXPECT_EQ(YI(1), Y(1));
    EXPECT_EQ(XI(160), X(121));
    EXPECT_EQ(YI(160), Y(121));
    EXPECT_EQ(X(61), 0.0); // the input is not moved
    // A fractional count takes its whole part.
    EXPECT_EQ(Run_RespacingWith({RespacingMethod::AlongContour, false}, "40.5").outcome,
              RunOutcome::Done);
    EXPECT_EQ(NI.get(), 40.0);
}

TEST_F(RunWithOptions, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        std::vector<Point> points;
        RespaceOptions options;
        const char* text;
        const char* message;
    };
    const std::vector<Point> naca4412 = naca::contour(naca::fromDigits("4412"));
    std::vector<Point> naca250 = naca::contour(naca::fromDigits("4412"), 126);
    naca250.erase(naca250.begin() + 10);
    const RespaceOptions contour{RespacingMethod::AlongContour, false};
    const RespaceOptions normalize{RespacingMethod::AlongX, true};
    const std::vector<Case> cases = {
        {"two points", {{1, 0}, {0, 0}}, contour, "51", "The contour has 2 points"},
        {"two points, normalized", {{1, 0}, {0, 0}}, normalize, "51", "The contour has 2 points"},
        {"one surface", {{0, 0}, {0.5, 0.06}, {1, 0}}, contour, "51", "The contour does not close"},
        {"not finite", {{1, 0}, {0, INFINITY}, {1, 0.1}}, normalize, "51", "Point 2 has a"},
        {"one new point", naca4412, contour, "1", "The spacing along the contour makes 2 to 1000"},
        {"1001 new points", naca4412, contour, "1001", "The spacing along the contour makes 2"},
        // Points out of order: the curve loops round far outside them.
        {"a loop",
         {{1, 0}, {0.5, 0.05}, {0.5001, -0.04}, {0.5, 0.0501}, {0, 0}, {0.5, -0.05}, {1, 0}},
         contour,
         "51",
         "The curve through the points swings far outside them at new point"},
        {"no count", naca4412, contour, "many", "The spacing along the contour makes 2 to 1000"},
        {"method 1's own limit", naca4412, normalize, "1", "A single new point"},
        // A rounded trailing edge: the point beside the first lies beyond x = 1. Only the end
        // points are ever put back at x = 1.
        {"beyond x = 1 beside the trailing edge",
         {{1, 0.02}, {1.0005, 0.03}, {0.5, 0.06}, {0, 0}, {0.5, -0.05}, {1, -0.02}},
         normalize,
         "51",
         "Point 2 of the normalized contour lies at x = 1.0005: the trailing edge is not square"},
        {"250 points and a leading edge between two", naca250, normalize, "51",
         "Normalizing adds the leading edge found on the curve as a point, which makes 251"},
    };
    for (const Case& c : cases) {
        open(c.points);
        Module_Common::NewTitle = "before";
        const std::string before = state();
        const RunResult result = Run_RespacingWith(c.options, c.text);
        EXPECT_EQ(result.outcome, RunOutcome::Failed) << c.what;
        EXPECT_EQ(result.message.rfind(c.message, 0), 0U) << c.what << ": " << result.message;
        EXPECT_EQ(state(), before) << c.what;
    }
    Module_Common::Loaded = false;
    EXPECT_EQ(Run_RespacingWith(contour, "51").outcome, RunOutcome::Refused);
}

} // namespace
