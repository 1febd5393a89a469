/*
 * Sets Pi, which a respacing needs before it computes its angles.
 */
#include "respacing/along_x/module_common.h"

#include <cmath>

void CommonState::Form_Load() {
    Pi = 4.0 * std::atan(1.0);
}
