#include "respacing_fixtures.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A normalized section of 41 points (trailing edges at x = 1, leading edge point 21 at x = 0,
// y lifted so that the leading-edge y is 0.0125), opened and respaced with the given text.
class CosineSpacing : public fixtures::RunTest {
protected:
    void SetUp() override {
        programStart();
        open(fixtures::section(20));
        // Marks the new-point tables beyond the copy of the input so that untouched entries show.
        for (int i = 42; i <= 1000; ++i) {
            XI(i) = -7.0;
            YI(i) = -7.0;
        }
    }

    void respace(const std::string& text) {
        const Status result = calculate(text);
        ASSERT_TRUE(result.ok()) << result.reason();
    }
};

using CosineSpacingAngles = fixtures::RunTest;

} // namespace

TEST_F(CosineSpacing, OddCountPutsPointsOnBothTrailingEdgesAndTheLeadingEdge) {
    respace("51");
    EXPECT_EQ(ILE.get(), 21.0);
    EXPECT_EQ(XI(1), 1.0);
    EXPECT_EQ(YI(1), Y(1));
    EXPECT_NEAR(XI(26), 0.0, 1e-30);
    EXPECT_EQ(YI(26), Y(21)); // the exact leading-edge y, from the tolerance match
    EXPECT_EQ(YI(26), 0.0125);
    EXPECT_EQ(XI(51), 1.0);
    EXPECT_EQ(YI(51), Y(41));
    EXPECT_EQ(XI(52), -7.0);
    EXPECT_EQ(ThetaI(2), (2.0 * Pi) / 50.0);
}

TEST_F(CosineSpacing, EvenCountPutsNoPointAtTheLeadingEdge) {
    respace("50");
    const double nearest = (1.0 - std::cos(Pi / 49.0)) / 2.0; // about 0.00103
    EXPECT_NEAR(nearest, 0.00103, 5e-6);
    EXPECT_NEAR(XI(25), nearest, 1e-15);
    EXPECT_NEAR(XI(26), nearest, 1e-15);
    for (int k = 1; k <= 50; ++k) {
        EXPECT_GE(XI(k), XI(25) - 1e-15) << "point " << k;
    }
}

TEST_F(CosineSpacing, AFractionalCountSetsTheStepAndStopsShortOfTheTrailingEdge) {
    respace("10.5");
    EXPECT_EQ(NI.get(), 10.5);
    EXPECT_EQ(ThetaI(10), 9.0 * ((2.0 * Pi) / 9.5));
    EXPECT_NEAR(XI(10), 0.973, 5e-4);
    EXPECT_EQ(XI(11), X(11)); // the eleventh entry keeps the copy made on reading
}

TEST_F(CosineSpacing, SmallCounts) {
    struct Case {
        const char* text;
        std::vector<double> x;  // the new x values, 1 to the whole part of the count
        std::vector<int> yFrom; // the input point whose y each new point takes exactly
    };
    const Case cases[] = {
        {"2", {1, 1}, {1, 41}},
        {"3", {1, 0, 1}, {1, 21, 41}},
        {"1.5", {1}, {1}},
    };
    for (const Case& c : cases) {
        SetUp();
        const double x2 = XI(2);
        respace(c.text);
        for (std::size_t k = 0; k < c.x.size(); ++k) {
            const int i = static_cast<int>(k + 1);
            EXPECT_NEAR(XI(i), c.x[k], 1e-30) << c.text << ", point " << i;
            EXPECT_EQ(YI(i), Y(c.yFrom[k])) << c.text << ", point " << i;
        }
        if (c.x.size() == 1) {
            EXPECT_EQ(XI(2), x2) << c.text;
        }
    }
}

TEST_F(CosineSpacing, ACountBelow1MakesNoPointsButStillFits) {
    for (const char* text : {"0", "no number", "-3", "0.99"}) {
        SetUp();
        Coef(1, 1) = 123.0;
        Theta(1) = 123.0;
        const fixtures::Snapshot before = snapshot();
        respace(text);
        for (int i = 0; i <= 1000; ++i) {
            ASSERT_EQ(fixtures::bits(XI(i)), before.cells[2 * 1001 + i]) << text;
            ASSERT_EQ(fixtures::bits(YI(i)), before.cells[3 * 1001 + i]) << text;
        }
        EXPECT_EQ(Theta(1), 0.0) << text;
        EXPECT_NE(Coef(1, 1), 123.0) << text;
        EXPECT_EQ(NewTitle.get(), "Test section(tavelo)") << text;
    }
}

TEST_F(CosineSpacingAngles, XOfOneHalfGivesAQuarterTurnOnEachSurfaceWithoutDivision) {
    open({{1, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {1, 0}});
    ASSERT_TRUE(calculate("51").ok());
    EXPECT_EQ(Theta(2), Pi / 2.0);
    EXPECT_EQ(Theta(4), 2.0 * Pi - Pi / 2.0);
    EXPECT_EQ(fixtures::bits(Theta(2)), 0x3ff921fb54442d18u);
    EXPECT_EQ(fixtures::bits(Theta(4)), 0x4012d97c7f3321d2u);
    EXPECT_EQ(Theta(1), 0.0);
    EXPECT_EQ(Theta(3), Pi.get());
    EXPECT_EQ(Theta(5), 2.0 * Pi);
}

TEST_F(CosineSpacingAngles, NewPointsBeyondShortTrailingEdgesTakeTheYOfTheEndPoints) {
    // Input x from 0.01 to 1, or 0.99999 at the ends as XFOIL writes NACA sections: the shift
    // moves the trailing edges short of x = 1, so Theta(1) is above 0 and Theta(N) below 2 pi.
    // The new points beyond them take the y of input point 1 or N, whatever YI held before.
    struct Case {
        double scale;
        double lift;            // y added to the whole contour, so the end y differ from every copy
        std::vector<int> first; // new points beyond Theta(1)
        std::vector<int> last;  // new points beyond Theta(N)
    };
    const Case cases[] = {
        {0.99, 0.0125, {1, 2}, {50, 51}},
        {0.99998, -0.004, {1}, {51}},
    };
    for (const Case& c : cases) {
        std::vector<fixtures::Point> points = fixtures::section(30, 0.12, c.lift);
        points.front().y = c.lift + 0.0021; // an open trailing edge, different at each end
        points.back().y = c.lift - 0.0013;
        for (fixtures::Point& p : points) {
            p.x = (1.0 - c.scale) + c.scale * p.x;
        }
        open(points);
        for (int k = 1; k <= 1000; ++k) {
            YI(k) = 7.0; // what an earlier file might have left
        }
        ASSERT_TRUE(calculate("51").ok());
        EXPECT_GT(Theta(1), 1e-6) << c.scale;
        EXPECT_LT(Theta(61), 2.0 * Pi - 1e-6) << c.scale;
        for (int k = 1; k <= 51; ++k) {
            const bool first = std::find(c.first.begin(), c.first.end(), k) != c.first.end();
            const bool last = std::find(c.last.begin(), c.last.end(), k) != c.last.end();
            if (first) {
                EXPECT_EQ(YI(k), Y(1)) << c.scale << ", point " << k;
            } else if (last) {
                EXPECT_EQ(YI(k), Y(61)) << c.scale << ", point " << k;
            } else {
                EXPECT_GT(ThetaI(k), Theta(1) - 1e-6) << c.scale << ", point " << k;
                EXPECT_LT(ThetaI(k), Theta(61) + 1e-6) << c.scale << ", point " << k;
                EXPECT_LT(std::fabs(YI(k) - c.lift), 0.07) << c.scale << ", point " << k;
            }
            EXPECT_EQ(XI(k), (std::cos(ThetaI(k)) + 1.0) * 0.5);
        }
    }
}

TEST_F(CosineSpacingAngles, RunningTwiceGivesTheSameNewPoints) {
    open(fixtures::section(37, 0.09, -0.003));
    ASSERT_TRUE(calculate("77").ok());
    const fixtures::Snapshot first = snapshot();
    run->distrAlongX.DistrAlongX(state, run->pCubic);
    EXPECT_TRUE(snapshot() == first);
    ASSERT_TRUE(calculate("77").ok());
    EXPECT_TRUE(snapshot() == first);
}
