#pragma once

#include "core/result.h"
#include "geometry/contour_geometry.h"
#include "respacing/request.h"

#include <cstddef>
#include <vector>

// Method 2 of the respacing: cosine spacing along the contour.
//
// The contour's curve (geometry::Contour) carries its leading edge. Each surface gets the
// full-cosine law from its trailing edge to the leading edge, so the new points crowd at both
// edges: on a surface with n intervals, point k lies where the surface's length from its trailing
// edge is the share (1 - cos(pi k / n)) / 2 of the whole. The length is weighted by the curvature
// (kCurvatureWeight and the constants below): each stretch of the surface counts for more where
// it turns, up to a cap, so that the points also gather where a trailing edge bends over its last
// hundredth, at a flap's hinge or at a step in the data, and the nose gets its share. The panels
// at the trailing edge stay near the plain law's in arc length, S (1 - cos(pi / n)) / 2, about
// 2.5 S / n^2 (0.66 to 0.97 times it on exact sections), and shrink as the square of the count.
// With the new points as XFOIL's panel nodes, the lift of exact Karman-Trefftz sections, written
// as real files list their points, comes within 0.007 % (median) of the exact one at 160 points
// and 0.05 % at worst from 81 points on; over the UIUC database, at 81 and 160 points, 98 % of
// the lifts come within 0.2 % of XFOIL's own on 360 panels dense at the trailing edge
// (bench/README.md). A trailing-edge panel held at a fixed share of the surface instead leaves an
// error of its own that does not shrink with the count (0.1 % with 0.6 %).
//
// The first new points of the two surfaces next to the trailing edge face each other: both take
// the lesser distance from it. At a thin trailing edge (the first new points of the two surfaces
// nearer each other than the first panels are long) where the two surfaces bend alike or cross in
// the data, so that the point just inside the trailing edge (trailingEdgeClearance) falls outside
// the panels, the first panel of each surface is lengthened, up to 3 times, by the least step
// that brings it inside, or where none does shortened, down to a fortieth; every other point
// stays.
//
// The first and last new points are the input's first and last points exactly, and the leading
// edge is a new point (from 3 new points on).
//
// How the count is split: count new points have count - 1 intervals. An odd count gives both
// surfaces the same number; an even count gives the surface with the longer arc length (the
// first on a tie) the one interval more. Two new points are the two trailing-edge points.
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

// The clearance at which the plain law is kept (on every section whose surfaces stay apart at the
// trailing edge, and on the exact cusps of Joukowski sections to 300 points, whose clearance
// falls to 0.0007 as the panels shrink), the least clearance a stretch of the first panels must
// reach, and the stretches tried (see spaceAlongContour). The margins keep the point inside when
// the new points are written to 8 decimals.
inline constexpr double kClearanceKept = 0.0005;
inline constexpr double kLeastClearance = 0.001;
inline constexpr double kLongestStretch = 3.0;
inline constexpr double kShortestStretch = 1.0 / 40.0;
inline constexpr double kStretchStep = 1.1;

// The weighting of the length in which the law is laid out (see spaceAlongContour): the weight of
// the curvature, its cap (on the curvature times the surface's length), the half width of the
// window over which it is averaged (in mean intervals of the surface), the samples a surface, and
// the points next to the trailing edge that both surfaces share.
inline constexpr double kCurvatureWeight = 0.2;
inline constexpr double kCurvatureCap = 10.0;
inline constexpr double kCurvatureWindow = 0.5;
inline constexpr int kDensitySamples = 1000;
inline constexpr int kSharedTrailingEdgePoints = 3;

// The intervals on the first surface for count new points, given the surfaces' lengths.
int firstSurfaceIntervals(int count, double firstLength, double secondLength);

} // namespace contour_spacing
