#pragma once

#include "respacing/along_x/module_common.h"
#include "respacing/along_x/module_pcubic.h"

// Evaluation of the piecewise cubic of the latest fit at new abscissae. The unit has no storage
// of its own: it reads the cubics from the coefficient table of the state it is given.
namespace Module_Interp {

// A new abscissa this close to a fitted abscissa, or closer, takes that point's ordinate.
inline constexpr double kMatchTolerance = 1e-6;

// For i = 1 to m: scans the intervals j = 1 to n-1 in order and takes the first rule that holds:
// R(i) within the tolerance of P(j) gives Q(j); within the tolerance of P(j+1) gives Q(j+1);
// strictly inside the interval gives the cubic of row j of Coef at R(i). When no rule holds
// S(i) keeps its value: there is no extrapolation. Only S is written. An n or m beyond the
// tables fails with IndexError before anything is written.
void Interp(const Module_pCubic::Coefficients& Coef, double n, const PointTable& P,
            const PointTable& Q, double m, const PointTable& R, PointTable& S);

// The cubic of row j at r: the plain ascending sum c1*r^0 + c2*r^1 + c3*r^2 + c4*r^3, each
// power by the general power function.
double cubicValue(const Module_pCubic::Coefficients& Coef, int j, double r);

} // namespace Module_Interp
