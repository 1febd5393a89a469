#pragma once

#include "core/airfoil.h"

#include <cstddef>
#include <optional>
#include <vector>

// Where the line through some points (finite numbers), in their order, crosses itself.
struct OutlineCrossing {
    std::size_t first = 0;  // the segment from point first to point first + 1
    std::size_t second = 0; // crosses the segment from point second to point second + 1
};

// The crossing of two segments that are not neighbours, each crossing the other at a point
// inside both (segments that only touch, or overlap along a line, do not cross), with the
// smallest first and then second; nothing when the line does not cross itself. The segments are
// swept in order of x, so the cost grows about as the number of points where few segments share
// an x, as on an airfoil.
std::optional<OutlineCrossing> firstCrossing(const std::vector<Point>& points);
