#pragma once

// How a failing GoogleTest check shows a point: (x, y).

#include "core/airfoil.h"

#include <ostream>

inline void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
