#pragma once

#include "respacing/along_x/module_common.h"
#include "respacing/along_x/table.h"
#include "respacing/request.h"

#include <array>
#include <vector>

// The piecewise cubic fit: one cubic per interval between consecutive points, through both end
// points, with the slope at each interior point taken from the directions of the two chords
// that meet there and a slope of 0 at the first and the last point.
//
// The unit's own storage, the system of Gauss and its solution, is a value: each respacing owns
// one, so that fits in different threads share nothing. The fit itself solves each interval's
// system in local values (solveInterval), to the bits Gauss gives on it.
struct Module_pCubic {
    // The augmented matrix of a system of up to 4 equations, such as one interval's: rows 1 to
    // 4, columns 1 to 4 the factors, column 5 the right-hand side.
    using Matrix = Table2<4, 5>;
    // The solution of the system, quantity k at index k.
    using Solution = Table<4>;
    // Row i, columns 1 to 4: the cubic of interval i in powers of the abscissa itself.
    using Coefficients = Table2<PointTable::upper, 4>;

    Matrix A{"A"};
    Solution B{"B"};

    // Fits the points (P(i), Q(i)), i = 1 to n, and writes rows 1 to n-1 of Coef, the row of
    // each interval by solveInterval. n must be 2 to 250 and the abscissae must differ from one
    // point to the next; nothing is tested here, the respacing run checks its input first.
    // chordLengths, when given, holds at index i - 1 the length L of the chord from point i to
    // point i + 1 as this fit measures it (the respacing run's checks measure them first).
    void pCubic(double n, const PointTable& P, const PointTable& Q, Coefficients& Coef,
                const std::vector<double>* chordLengths = nullptr);

    // Solves the n equations held in A (factors in columns 1 to n, right-hand side in column
    // n+1) into B(1) to B(n): elimination in the order of the rows, without exchanging rows,
    // each pivot row scaled to a unit diagonal, then back substitution. Leaves A reduced.
    void Gauss(const int& n);

    // The coefficients c1 to c4 of the cubic c1 + c2 t + c3 t^2 + c4 t^3 through (pa, qa) and
    // (pb, qb) with the slopes sa and sb there: for finite values the bits that Gauss(4) gives
    // on the system the fit sets up for an interval, without the steps of Gauss that change
    // no bit. Uses neither A nor B.
    static std::array<double, 4> solveInterval(double pa, double pb, double qa, double qb,
                                               double sa, double sb);

    // The power function that the fit and the cosine spacing use for squares and square roots,
    // always the library's general pow, never a multiplication or sqrt folded in by the
    // compiler, so that every build type gives the same bits.
    static double generalPower(double base, double exponent);
};
