#include "respacing/along_x/module_interp.h"

#include <cmath>

namespace Module_Interp {

namespace {

// The cubic whose coefficients c(1) to c(4) are given at r. r^0 is exactly 1 and r^1 exactly r
// whatever r is, so those two products need no power.
template <typename Row> double cubicAt(const Row& c, double r) {
    double value = 0.0;
    value = value + c(1) * 1.0;
    value = value + c(2) * r;
    value = value + c(3) * Module_pCubic::generalPower(r, 2.0);
    value = value + c(4) * Module_pCubic::generalPower(r, 3.0);
    return value;
}

} // namespace

double cubicValue(const Module_pCubic::Coefficients& Coef, int j, double r) {
    return cubicAt([&](int k) { return Coef(j, k); }, r);
}

void Interp(const Module_pCubic::Coefficients& Coef, double n, const PointTable& P,
            const PointTable& Q, double m, const PointTable& R, PointTable& S) {
    // Indexes up to n and m, each checked once here.
    const auto p = P.through(n);
    const auto q = Q.through(n);
    const auto coef = Coef.rowsThrough(n - 1.0);
    const auto newAbscissa = R.through(m);
    const auto s = S.through(m);

    // Where the abscissae P rise strictly and the new abscissae R do not fall, as the cosine
    // spacing gives them, no rule holds at an interval before the one that decided the previous
    // new abscissa (that abscissa lay beyond it by more than the tolerance, and this one lies
    // no nearer): the scan starts there and decides the same. Elsewhere it starts at 1.
    bool rising = true;
    for (int j = 1; j <= n - 1 && rising; ++j) {
        rising = p(j) < p(j + 1);
    }
    int first = 1;
    for (int i = 1; i <= m; ++i) {
        const double r = newAbscissa(i);
        if (!rising || (i > 1 && !(r >= newAbscissa(i - 1)))) {
            first = 1;
        }
        for (int j = first; j <= n - 1; ++j) {
            if (std::fabs(r - p(j)) <= kMatchTolerance) {
                s(i) = q(j);
                first = j;
                break;
            }
            if (std::fabs(r - p(j + 1)) <= kMatchTolerance) {
                s(i) = q(j + 1);
                first = j;
                break;
            }
            if (p(j) < r && r < p(j + 1)) {
                s(i) = cubicAt([&](int k) { return coef(j, k); }, r);
                first = j;
                break;
            }
        }
    }
}

} // namespace Module_Interp
