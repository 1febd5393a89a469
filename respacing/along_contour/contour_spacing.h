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

// The intervals on the first surface for count new points, given the surfaces' lengths.
int firstSurfaceIntervals(int count, double firstLength, double secondLength);

} // namespace contour_spacing
