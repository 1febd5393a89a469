#pragma once

#include "core/airfoil.h"
#include "core/result.h"
#include "geometry/contour_geometry.h"
#include "respacing/respace.h"

#include <cstddef>
#include <vector>

// Matched sections: a section given as many points on each surface as a reference section, at
// the same shares of each surface's arc length, so that a root and a tip section (or any set of
// sections) loft and cut point for point. Both surfaces are measured along the smooth curve
// through the points (geometry::ContourCurve): the first surface from the first trailing-edge
// point to the leading edge, the second from the leading edge to the last trailing-edge point.

// Where the points of a reference lie on its surfaces. The reference's leading edge is its
// point nearest, along the curve, to the leading edge found on the curve (for a section that
// Tavelo spaced along the contour, the new point put there).
struct SurfaceFractions {
    std::size_t leadingEdgeIndex = 0; // the reference's leading-edge point
    // For every point of the reference, in order: up to the leading edge, its share of the
    // first surface's length from the first point (0 at the first point, 1 at the leading
    // edge); after it, its share of the second surface's length from the leading edge (1 at the
    // last point).
    std::vector<double> fractions;
};

// The fractions of the reference's points, or the reason no contour with a leading edge
// between its ends goes through them (geometry::makeContour's refusals, the count aside).
Result<SurfaceFractions> surfaceFractions(const std::vector<Point>& reference);

// The points at the given fractions of the contour through points, whose leading edge is
// leadingEdge (its parameter and point on the curve): as many as fractions has, the first and
// last exactly the contour's first and last points and the leading-edge point exactly
// leadingEdge's point.
std::vector<Point> placeAtFractions(const geometry::Contour& contour,
                                    const SurfaceFractions& fractions);

// The respacing of input like reference: its points (in chord units, normalized first when
// normalize is set, as respace() does) replaced by points at the reference's fractions, the new
// airfoil titled with the input's title and kTitleMark, the count that of the reference.
// Refuses an input or reference that no contour goes through.
Result<Respacing> respaceLike(const Airfoil& input, const Airfoil& reference, bool normalize);
