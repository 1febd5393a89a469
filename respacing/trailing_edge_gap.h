#pragma once

#include "core/airfoil.h"
#include "core/result.h"

#include <vector>

// The trailing-edge gap of a section set by XFOIL's TGAP law (its GDES command TGAP), so that
// the points are those XFOIL makes from the same points.
//
// The gap is the distance between the first and the last point. Each surface moves by half the
// change, along the line of the old gap (from the last point to the first) or, when the old gap
// is exactly zero, square to the bisector of the surfaces' directions at the trailing edge (the
// end tangents of the curve through the points, as XFOIL takes them, unscaled). A point moves by
// half the change times its chordwise place xc (0 at the leading edge, 1 at the trailing edge,
// measured along the line from the leading edge found on the curve to the middle of the
// trailing edge) times the blending factor exp(-min((1 - xc) (1 / blend - 1), 15)). A blend of
// 1 adds or takes away a plain wedge; a blend of 0 moves the two trailing-edge points only.
//
// A gap of 0 puts both ends exactly at the middle of the two the law gives: XFOIL leaves them a
// rounding error apart, which it then takes for a gap of its own.
//
// From a sharp trailing edge the gap comes out as the one asked for times the cosine of half
// the angle between the surfaces there, as in XFOIL (the base vector is not scaled to unit
// length); from a blunt one it comes out as asked, up to the square of the gap's tilt from
// square to the chord.

inline constexpr double kDefaultTrailingEdgeBlend = 0.8;

struct TrailingEdgeGap {
    // The new gap in the units of the points: chords, since the program takes the chord to be
    // 1 (it is exactly 1 once normalized). 0 closes the trailing edge to a sharp one.
    double gap = 0.0;
    // XFOIL's "blending distance/c", 0 to 1.
    double blend = kDefaultTrailingEdgeBlend;
};

// Checks the numbers alone: a gap that is a finite number of at least 0, a blend from 0 to 1.
Status checkTrailingEdgeGap(const TrailingEdgeGap& gap);

// The points with their trailing-edge gap set to gap.gap, the count and order kept. Refuses what
// checkTrailingEdgeGap refuses, points through which no contour with a leading edge between its
// ends can be drawn, and a gap that makes the section's outline cross itself where it did not
// before, or that takes each surface over to the other side (closing a trailing edge thicker
// than the section ahead of it, for instance).
Result<std::vector<Point>> withTrailingEdgeGap(const std::vector<Point>& points,
                                               const TrailingEdgeGap& gap);
