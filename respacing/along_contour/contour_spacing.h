#pragma once

#include "core/result.h"
#include "geometry/contour_geometry.h"

#include <cstddef>
#include <vector>

// Method 2 of the respacing: cosine spacing in arc length along the contour.
//
// The contour's curve (geometry::Contour) carries its leading edge. Each surface gets the
// full-cosine law in arc length from its trailing edge to the leading edge, so the new points
// crowd at both edges: on a surface of length S with n intervals, point k lies at arc length
//     S (1 - cos(pi k / n)) / 2
// from its trailing edge. The panels at both ends are S (1 - cos(pi / n)) / 2, about
// 2.5 S / n^2, and grow away from them as the law's steps do (the second is three times the
// first). These are the panels that bring a panel code's lift closest to the exact one for a
// given count: with the new points as XFOIL's panel nodes, the lift of exact Karman-Trefftz
// sections, written as real files list their points, comes within 0.007 % (median) at 160 points
// and 0.1 % at worst from 81 points on, as close as points placed on the exact curve by the same
// law (bench/README.md). A trailing-edge panel held at a fixed share of the surface instead
// leaves an error of its own that does not shrink with the count (0.1 % with 0.6 %).
//
// At a thin trailing edge (the first new points of the two surfaces nearer each other than the
// first panels are long) where the two surfaces bend alike or cross in the data, so that the
// point just inside the trailing edge (trailingEdgeClearance) falls outside the panels, the first
// panel of each surface is stretched, by up to 3 times or down to a sixth, by the least stretch
// that brings it inside; every other point keeps the law. Over the UIUC database that is 3 to 15
// files a count (thin Wortmann, Eppler and Selig trailing edges; at 300 points most Selig
// sections of the SD series).
//
// The first and last new points are the input's first and last points exactly, and the leading
// edge is a new point (from 3 new points on).
//
// How the count is split: count new points have count - 1 intervals. An odd count gives both
// surfaces the same number; an even count gives the surface with the longer arc length (the
// first on a tie) the one interval more. Two new points are the two trailing-edge points.
namespace contour_spacing {

inline constexpr int kMinPoints = 2;
inline constexpr int kMaxPoints = 1000;

struct Spacing {
    std::vector<geometry::Point> points;
    std::size_t leadingEdgeIndex = 0; // index of the leading edge in points (0 for 2 points)
};

// The new points, or a refusal when count is outside 2 to 1000.
Result<Spacing> spaceAlongContour(const geometry::Contour& contour, int count);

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
inline constexpr int kStretchSteps = 40;

// The intervals on the first surface for count new points, given the surfaces' lengths.
int firstSurfaceIntervals(int count, double firstLength, double secondLength);

} // namespace contour_spacing
