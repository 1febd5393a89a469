#pragma once

// The contour of points for a test that needs it to exist: a refusal fails the test at once.

#include "geometry/contour_geometry.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

inline geometry::Contour contourOf(const std::vector<geometry::Point>& points) {
    std::string error;
    std::optional<geometry::Contour> contour = geometry::makeContour(points, error);
    if (!contour) {
        ADD_FAILURE() << error;
        std::abort();
    }
    return std::move(*contour);
}
