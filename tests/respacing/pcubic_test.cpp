#include "respacing/along_x/module_pcubic.h"
#include "respacing_fixtures.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The unit's storage and the coefficient table that its fits write, the test's own.
class Fit : public ::testing::Test {
protected:
    void pCubic(double n, const PointTable& P, const PointTable& Q) { unit.pCubic(n, P, Q, Coef); }

    // Fits the points given as (P, Q) pairs, P and Q being two tables of the caller's.
    void fitPoints(const std::vector<fixtures::Point>& points, PointTable& P, PointTable& Q) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            P(i + 1) = points[i].x;
            Q(i + 1) = points[i].y;
        }
        pCubic(static_cast<double>(points.size()), P, Q);
    }

    std::array<double, 4> coefRow(int i) const {
        return {Coef(i, 1), Coef(i, 2), Coef(i, 3), Coef(i, 4)};
    }

    Module_pCubic unit;
    Module_pCubic::Matrix& A = unit.A;
    Module_pCubic::Solution& B = unit.B;
    Module_pCubic::Coefficients Coef{"Coef"};
};

using Gauss = Fit;

struct FitExample {
    const char* name;
    std::vector<fixtures::Point> points;
    std::vector<std::array<double, 4>> rows;
};

class WorkedFit : public Fit, public ::testing::WithParamInterface<FitExample> {};

} // namespace

// Each example is exact in double arithmetic, so the coefficients match with ==.
TEST_P(WorkedFit, GivesTheExactCoefficients) {
    PointTable P{"P"};
    PointTable Q{"Q"};
    const FitExample& example = GetParam();
    fitPoints(example.points, P, Q);
    for (std::size_t i = 0; i < example.rows.size(); ++i) {
        EXPECT_EQ(coefRow(static_cast<int>(i + 1)), example.rows[i]) << "row " << i + 1;
    }
    // Nothing beyond the fitted intervals is written.
    EXPECT_EQ(coefRow(static_cast<int>(example.rows.size() + 1)),
              (std::array<double, 4>{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Fit, WorkedFit,
    ::testing::Values(
        // Two points: both slopes 0, q(t) = 3t^2 - 2t^3.
        FitExample{"two", {{0, 0}, {1, 1}}, {{0, 0, 3, -2}}},
        // Three points on a line of slope 2: the interior point takes that slope.
        FitExample{"line", {{0, 0}, {1, 2}, {3, 6}}, {{0, 0, 4, -2}, {1.5, -1.5, 2.5, -0.5}}},
        // A symmetric peak: the mirrored chords give the peak slope 0.
        FitExample{"peak", {{0, 0}, {1, 1}, {2, 0}}, {{0, 0, 3, -2}, {-4, 12, -9, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fit, TwoHundredFiftyPointsWriteRows1To249) {
    for (int i = 0; i <= 1000; ++i) {
        for (int k = 1; k <= 4; ++k) {
            Coef(i, k) = 9.0;
        }
    }
    PointTable P{"P"};
    PointTable Q{"Q"};
    for (int i = 1; i <= 250; ++i) {
        P(i) = i * 0.01;
        Q(i) = (i % 7) * 0.1;
    }
    pCubic(250, P, Q);
    for (int i = 1; i <= 249; ++i) {
        EXPECT_NE(coefRow(i), (std::array<double, 4>{9, 9, 9, 9})) << "row " << i;
    }
    EXPECT_EQ(coefRow(250), (std::array<double, 4>{9, 9, 9, 9}));
    EXPECT_EQ(Coef(0, 1), 9.0);
}

TEST_F(Fit, AShorterFitLeavesTheLaterRowsOfTheEarlierFit) {
    PointTable P{"P"};
    PointTable Q{"Q"};
    for (int i = 1; i <= 50; ++i) {
        P(i) = i;
        Q(i) = (i % 3) * 1.5;
    }
    pCubic(50, P, Q);
    std::vector<std::array<double, 4>> earlier;
    for (int i = 1; i <= 49; ++i) {
        earlier.push_back(coefRow(i));
    }
    for (int i = 1; i <= 10; ++i) {
        Q(i) = -i * 0.25;
    }
    pCubic(10, P, Q);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_NE(coefRow(i), earlier[i - 1]) << "row " << i;
    }
    for (int i = 10; i <= 49; ++i) {
        EXPECT_EQ(coefRow(i), earlier[i - 1]) << "row " << i;
    }
}

TEST_F(Fit, MovingThe1stPointChangesOnlyRows1And2) {
    PointTable P{"P"};
    PointTable Q{"Q"};
    for (int i = 1; i <= 10; ++i) {
        P(i) = i * 0.3;
        Q(i) = std::sin(i * 0.7);
    }
    pCubic(10, P, Q);
    std::vector<std::array<double, 4>> before;
    for (int i = 1; i <= 9; ++i) {
        before.push_back(coefRow(i));
    }
    Q(1) = Q(1) + 0.5;
    pCubic(10, P, Q);
    EXPECT_NE(coefRow(1), before[0]);
    EXPECT_NE(coefRow(2), before[1]);
    for (int i = 3; i <= 9; ++i) {
        EXPECT_EQ(coefRow(i), before[i - 1]) << "row " << i;
    }
}

TEST_F(Gauss, SolvesInTheOrderOfTheRowsWithoutExchangingThem) {
    // x1 + 2 x2 + x3 = 8, 2 x1 + 5 x2 + 3 x3 = 21, x1 + 3 x2 + 4 x3 = 19: x = 1, 2, 3, with
    // every step exact in doubles.
    const double system[3][4] = {{1, 2, 1, 8}, {2, 5, 3, 21}, {1, 3, 4, 19}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 4; ++j) {
            A(i, j) = system[i - 1][j - 1];
        }
    }
    unit.Gauss(3);
    EXPECT_EQ(B(1), 1.0);
    EXPECT_EQ(B(2), 2.0);
    EXPECT_EQ(B(3), 3.0);
    // The reduced matrix: a unit diagonal and zeros below it.
    EXPECT_EQ(A(1, 1), 1.0);
    EXPECT_EQ(A(2, 2), 1.0);
    EXPECT_EQ(A(3, 3), 1.0);
    EXPECT_EQ(A(2, 1), 0.0);
    EXPECT_EQ(A(3, 1), 0.0);
    EXPECT_EQ(A(3, 2), 0.0);
}

TEST_F(Gauss, KeepsATinyPivotInPlace) {
    // 1e-20 x1 + x2 = 1, x1 + x2 = 2. With a row exchange the solution is (1, 1); without one
    // the tiny pivot swamps the second row, which gives x2 = 1 and then x1 = 0 exactly.
    A(1, 1) = 1e-20;
    A(1, 2) = 1.0;
    A(1, 3) = 1.0;
    A(2, 1) = 1.0;
    A(2, 2) = 1.0;
    A(2, 3) = 2.0;
    B(3) = 42.0;
    unit.Gauss(2);
    EXPECT_EQ(B(2), 1.0);
    EXPECT_EQ(B(1), 0.0);
    EXPECT_EQ(B(3), 42.0); // a system of 2 writes B(1) and B(2) only
}

namespace {

// Gauss(4) on the system the fit sets up for the interval from (pa, qa) to (pb, qb) with the
// slopes sa and sb, as bits.
std::array<std::uint64_t, 4> gaussBits(Module_pCubic& unit, const std::array<double, 6>& v) {
    const auto [pa, pb, qa, qb, sa, sb] = v;
    const double rows[4][5] = {{1.0, pa, pa * pa, (pa * pa) * pa, qa},
                               {1.0, pb, pb * pb, (pb * pb) * pb, qb},
                               {0.0, 1.0, 2.0 * pa, (3.0 * pa) * pa, sa},
                               {0.0, 1.0, 2.0 * pb, (3.0 * pb) * pb, sb}};
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 5; ++j) {
            unit.A(i, j) = rows[i - 1][j - 1];
        }
    }
    unit.Gauss(4);
    return {fixtures::bits(unit.B(1)), fixtures::bits(unit.B(2)), fixtures::bits(unit.B(3)),
            fixtures::bits(unit.B(4))};
}

std::array<std::uint64_t, 4> solveBits(const std::array<double, 6>& v) {
    const std::array<double, 4> c =
        Module_pCubic::solveInterval(v[0], v[1], v[2], v[3], v[4], v[5]);
    return {fixtures::bits(c[0]), fixtures::bits(c[1]), fixtures::bits(c[2]), fixtures::bits(c[3])};
}

} // namespace

// The fit solves each interval without the steps of Gauss that change no bit: the signs of
// zeros included, on the cases where a skipped step would turn -0 into +0 (flat intervals with
// slopes of -0 and ordinates below 0, abscissae at -0 and below 0) and on many ordinary ones.
TEST_F(Gauss, TheIntervalSolveGivesTheBitsOfGaussOnTheIntervalSystem) {
    const double z = -0.0;
    const std::vector<std::array<double, 6>> cases = {
        // pa, pb, qa, qb, sa, sb
        {0.0, 1.0, 0.0, 1.0, 0.0, 0.0},
        {1.0, 2.0, -1.0, -1.0, z, z},
        {1.0, 2.0, -1.0, -1.0, z, 0.0},
        {1.0, 2.0, -1.0, -1.0, 0.0, z},
        {z, 1.0, -2.0, -2.0, z, z},
        {z, 0.5, z, z, z, z},
        {z, 1.0, z, z, z, z},
        {-1.0, z, z, z, z, z},
        {-3.0, -1.0, z, -0.5, 0.25, z},
        {-1e-200, 1e-200, -1.0, -1.0, z, z},
        {3.0, 3.0 + 1e-12, 0.1, 0.1 + 1e-13, -0.2, 0.3},
        {6.0, 6.25, 1e150, -1e150, 1e190, -1e190},
    };
    for (const auto& v : cases) {
        EXPECT_EQ(solveBits(v), gaussBits(unit, v))
            << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << " " << v[4] << " " << v[5];
    }
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> angle(0.0, 6.3);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int n = 0; n < 20000; ++n) {
        const double pa = angle(random);
        const double pb = pa + std::ldexp(angle(random), -static_cast<int>(random() % 30));
        const std::array<double, 6> v{
            pa, pb, 0.1 * value(random), 0.1 * value(random), value(random), value(random)};
        ASSERT_EQ(solveBits(v), gaussBits(unit, v)) << "case " << n;
    }
}
