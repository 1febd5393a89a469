/*
 * Holds one process-wide state as a function-local static, built on the first call of shared(), so
 * the references in the header can bind to it in whatever order the source files initialize.
 */
#include "core/module_common.h"

#include "core/point_lines.h"

#include <cmath>

void CommonState::Form_Load() {
    Pi = 4.0 * std::atan(1.0);
}

namespace Module_Common {

CommonState& shared() {
    static CommonState state;
    return state;
}

void Form_Load() {
    shared().Form_Load();
}

// Pi is unset too, so Form_Load must run again before it is read.
void resetToProgramStart() {
    CommonState& state = shared();
    for (Scalar<double>* s : {&state.Pi, &state.Olcek, &state.X0, &state.Y0, &state.N, &state.ILE,
                              &state.NI}) {
        s->unset();
    }
    state.Loaded.unset();
    state.Title.unset();
    state.NewTitle.unset();
    for (PointTable* t : {&state.X, &state.Y, &state.XI, &state.YI}) {
        t->clear();
    }
    state.Coef.clear();
    // The recorded lines live outside CommonState.
    PointLines::clear();
}
} // namespace Module_Common
