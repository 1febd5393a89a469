#include "respacing_fixtures.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using fixtures::Point;
using fixtures::Snapshot;
using CalculateRun = fixtures::RunTest;

TEST_F(CalculateRun, RefusesBeforeAFileWasOpenedAndChangesNothing) {
    const Snapshot atStart = snapshot();
    const Status result = calculate("51");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.reason(), "Open a file containing airfoil coordinates");
    EXPECT_EQ(result.remedy(), Remedy::None);
    EXPECT_TRUE(snapshot() == atStart);

    // Points read without the Open step that sets Loaded: still refused.
    open(fixtures::section(10));
    Loaded = false;
    const Snapshot read = snapshot();
    EXPECT_EQ(calculate("51").reason(), "Open a file containing airfoil coordinates");
    EXPECT_TRUE(snapshot() == read);
}

TEST_F(CalculateRun, SetsTheCountTitleAndViewAndShiftsTheLeadingEdgeToZero) {
    std::vector<Point> points = fixtures::section(15);
    for (Point& p : points) {
        p.x = p.x + 0.02; // leading edge at x = 0.02
    }
    open(points, "NACA 0012");
    X0 = 0.3;
    Y0 = -0.2;
    Olcek = 5;
    const Status result = calculate(" 60 points");
    ASSERT_TRUE(result.ok()) << result.reason();
    EXPECT_EQ(NI.get(), 60.0);
    EXPECT_EQ(ILE.get(), 16.0);
    EXPECT_EQ(NewTitle.get(), "NACA 0012(tavelo)");
    EXPECT_EQ(Title.get(), "NACA 0012");
    EXPECT_EQ(X0.get(), 0.0);
    EXPECT_EQ(Y0.get(), 0.0);
    EXPECT_EQ(Olcek.get(), 1.0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(X(i + 1), points[i].x - 0.02) << "point " << i + 1;
        EXPECT_EQ(Y(i + 1), points[i].y) << "point " << i + 1;
    }
    EXPECT_EQ(X(16), 0.0);
    EXPECT_EQ(X(1), 1.02 - 0.02); // nothing rescales the chord

    // The second run moves nothing and gives the same everything.
    const Snapshot first = snapshot();
    ASSERT_TRUE(calculate(" 60 points").ok());
    EXPECT_TRUE(snapshot() == first);
}

TEST_F(CalculateRun, AnEmptyTitleGivesTheSuffixAlone) {
    open(fixtures::section(10));
    Title.unset();
    ASSERT_TRUE(calculate("51").ok());
    EXPECT_EQ(NewTitle.get(), "(tavelo)");
}

TEST_F(CalculateRun, FortyPointFiveMakesFortyPoints) {
    open(fixtures::section(30));
    const double x41 = XI(41);
    ASSERT_TRUE(calculate("40.5").ok());
    EXPECT_EQ(NI.get(), 40.5);
    EXPECT_EQ(XI(40), (std::cos(39.0 * ((2.0 * Pi) / 39.5)) + 1.0) * 0.5);
    EXPECT_EQ(XI(41), x41);
}

namespace {

struct LimitCase {
    const char* name;
    std::function<void(fixtures::OwnedRun&)> open; // the Open of the airfoil, after the start
    const char* text;
    const char* message;
};

class Limit : public fixtures::RunTest, public ::testing::WithParamInterface<LimitCase> {};

// Names the case in test output instead of dumping its bytes.
[[maybe_unused]] void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

// Every limit is found before anything is written: the run fails with its own message and the
// state, the respacing units' storage included, stays as it was to the last bit. What else
// takes the airfoil is for respace() to find out: the run names no remedy.
TEST_P(Limit, FailsWithItsMessageAndChangesNothing) {
    const LimitCase& c = GetParam();
    // A first, successful run leaves results that a failed one must not touch.
    open(fixtures::section(12));
    ASSERT_TRUE(calculate("31").ok());
    c.open(*this);
    const Snapshot before = snapshot();
    const Status result = calculate(c.text);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.reason(), c.message);
    EXPECT_EQ(result.remedy(), Remedy::None);
    EXPECT_TRUE(snapshot() == before);
}

INSTANTIATE_TEST_SUITE_P(
    RespacingRun, Limit,
    ::testing::Values(
        LimitCase{"OnePoint",
                  [](fixtures::OwnedRun& r) {
                      r.open({{0, 0}});
                  },
                  "51", "The airfoil has 1 point; the respacing along x takes 2 to 250"},
        LimitCase{"MoreThan250Points",
                  [](fixtures::OwnedRun& r) { r.open(fixtures::section(125)); }, "51",
                  "The airfoil has 251 points; the respacing along x takes 2 to 250"},
        LimitCase{"AThousandPointsAfterAFailedRead",
                  [](fixtures::OwnedRun& r) {
                      r.open(fixtures::section(12));
                      r.N = 1200; // what a read that failed at point 1001 leaves
                  },
                  "51", "The airfoil has 1200 points; the respacing along x takes 2 to 250"},
        LimitCase{"FractionalPointCount",
                  [](fixtures::OwnedRun& r) {
                      r.open(fixtures::section(12));
                      r.N = 24.5; // what an .arf file that announces 24.5 points gives
                  },
                  "51", "The point count 24.5 is not a whole number"},
        LimitCase{"AChordAbove1",
                  [](fixtures::OwnedRun& r) {
                      r.open({{1.2, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {1.2, 0}});
                  },
                  "51",
                  "Point 1 lies at x = 1.2 once the leading edge is moved to x = 0, outside 0 "
                  "to 1; the respacing along x takes a chord of 1, and a chord that is not 1 "
                  "is the usual cause"},
        LimitCase{"EqualXOnTheSecondSurface",
                  // Points 5 and 6 share x = 0.5, so point 6 is taken for the leading edge and
                  // the true leading edge, point 3, ends at x = -0.5.
                  [](fixtures::OwnedRun& r) {
                      r.open({{1, 0},
                              {0.5, 0.05},
                              {0, 0},
                              {0.25, -0.04},
                              {0.5, -0.05},
                              {0.5, -0.04},
                              {1, 0}});
                  },
                  "51",
                  "Point 3 lies at x = -0.5 once the leading edge is moved to x = 0, outside 0 "
                  "to 1; the respacing along x takes a chord of 1, and a chord that is not 1 "
                  "is the usual cause"},
        LimitCase{
            "RepeatedPoint",
            [](fixtures::OwnedRun& r) {
                r.open({{1, 0}, {0.5, 0.05}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {1, 0}});
            },
            "51",
            "Points 2 and 3 are the same point, x = 0.5, y = 0.05: remove the repeated point"},
        LimitCase{
            "BluntLeadingEdge",
            [](fixtures::OwnedRun& r) {
                r.open(
                    {{1, 0}, {0.5, 0.05}, {0.00002, 0.01}, {0.00002, -0.01}, {0.5, -0.05}, {1, 0}});
            },
            "51",
            "Points 3 and 4 lie one above the other at the leading edge (x = 0.00002): a "
            "blunt leading edge, which the respacing along x cannot follow"},
        LimitCase{"TwoPointsOneAboveTheOther",
                  [](fixtures::OwnedRun& r) {
                      r.open({{1, 0}, {0.5, 0.05}, {0.5, 0.04}, {0, 0}, {0.5, -0.05}, {1, 0}});
                  },
                  "51",
                  "Points 2 and 3 lie one above the other at x = 0.5 (y = 0.05 and 0.04): the "
                  "respacing along x needs x to change from each point to the next"},
        LimitCase{"OneSurfaceOnly",
                  // From the leading edge to the trailing edge: no point where x turns back.
                  [](fixtures::OwnedRun& r) {
                      r.open({{0, 0}, {0.25, 0.04}, {0.5, 0.05}, {1, 0}});
                  },
                  "51",
                  "The points never turn back in x: list them from one trailing edge round the "
                  "leading edge to the other"},
        LimitCase{"XTurningBackOnTheFirstSurface",
                  // Point 3 comes back onto point 1, a step away from the leading edge.
                  [](fixtures::OwnedRun& r) {
                      r.open({{1, 0}, {0.5, 0.05}, {1, 0}, {0, 0}, {0.5, -0.05}, {1, 0}});
                  },
                  "51",
                  "The contour turns back in x between points 2 and 3 (x = 0.5 then 1, before "
                  "the leading edge at point 4): x must fall steadily from the first trailing "
                  "edge to the leading edge and then rise steadily to the other"},
        LimitCase{"ATrailingEdgeCutShort",
                  // The lower surface ends at x = 0.9: new points up to x = 1 would run past it.
                  [](fixtures::OwnedRun& r) {
                      r.open({{1, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {0.9, -0.01}});
                  },
                  "51",
                  "Point 5, a trailing edge, lies at x = 0.9 once the leading edge is moved to x "
                  "= 0, short of x = 1 by more than 0.05: the new points from there to x = 1 "
                  "would run past the contour; a chord that is not 1 or a trailing edge cut "
                  "short is the usual cause"},
        LimitCase{"ATrailingEdgeJustBeyond1",
                  // Shown with the digits that make it lie outside 0 to 1.
                  [](fixtures::OwnedRun& r) {
                      r.open({{1.00002, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {1, 0}});
                  },
                  "51",
                  "Point 1 lies at x = 1.00002 once the leading edge is moved to x = 0, outside "
                  "0 to 1; the respacing along x takes a chord of 1, and a chord that is not 1 "
                  "is the usual cause"},
        LimitCase{
            "ATrailingEdgeOneStepBeyond1",
            [](fixtures::OwnedRun& r) {
                r.open({{std::nextafter(1.0, 2.0), 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {1, 0}});
            },
            "51",
            "Point 1 lies at x = 1.0000000000000002 once the leading edge is moved to x = "
            "0, outside 0 to 1; the respacing along x takes a chord of 1, and a chord "
            "that is not 1 is the usual cause"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculateRun, YValuesTooLargeForTheChordLengthFailBeforeAnythingIsWritten) {
    open({{1, 0}, {0.5, 1e200}, {0, 0}, {0.5, -0.05}, {1, 0}});
    const Snapshot before = snapshot();
    const Status result = calculate("51");
    EXPECT_EQ(result.reason(), "The y values of points 1 and 2 are too large to be respaced");
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(CalculateRun, NoRunLeavesANonFiniteNewPoint) {
    // Contours with near-coincident points and y at the edges of the double range: each run
    // either fails with a reason or gives finite new points.
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) / 9007199254740992.0; // 0 to 1
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<Point> points = fixtures::section(20);
        const double scale = std::pow(10.0, -300.0 + 460.0 * next());
        for (Point& p : points) {
            p.y = p.y * scale * (next() < 0.1 ? -1.0 : 1.0);
        }
        const std::size_t i = 1 + static_cast<std::size_t>(next() * 18);
        points[i + 1].x = std::nextafter(points[i].x, 2.0 * next());
        open(points);
        if (calculate("1000").ok()) {
            for (int k = 1; k <= 1000; ++k) {
                ASSERT_TRUE(std::isfinite(YI(k))) << "round " << round << ", point " << k;
            }
        }
    }

    // Every case above either fails or gives finite points: a run that is Done never stores a
    // NaN or an infinity in the new points, whatever the count text.
    for (const char* text : {"2", "3", "1.0000001", "1000", "1000.9", "-1e300", "0"}) {
        open(fixtures::section(40));
        const Status result = calculate(text);
        ASSERT_TRUE(result.ok()) << text << ": " << result.reason();
        for (int k = 1; k <= NI; ++k) {
            ASSERT_TRUE(std::isfinite(XI(k)) && std::isfinite(YI(k))) << text << ", point " << k;
        }
    }
}

// A count of exactly 1 (the angle step would divide by 0) or one whose whole part is beyond the
// tables, which the request refuses (requestFrom), is a programming error here; a count below 2
// makes what the design's run makes (SmallCounts).
TEST_F(CalculateRun, ACountTheTablesCannotTakeIsAProgrammingErrorAndChangesNothing) {
    open(fixtures::section(12));
    const Snapshot before = snapshot();
    for (const char* text : {"1", " 1.0 ", "1001", "1e999"}) {
        EXPECT_THROW((void)calculate(text), std::invalid_argument) << text;
        EXPECT_TRUE(snapshot() == before) << text;
    }
}

TEST_F(CalculateRun, RefusalsOfADatFileNameTheLinesOfThePoints) {
    // A Lednicer file lists the upper surface from the leading edge: point 2 of the contour
    // stands on line 5 of the file.
    struct Case {
        const char* bytes;
        const char* message;
    };
    const Case cases[] = {
        {"Repeated\n1.0 0.0\n0.5 0.05\n0.5 0.05\n0.0 0.0\n0.5 -0.05\n1.0 0.0\n",
         "Points 2 and 3 (lines 3 and 4) are the same point, x = 0.5, y = 0.05: remove the "
         "repeated point"},
        {"Blunt\n3. 3.\n\n0.0 0.01\n0.5 0.05\n1.0 0.0\n\n0.0 -0.01\n0.5 -0.05\n1.0 0.0\n",
         "Points 3 and 4 (lines 4 and 8) lie one above the other at the leading edge (x = 0): "
         "a blunt leading edge, which the respacing along x cannot follow"},
    };
    for (const Case& c : cases) {
        programStart();
        openBytes(c.bytes);
        EXPECT_EQ(calculate("51").reason(), c.message);
    }
}
