#include "respacing/along_x/module_pcubic.h"

#include <cmath>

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

void Module_pCubic::pCubic(double n, const PointTable& P, const PointTable& Q, Coefficients& Coef,
                           const std::vector<double>* chordLengths) {
    // The chord from point i to point i + 1: its length measured here or as given.
    const auto length = [&](int i, double dx, double dy) {
        return chordLengths != nullptr ? (*chordLengths)[static_cast<std::size_t>(i - 1)]
                                       : generalPower(dx * dx + dy * dy, 0.5);
    };
    // The slopes at the points; the fit takes at most 250 points.
    Table<limits::kMaxFitPoints> Slope{"Slope"};

    // Unit direction of the chord from point 1 to point 2.
    double dx = P(2) - P(1);
    double dy = Q(2) - Q(1);
    double L = length(1, dx, dy);
    double c0 = dx / L;
    double s0 = dy / L;

    // At an interior point the slope bisects the directions of the two chords meeting there.
    for (int i = 2; i <= n - 1; ++i) {
        dx = P(i + 1) - P(i);
        dy = Q(i + 1) - Q(i);
        L = length(i, dx, dy);
        const double c = dx / L;
        const double s = dy / L;
        const double SC = c0 + c;
        const double SS = s0 + s;
        Slope(i) = SS / SC;
        c0 = c;
        s0 = s;
    }
    Slope(1) = 0.0;
    Slope(n) = 0.0;

    // Each interval: the cubic through both end points with the slopes found there.
    for (int i = 1; i <= n - 1; ++i) {
        const double pa = P(i);
        const double pb = P(i + 1);
        A(1, 1) = 1.0;
        A(1, 2) = pa;
        A(1, 3) = pa * pa;
        A(1, 4) = (pa * pa) * pa;
        A(1, 5) = Q(i);
        A(2, 1) = 1.0;
        A(2, 2) = pb;
        A(2, 3) = pb * pb;
        A(2, 4) = (pb * pb) * pb;
        A(2, 5) = Q(i + 1);
        A(3, 1) = 0.0;
        A(3, 2) = 1.0;
        A(3, 3) = 2.0 * pa;
        A(3, 4) = (3.0 * pa) * pa;
        A(3, 5) = Slope(i);
        A(4, 1) = 0.0;
        A(4, 2) = 1.0;
        A(4, 3) = 2.0 * pb;
        A(4, 4) = (3.0 * pb) * pb;
        A(4, 5) = Slope(i + 1);
        Gauss(4);
        for (int k = 1; k <= 4; ++k) {
            Coef(i, k) = B(k);
        }
    }
}
