#pragma once

// The contour of points for a test that needs it to exist: a refusal fails the test at once.

#include "geometry/contour_geometry.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

inline geometry::Contour
contourOf(const std::vector<geometry::Point>& points,
          geometry::ContourCurve::Fit fit = geometry::ContourCurve::Fit::ArcLength) {
    Result<geometry::Contour> contour = geometry::makeContour(points, fit);
    if (!contour) {
        ADD_FAILURE() << contour.reason();
        std::abort();
    }
    return std::move(*contour);
}

// The contour as the spacing along the contour builds it: its curve fitted over the chord length.
inline geometry::Contour spacingContourOf(const std::vector<geometry::Point>& points) {
    return contourOf(points, geometry::ContourCurve::Fit::ChordLength);
}
