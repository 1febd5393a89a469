#include "core/module_common.h"

#include "core/point_lines.h"

#include <cmath>

namespace Module_Common {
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
Table2<1000, 4> Coef{"Coef"};

void Form_Load() {
    Pi = 4.0 * std::atan(1.0);
}

void resetToProgramStart() {
    for (Scalar<double>* s : {&Pi, &Olcek, &X0, &Y0, &N, &ILE, &NI}) {
        s->unset();
    }
    Loaded.unset();
    Title.unset();
    NewTitle.unset();
    for (PointTable* t : {&X, &Y, &XI, &YI}) {
        t->clear();
    }
    Coef.clear();
    PointLines::clear();
}
} // namespace Module_Common
