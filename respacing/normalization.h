#pragma once

#include "core/airfoil.h"
#include "core/result.h"
#include "geometry/contour_geometry.h"

#include <vector>

// The opt-in normalization of the input: the points moved, turned and scaled so that the
// leading edge found on the curve lies at (0, 0) and the trailing-edge midpoint at (1, 0), and
// what method 1 needs of a normalized contour.

// With normalization, method 1 puts trailing-edge points that lie beyond x = 1 by at most this
// much at x = 1.
inline constexpr double kTrailingEdgeOvershoot = 2e-3;

// The points normalized (geometry::normalizeContour), or its refusal.
Result<geometry::NormalizedContour> normalized(const std::vector<Point>& points);

// What keeps method 1 from a normalized contour that its input did not have: the leading edge
// found on the curve, added as a point, can take the count beyond the 250 points that the
// respacing along x takes; and the turn leaves a trailing edge that is not square to the chord
// reaching beyond x = 1 (by more than kTrailingEdgeOvershoot at an end point, by anything
// elsewhere). Success when the normalized contour suits method 1 as far as these go.
Status normalizedForMethodOne(const std::vector<Point>& input,
                              const std::vector<Point>& normalized);

// Method 1 takes x from 0 to 1. Turning a contour leaves a trailing-edge point a little beyond
// x = 1 where the trailing edge is not square to the chord; such an end point, up to
// kTrailingEdgeOvershoot beyond, is put at x = 1 with its y kept (normalizedForMethodOne has
// refused the contours with farther points, or with other points beyond x = 1, whose x would
// then no longer fall and rise along the surfaces).
std::vector<Point> withinTheChord(std::vector<Point> points);
