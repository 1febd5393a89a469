#pragma once

#include "core/result.h"
#include "geometry/contour_geometry.h"
#include "respacing/request.h"

#include <cstddef>
#include <vector>

// Method 2 of the respacing: cosine spacing along the contour.
//
// Each surface, from its trailing edge to the leading edge that the contour carries, gets the
// full-cosine law: on n intervals, point k lies at the share (1 - cos(pi k / n)) / 2 of the
// surface's length, so the points crowd at both edges and the trailing-edge panels shrink as the
// square of the count. The length is weighted by the curvature, up to a cap, so the points also
// gather where the surface turns (a trailing edge bent over its last hundredth, a flap's hinge, a
// step in the data). The first points of the two surfaces face each other at the trailing edge;
// where the point just inside a thin trailing edge would fall outside the panels (a panel code
// such as XFOIL then has a near-singular system), the first panels are lengthened or, failing
// that, shortened, and where the surfaces coincide (a thin edge rounded to a few decimals) the
// law is offset so that the first panels reach where they part. The first and last new points are
// the input's ends exactly and the leading edge is a new point. How the panels fare in XFOIL:
// bench/README.md.
//
// The count's split: count - 1 intervals, the same on both surfaces for an odd count, one more
// on the longer surface (the first on a tie) for an even one. Two new points are the two
// trailing-edge points.
namespace contour_spacing {

inline constexpr int kMinPoints = limits::kLeastNewPoints;
inline constexpr int kMaxPoints = limits::kMostNewPointsAlongContour;

struct Spacing {
    std::vector<geometry::Point> points;
    std::size_t leadingEdgeIndex = 0; // index of the leading edge in points (0 for 2 points)
};

// The new points; count must be one that requestFrom takes for method 2 (assertFits).
Result<Spacing> spaceAlongContour(const geometry::Contour& contour, int count);

// The new points before the trailing-edge rule, with the first panel of each surface at stretch
// times its own (spaceAlongContour keeps stretch 1 unless the rule applies).
Result<Spacing> placeAlongContour(const geometry::Contour& contour, int count, double stretch);

// The point just inside the trailing edge: on the bisector of the directions in which the two
// surfaces leave it (the end tangents of splines through the new points), at kInnerPointReach
// times the shorter trailing-edge panel from the trailing edge's midpoint. A panel code that
// closes a sharp trailing edge by a condition at such a point (XFOIL does, at 0.1) needs it
// inside the panels: outside, its system is near singular and the lift wrong by orders of
// magnitude. It falls outside where the two surfaces come within a fraction of the trailing-edge
// panel of each other there and bend alike, or cross in the data.
inline constexpr double kInnerPointReach = 0.1;

// The point's clearance: its distance from the nearest panel as a share of its distance from the
// trailing edge (at most 1), negative when the panels' polygon does not enclose it. The polygon
// of points closes from the last point to the first. 1 for fewer than 5 points.
double trailingEdgeClearance(const std::vector<geometry::Point>& points);

// The clearance at which the plain law is kept (exact cusps keep about 0.0007 as their panels
// shrink), the least clearance a stretch of the first panels must reach, and the stretches tried:
// of the first panel alone, then of the law offset (the first panels at most kLongestGradedStretch
// times the law's and three mean intervals). The margins keep the point inside when the new
// points are written to 8 decimals.
inline constexpr double kClearanceKept = 0.0005;
inline constexpr double kLeastClearance = 0.001;
inline constexpr double kLongestStretch = 3.0;
inline constexpr double kShortestStretch = 1.0 / 40.0;
inline constexpr double kStretchStep = 1.1;
inline constexpr double kLongestGradedStretch = 100.0;

// The weighting of the length in which the law is laid out (see spaceAlongContour): the weight of
// the curvature, its cap (on the curvature times the surface's length), the half width of the
// window over which it is averaged (in mean intervals of the surface), and the points next to the
// trailing edge that both surfaces share.
inline constexpr double kCurvatureWeight = 0.2;
inline constexpr double kCurvatureCap = 10.0;
inline constexpr double kCurvatureWindow = 0.5;
inline constexpr int kSharedTrailingEdgePoints = 3;

// The intervals on the first surface for count new points, given the surfaces' lengths.
int firstSurfaceIntervals(int count, double firstLength, double secondLength);

} // namespace contour_spacing
