#pragma once

#include "core/scalar.h"
#include "core/table.h"

#include <string>

// A point table: point i at index i, 1 to 1000; index 0 holds no point.
using PointTable = Table<1000>;

// The one process-wide state on which every command of the program works: the input points,
// the new points, the titles, the view settings of the plot and the coefficients of the latest
// piecewise cubic fit.
namespace Module_Common {
extern Scalar<double> Pi;
extern Scalar<bool> Loaded;
extern Scalar<double> Olcek;
extern Scalar<double> X0;
extern Scalar<double> Y0;
extern Scalar<double> N;
extern Scalar<double> ILE;
extern Scalar<double> NI;
extern Scalar<std::string> Title;
extern Scalar<std::string> NewTitle;

extern PointTable X;
extern PointTable Y;
extern PointTable XI;
extern PointTable YI;
// Row i, columns 1 to 4: the cubic of interval i, column k the factor of the abscissa^(k-1).
extern Table2<1000, 4> Coef;

// The main window's load step: computes Pi as four times the arctangent of 1.
void Form_Load();

// Puts every value back to its state at program start: scalars unset, tables all 0.
void resetToProgramStart();
} // namespace Module_Common
