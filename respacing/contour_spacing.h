#pragma once

#include "geometry/contour_geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Method 2 of the respacing: cosine spacing in arc length along the contour.
//
// The contour's curve (geometry::Contour) carries its leading edge. Each surface gets full-cosine
// spacing in arc length from its trailing edge to the leading edge, so the new points crowd at
// both edges: on a surface of length S with n intervals, point k lies at arc length
// S (1 - cos(pi k / n)) / 2 from its trailing edge. The first and last new points are the input's
// first and last points exactly, and the leading edge is a new point (from 3 new points on).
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

// The new points, or nothing with a reason in error when count is outside 2 to 1000.
std::optional<Spacing> spaceAlongContour(const geometry::Contour& contour, int count,
                                         std::string& error);

// The intervals on the first surface for count new points, given the surfaces' lengths.
int firstSurfaceIntervals(int count, double firstLength, double secondLength);

} // namespace contour_spacing
