#include "respacing/along_x/module_interp.h"

#include <cmath>

namespace Module_Interp {

double cubicValue(const Module_pCubic::Coefficients& Coef, int j, double r) {
    // r^0 is exactly 1 and r^1 exactly r whatever r is, so those two products need no power.
    double value = 0.0;
    value = value + Coef(j, 1) * 1.0;
    value = value + Coef(j, 2) * r;
    value = value + Coef(j, 3) * Module_pCubic::generalPower(r, 2.0);
    value = value + Coef(j, 4) * Module_pCubic::generalPower(r, 3.0);
    return value;
}

void Interp(const Module_pCubic::Coefficients& Coef, double n, const PointTable& P,
            const PointTable& Q, double m, const PointTable& R, PointTable& S) {
    // Where the abscissae P rise strictly and the new abscissae R do not fall, as the cosine
    // spacing gives them, no rule holds at an interval before the one that decided the previous
    // new abscissa (that abscissa lay beyond it by more than the tolerance, and this one lies
    // no nearer): the scan starts there and decides the same. Elsewhere it starts at 1.
    bool rising = true;
    for (int j = 1; j <= n - 1 && rising; ++j) {
        rising = P(j) < P(j + 1);
    }
    int first = 1;
    for (int i = 1; i <= m; ++i) {
        const double r = R(i);
        if (!rising || (i > 1 && !(r >= R(i - 1)))) {
            first = 1;
        }
        for (int j = first; j <= n - 1; ++j) {
            if (std::fabs(r - P(j)) <= kMatchTolerance) {
                S(i) = Q(j);
                first = j;
                break;
            }
            if (std::fabs(r - P(j + 1)) <= kMatchTolerance) {
                S(i) = Q(j + 1);
                first = j;
                break;
            }
            if (P(j) < r && r < P(j + 1)) {
                S(i) = cubicValue(Coef, j, r);
                first = j;
                break;
            }
        }
    }
}

} // namespace Module_Interp
