#include "respacing/along_x/module_pcubic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

// This file is compiled with -fno-builtin-pow (see CMakeLists.txt): pow(x, 2.0) stays a call
// of the library function instead of becoming x * x at some optimisation levels only.
double Module_pCubic::generalPower(double base, double exponent) {
    return std::pow(base, exponent);
}

void Module_pCubic::Gauss(const int& n) {
    for (int i = 1; i <= n; ++i) {
        const double piv = A(i, i);
        for (int j = i; j <= n + 1; ++j) {
            A(i, j) = A(i, j) / piv;
        }
        if (i != n) {
            for (int k = i + 1; k <= n; ++k) {
                const double f = A(k, i);
                for (int j = i; j <= n + 1; ++j) {
                    A(k, j) = A(k, j) - f * A(i, j);
                }
            }
        }
    }
    for (int i = n; i >= 1; --i) {
        double sum = 0.0;
        if (i != n) {
            for (int j = i + 1; j <= n; ++j) {
                sum = sum + A(i, j) * B(j);
            }
        }
        B(i) = A(i, n + 1) - sum;
    }
}

std::array<double, 4> Module_pCubic::solveInterval(double pa, double pb, double qa, double qb,
                                                   double sa, double sb) {
    // The system of Gauss(4) for the cubic y = c1 + c2 t + c3 t^2 + c4 t^3 through (pa, qa) and
    // (pb, qb) with the slopes sa and sb there:
    //   row 1: 1  pa  pa*pa      (pa*pa)*pa    | qa
    //   row 2: 1  pb  pb*pb      (pb*pb)*pb    | qb
    //   row 3: 0  1   2*pa       (3*pa)*pa     | sa
    //   row 4: 0  1   2*pb       (3*pb)*pb     | sb
    // solved with the operations of Gauss(4), in its order, except those that cannot change a
    // bit for finite values and those whose results Gauss leaves below the diagonal, where
    // nothing reads them:
    // - the first pivot is 1, and x / 1 is x;
    // - the factors of rows 2, 3 and 4 at the first step are 1, 0 and 0, and at the second
    //   step those of rows 3 and 4 are 1: 1 * x is x; in columns 1 to 4 of rows 3 and 4,
    //   x - 0 * y is x unless x is -0 and 0 * y is -0 (-0 - (-0) is +0), and there x is -0
    //   only in column 3 (2*pa or 2*pb of a -0), where y = pa*pa is +0; column 5 holds a slope,
    //   which can be -0 beside an ordinate below 0, and keeps its step;
    // - the back substitution of row 4 subtracts an empty sum, +0, and x - (+0) is x.
    // Every other sum starts from 0.0 as in Gauss, since 0.0 + x turns -0 into +0.
    const double a12 = pa;
    const double a13 = pa * pa;
    const double a14 = (pa * pa) * pa;
    const double a15 = qa;

    // Step 1: row 2 minus row 1; rows 3 and 4 minus 0 times row 1 in column 5.
    const double a22 = pb - a12;
    double a23 = pb * pb - a13;
    double a24 = (pb * pb) * pb - a14;
    double a25 = qb - a15;
    double a35 = sa - 0.0 * a15;
    double a45 = sb - 0.0 * a15;

    // Step 2: row 2 divided by its pivot, then subtracted from rows 3 and 4.
    const double piv2 = a22;
    a23 = a23 / piv2;
    a24 = a24 / piv2;
    a25 = a25 / piv2;
    double a33 = 2.0 * pa - a23;
    double a34 = (3.0 * pa) * pa - a24;
    a35 = a35 - a25;
    const double a43 = 2.0 * pb - a23;
    double a44 = (3.0 * pb) * pb - a24;
    a45 = a45 - a25;

    // Step 3: row 3 divided by its pivot, then subtracted from row 4 with the factor a43.
    const double piv3 = a33;
    a34 = a34 / piv3;
    a35 = a35 / piv3;
    a44 = a44 - a43 * a34;
    a45 = a45 - a43 * a35;

    // Step 4: row 4 divided by its pivot.
    a45 = a45 / a44;

    // Back substitution.
    const double b4 = a45;
    const double b3 = a35 - (0.0 + a34 * b4);
    const double b2 = a25 - ((0.0 + a23 * b3) + a24 * b4);
    const double b1 = a15 - (((0.0 + a12 * b2) + a13 * b3) + a14 * b4);
    return {b1, b2, b3, b4};
}

void Module_pCubic::pCubic(double n, const PointTable& P, const PointTable& Q, Coefficients& Coef,
                           const std::vector<double>* chordLengths) {
    // The chord from point i to point i + 1: its length measured here or as given.
    const auto length = [&](int i, double dx, double dy) {
        return chordLengths != nullptr ? (*chordLengths)[static_cast<std::size_t>(i - 1)]
                                       : generalPower(dx * dx + dy * dy, 0.5);
    };
    // The slopes at the points; the fit takes at most 250 points. Every slope the intervals
    // read, 1 to n, is written first.
    Table<limits::kMaxFitPoints> Slope{"Slope", Unzeroed{}};
    // Points 1 and 2, and up to n, each table checked once here.
    const auto p = P.through(std::max(n, 2.0));
    const auto q = Q.through(std::max(n, 2.0));
    const auto slope = Slope.through(n);
    const auto coef = Coef.rowsThrough(n - 1.0);

    // Unit direction of the chord from point 1 to point 2.
    double dx = p(2) - p(1);
    double dy = q(2) - q(1);
    double L = length(1, dx, dy);
    double c0 = dx / L;
    double s0 = dy / L;

    // At an interior point the slope bisects the directions of the two chords meeting there.
    for (int i = 2; i <= n - 1; ++i) {
        dx = p(i + 1) - p(i);
        dy = q(i + 1) - q(i);
        L = length(i, dx, dy);
        const double c = dx / L;
        const double s = dy / L;
        const double SC = c0 + c;
        const double SS = s0 + s;
        slope(i) = SS / SC;
        c0 = c;
        s0 = s;
    }
    Slope(1) = 0.0;
    Slope(n) = 0.0;

    // Each interval: the cubic through both end points with the slopes found there.
    for (int i = 1; i <= n - 1; ++i) {
        const std::array<double, 4> c =
            solveInterval(p(i), p(i + 1), q(i), q(i + 1), slope(i), slope(i + 1));
        for (int k = 1; k <= 4; ++k) {
            coef(i, k) = c[static_cast<std::size_t>(k - 1)];
        }
    }
}
