#pragma once

#include "core/result.h"
#include "geometry/contour_geometry.h"

#include <cstddef>
#include <vector>

// Method 2 of the respacing: cosine spacing in arc length along the contour.
//
// The contour's curve (geometry::Contour) carries its leading edge. Each surface gets cosine
// spacing in arc length from its trailing edge to the leading edge, so the new points crowd at
// both edges: on a surface of length S with n intervals, point k lies at arc length
//     S ((1 - w) (1 - cos(pi k / n)) / 2 + w sin(pi k / (2 n)))
// from its trailing edge, with w = min(1, n kHalfCosinePerInterval). The half-cosine share w
// keeps the panel at the trailing edge at about w pi / (2 n) = 0.6 % of the surface's length
// whatever the count, instead of shrinking with the square of 1 / n as the full-cosine law's
// does: trailing-edge panels that short make XFOIL's lift on the new points as panel nodes off
// by more than 1 % for 6 % of the database's sections at 81 and 160 points (thin cusped trailing
// edges above all, where XFOIL's system becomes nearly singular); with the share, 2 %, which is
// fewer than XFOIL's own repanelling to the same counts (bench/README.md). The panels at the
// nose stay those of the cosine law. The first and last new points are the input's first and
// last points exactly, and the leading edge is a new point (from 3 new points on).
//
// How the count is split: count new points have count - 1 intervals. An odd count gives both
// surfaces the same number; an even count gives the surface with the longer arc length (the
// first on a tie) the one interval more. Two new points are the two trailing-edge points.
namespace contour_spacing {

inline constexpr double kHalfCosinePerInterval = 0.00375;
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
