#pragma once

// The contour of points for a test that needs it to exist: a refusal fails the test at once.

#include "geometry/contour_geometry.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

inline geometry::Contour contourOf(const std::vector<geometry::Point>& points) {
    Result<geometry::Contour> contour = geometry::makeContour(points);
    if (!contour) {
        ADD_FAILURE() << contour.reason();
        std::abort();
    }
    return std::move(*contour);
}
