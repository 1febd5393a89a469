#pragma once

#include "core/airfoil.h"
#include "core/result.h"
#include "respacing/request.h"

#include <vector>

// The respacing as a plain function of values: an airfoil and one request in, the new airfoil
// or a Failure out. It reads and writes no process-wide state, so any number of threads may
// respace different airfoils at the same time.

// The points in units of the chord: a list whose first x is exactly 100 is in percent of the
// chord and is divided by 100; any other is returned as it is.
std::vector<Point> pointsInChordUnits(const std::vector<Point>& points);

// Respaces input by request, which requestFrom made (a request it would refuse is a
// programming error: assertFits). A file whose first x is exactly 100 is in percent of the
// chord: its points are divided by 100 first, as reading it into the window does.
Result<Respacing> respace(const Airfoil& input, const Request& request);
