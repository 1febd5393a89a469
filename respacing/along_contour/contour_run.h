#pragma once

#include "core/airfoil.h"
#include "core/result.h"
#include "respacing/request.h"

#include <cstddef>
#include <optional>
#include <vector>

// Method 2, the cosine spacing along the contour, as a run: the count's check, the contour
// through the points, the spacing and the check that its new points follow the points.

// The first new point that lies outside the box round the input points widened on every side
// by this share of its larger side is refused. The curve of a real section leaves the points'
// box only at a nose between two points, by a small part of the chord; points out of order
// make the curve swing round in loops far outside them.
inline constexpr double kStrayMargin = 0.05;

// The refusal of created when one of its points lies outside that box round input, naming the
// first such point; nothing when all lie within.
std::optional<Failure> strayPoint(const std::vector<Point>& input,
                                  const std::vector<Point>& created);

// Method 2 on worked (points in chord units, normalized or not) with the whole part of count
// new points; count must be one that requestFrom takes for method 2 (assertFits). A normalized
// contour has its leading edge at point leadingEdge, which the spacing keeps as its leading edge
// (the curve through the normalized points would find its own a rounding error away). Refuses what
// makeContour and the spacing refuse, and new points that stray outside the points (kStrayMargin).
// The new airfoil is titled with worked's title followed by kTitleMark.
Result<Respacing> respaceAlongContour(const Airfoil& worked, std::optional<std::size_t> leadingEdge,
                                      double count);
