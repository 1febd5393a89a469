#pragma once

#include "respacing/along_x/scalar.h"
#include "respacing/along_x/table.h"

#include <string>

// A point table: point i at index i, 1 to 1000; index 0 holds no point.
using PointTable = Table<1000>;

// The state on which the commands of the program work: the input points, the new points, the
// titles, the view settings of the plot and the coefficients of the latest piecewise cubic fit.
// Every scalar starts unset and every table at 0. The window keeps one as its own state; a
// respacing run makes one of its own, so that no two runs share anything.
struct CommonState {
    CommonState() = default;
    // Every scalar unset, the tables' cells undetermined (see Unzeroed).
    explicit CommonState(Unzeroed u)
        : X{"X", u}, Y{"Y", u}, XI{"XI", u}, YI{"YI", u}, Coef{"Coef", u} {}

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
