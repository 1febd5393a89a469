#include "respacing/along_x/module_interp.h"

#include <cmath>

namespace Module_Interp {

double cubicValue(const Module_pCubic::Coefficients& Coef, int j, double r) {
    double value = 0.0;
    for (int k = 1; k <= 4; ++k) {
        value = value + Coef(j, k) * Module_pCubic::generalPower(r, static_cast<double>(k - 1));
    }
    return value;
}

void Interp(const Module_pCubic::Coefficients& Coef, double n, const PointTable& P,
            const PointTable& Q, double m, const PointTable& R, PointTable& S) {
    for (int i = 1; i <= m; ++i) {
        const double r = R(i);
        for (int j = 1; j <= n - 1; ++j) {
            if (std::fabs(r - P(j)) <= kMatchTolerance) {
                S(i) = Q(j);
                break;
            }
            if (std::fabs(r - P(j + 1)) <= kMatchTolerance) {
                S(i) = Q(j + 1);
                break;
            }
            if (P(j) < r && r < P(j + 1)) {
                S(i) = cubicValue(Coef, j, r);
                break;
            }
        }
    }
}

} // namespace Module_Interp
