#pragma once

#include "respacing/along_x/module_common.h"
#include "respacing/along_x/table.h"
#include "respacing/request.h"

#include <vector>

// The piecewise cubic fit: one cubic per interval between consecutive points, through both end
// points, with the slope at each interior point taken from the directions of the two chords
// that meet there and a slope of 0 at the first and the last point.
//
// The unit's own storage, the system of one interval and its solution, is a value: each
// respacing owns one, so that fits in different threads share nothing.
struct Module_pCubic {
    // The augmented matrix of one interval's system: rows 1 to 4, columns 1 to 4 the factors,
    // column 5 the right-hand side.
    using Matrix = Table2<4, 5>;
    // The solution of the system, quantity k at index k.
    using Solution = Table<4>;
    // Row i, columns 1 to 4: the cubic of interval i in powers of the abscissa itself.
    using Coefficients = Table2<PointTable::upper, 4>;

    Matrix A{"A"};
    Solution B{"B"};

    // Fits the points (P(i), Q(i)), i = 1 to n, and writes rows 1 to n-1 of Coef; uses A and B
    // as its working storage. n must be 2 to 250 and the abscissae must differ from one point
    // to the next; nothing is tested here, the respacing run checks its input first.
    // chordLengths, when given, holds at index i - 1 the length L of the chord from point i to
    // point i + 1 as this fit measures it (the respacing run's checks measure them first).
    void pCubic(double n, const PointTable& P, const PointTable& Q, Coefficients& Coef,
                const std::vector<double>* chordLengths = nullptr);

    // Solves the n equations held in A (factors in columns 1 to n, right-hand side in column
    // n+1) into B(1) to B(n): elimination in the order of the rows, without exchanging rows,
    // each pivot row scaled to a unit diagonal, then back substitution. Leaves A reduced.
    void Gauss(const int& n);

    // The power function that the fit and the cosine spacing use for squares and square roots,
    // always the library's general pow, never a multiplication or sqrt folded in by the
    // compiler, so that every build type gives the same bits.
    static double generalPower(double base, double exponent);
};
