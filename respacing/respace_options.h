#pragma once

#include "geometry/contour_curve.h"
#include "respacing/along_x/respacing_run.h"

#include <cstddef>
#include <string>

// The respacing methods and the opt-in normalization, run on the shared state of Module_Common.
//
// Method 1 (cosine spacing along x) is Run_Respacing, untouched. Method 2 (cosine spacing in arc
// length along the contour, respacing/along_contour/contour_spacing.h) works on plain vectors; only its result
// is copied into NI, XI and YI, with NewTitle and the view reset as the Calculate run sets them,
// so that the plot and the writers work unchanged.
enum class RespacingMethod {
    AlongX,       // method 1, the default
    AlongContour, // method 2
};

struct RespaceOptions {
    RespacingMethod method = RespacingMethod::AlongX;
    // Move, turn and scale the input points first so that the leading edge found on the curve
    // lies at (0, 0) and the trailing-edge midpoint at (1, 0) (geometry::normalizeContour).
    bool normalize = false;
};

// With normalization, method 1 puts trailing-edge points that lie beyond x = 1 by at most this
// much at x = 1.
inline constexpr double kTrailingEdgeOvershoot = 2e-3;

// The Calculate run with a method and the normalization. Refused while Loaded is false, as the
// Calculate run is. Method 1 without normalization is exactly Run_Respacing. Otherwise a breach
// of a limit (those of makeContour and of the method, or a count outside 2 to 1000 for method 2)
// gives Failed with a message and leaves the whole state as it was. With normalization, X, Y and
// N hold the normalized contour afterwards. Method 2 takes the whole part of the count and leaves
// ILE and Coef, which are method 1's, as they were.
RunResult Run_RespacingWith(const RespaceOptions& options, const std::string& textNI);

