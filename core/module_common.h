#pragma once

#include "core/scalar.h"
#include "core/table.h"

#include <string>

// A point table: point i at index i, 1 to 1000; index 0 holds no point.
using PointTable = Table<1000>;

// The state on which the commands of the program work: the input points, the new points, the
// titles, the view settings of the plot and the coefficients of the latest piecewise cubic fit.
// Every scalar starts unset and every table at 0. The window keeps one as its own state; a
// respacing run makes one of its own, so that no two runs share anything.
struct CommonState {
    Scalar<double> Pi;
    Scalar<bool> Loaded;
    Scalar<double> Olcek;
    Scalar<double> X0;
    Scalar<double> Y0;
    Scalar<double> N;
    Scalar<double> ILE;
    Scalar<double> NI;
    Scalar<std::string> Title;
    Scalar<std::string> NewTitle;

    PointTable X{"X"};
    PointTable Y{"Y"};
    PointTable XI{"XI"};
    PointTable YI{"YI"};
    // Row i, columns 1 to 4: the cubic of interval i, column k the factor of the abscissa^(k-1).
    Table2<1000, 4> Coef{"Coef"};

    // The main window's load step: computes Pi as four times the arctangent of 1.
    void Form_Load();
};

// Transitional: one process-wide state, reached by the names of its values, for the code that
// has not yet moved to a state of its own.
namespace Module_Common {
CommonState& shared();

inline Scalar<double>& Pi = shared().Pi;
inline Scalar<bool>& Loaded = shared().Loaded;
inline Scalar<double>& Olcek = shared().Olcek;
inline Scalar<double>& X0 = shared().X0;
inline Scalar<double>& Y0 = shared().Y0;
inline Scalar<double>& N = shared().N;
inline Scalar<double>& ILE = shared().ILE;
inline Scalar<double>& NI = shared().NI;
inline Scalar<std::string>& Title = shared().Title;
inline Scalar<std::string>& NewTitle = shared().NewTitle;

inline PointTable& X = shared().X;
inline PointTable& Y = shared().Y;
inline PointTable& XI = shared().XI;
inline PointTable& YI = shared().YI;
inline Table2<1000, 4>& Coef = shared().Coef;

void Form_Load();

// Puts every value back to its state at program start: scalars unset, tables all 0.
void resetToProgramStart();
} // namespace Module_Common
