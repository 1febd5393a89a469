#include "respacing/along_x/module_interp.h"
#include "respacing/along_x/module_pcubic.h"
#include "respacing_fixtures.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The fit of the points (0, 0), (1, 2), (3, 6): row 1 = 0, 0, 4, -2; row 2 = 1.5, -1.5, 2.5,
// -0.5. Every new ordinate holds 7 before the evaluation.
class Evaluation : public ::testing::Test {
protected:
    void SetUp() override {
        P(1) = 0;
        P(2) = 1;
        P(3) = 3;
        Q(1) = 0;
        Q(2) = 2;
        Q(3) = 6;
        fit.pCubic(3, P, Q, Coef);
        for (int i = 0; i <= 1000; ++i) {
            S(i) = 7.0;
        }
    }

    // Evaluates at the given abscissae and returns the new ordinates.
    std::vector<double> at(const std::vector<double>& abscissae) {
        for (std::size_t i = 0; i < abscissae.size(); ++i) {
            R(i + 1) = abscissae[i];
        }
        Module_Interp::Interp(Coef, 3, P, Q, static_cast<double>(abscissae.size()), R, S);
        std::vector<double> result;
        for (std::size_t i = 0; i < abscissae.size(); ++i) {
            result.push_back(S(i + 1));
        }
        return result;
    }

    PointTable P{"P"};
    PointTable Q{"Q"};
    PointTable R{"R"};
    PointTable S{"S"};
    Module_pCubic fit;
    Module_pCubic::Coefficients Coef{"Coef"};
};

} // namespace

TEST_F(Evaluation, GivesIntervalValuesPointValuesAndNoExtrapolation) {
    EXPECT_EQ(at({0.5, 1, 2, 3, 3.5}), (std::vector<double>{0.75, 2, 4.5, 6, 7}));
}

TEST_F(Evaluation, MatchesAFittedAbscissaWithinTheToleranceInclusive) {
    struct Case {
        double r;
        double expected;
    };
    const Case cases[] = {
        {-0.5, 7},      // below the first point: untouched
        {1e-6, 0},      // at the tolerance exactly: a match with point 1
        {-1e-6, 0},     // the same below point 1
        {1.0000005, 2}, // inside interval 2, yet within the tolerance of point 2
        {2.9999995, 6}, // within the tolerance of point 3
        {3.0000005, 6}, // within the tolerance beyond the last point
        {3.0000011, 7}, // just beyond it: no extrapolation
        {0.9999995, 2}, // inside interval 1: the test on point 2 comes before the interval
    };
    for (const Case& c : cases) {
        S(1) = 7.0;
        EXPECT_EQ(at({c.r}), std::vector<double>{c.expected}) << "r = " << c.r;
    }
}

TEST_F(Evaluation, NoNewAbscissaWritesNothingAndEntriesAboveTheCountStay) {
    R(1) = 0.5;
    Module_Interp::Interp(Coef, 3, P, Q, 0, R, S);
    EXPECT_EQ(S(1), 7.0);
    at({0.5, 2});
    EXPECT_EQ(S(0), 7.0);
    EXPECT_EQ(S(3), 7.0);
}

TEST_F(Evaluation, TheValueIsThePlainAscendingSumOfPowers) {
    // Row 2 at r = 2.2, added term by term: 1.5 + (-1.5 * 2.2) + 2.5 * 2.2^2 + (-0.5 * 2.2^3).
    const double r = 2.2;
    const double expected =
        ((((0.0 + 1.5 * 1.0) + -1.5 * r) + 2.5 * std::pow(r, 2.0)) + -0.5 * std::pow(r, 3.0));
    EXPECT_EQ(fixtures::bits(at({r})[0]), fixtures::bits(expected));
}

TEST_F(Evaluation, OfTwoPointsWithinTheToleranceTheLowerIndexWins) {
    // Points 0 and 1e-6 apart both match an abscissa of 0.5e-6; point 1 is tested first.
    P(1) = 0;
    P(2) = 1e-6;
    P(3) = 1;
    Q(1) = -1;
    Q(2) = -2;
    Q(3) = -3;
    fit.pCubic(3, P, Q, Coef);
    EXPECT_EQ(at({0.5e-6}), std::vector<double>{-1});
}

TEST_F(Evaluation, AnIntervalRunningBackwardsMatchesOnlyItsEndPoints) {
    P(1) = 2;
    P(2) = 3;
    P(3) = 1; // interval 2 runs from 3 back to 1
    Q(1) = 0;
    Q(2) = 4;
    Q(3) = 1;
    fit.pCubic(3, P, Q, Coef);
    const std::vector<double> result = at({1.5, 1, 2.5});
    EXPECT_EQ(result[0], 7.0); // only inside the backward interval
    EXPECT_EQ(result[1], 1.0); // its end point 3
    EXPECT_EQ(result[2], Module_Interp::cubicValue(Coef, 1, 2.5)); // interval 1
    EXPECT_NE(result[2], 7.0);
}

TEST_F(Evaluation, FewerThanTwoFittedPointsLeaveEveryOrdinate) {
    R(1) = 0;
    Module_Interp::Interp(Coef, 1, P, Q, 1, R, S);
    EXPECT_EQ(S(1), 7.0);
}
