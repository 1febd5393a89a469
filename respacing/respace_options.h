#pragma once

#include "geometry/contour_curve.h"
#include "respacing/respacing_run.h"

#include <cstddef>
#include <string>

// The respacing methods and the opt-in normalization, run on the shared state of Module_Common.
//
// Method 1 (cosine spacing along x) is Run_Respacing, untouched. Method 2 (cosine spacing in arc
// length along the contour, respacing/contour_spacing.h) works on plain vectors; only its result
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

// What the quality report says of one run. The distances are in the units of the contour the
// method worked on (chord units once normalized).
struct QualityReport {
    bool measured = false; // false when no curve goes through the worked contour (see problem)
    std::string problem;
    double maxDistance = 0.0; // the largest distance of a new point from the contour's curve
    std::size_t maxIndex = 0; // that new point's number, 1 to NI
    geometry::Point maxAt;
    double trailingEdgeGap = 0.0; // between the first and last points of the worked contour
    bool leadingEdgeBeforeFound = false;
    geometry::Point leadingEdgeBefore; // on the curve through the points as read
    geometry::Point leadingEdgeAfter;  // the new point farthest from the new trailing edge's middle
};

// The Calculate run with a method and the normalization. Refused while Loaded is false, as the
// Calculate run is. Method 1 without normalization is exactly Run_Respacing. Otherwise a breach
// of a limit (those of makeContour and of the method, or a count outside 2 to 1000 for method 2)
// gives Failed with a message and leaves the whole state as it was. With normalization, X, Y and
// N hold the normalized contour afterwards. Method 2 takes the whole part of the count and leaves
// ILE and Coef, which are method 1's, as they were. When report is given it is filled after a
// run that is Done.
RunResult Run_RespacingWith(const RespaceOptions& options, const std::string& textNI,
                            QualityReport* report = nullptr);

// One line (no line end) of key=value fields separated by blanks, numbers in C notation:
//   method=contour normalize=yes points=N new_points=NI max_distance=D at_index=K at_x=X at_y=Y
//   te_gap=G le_before_x=X le_before_y=Y le_after_x=X le_after_y=Y file=NAME
// file comes last and runs to the end of the line (a name may hold blanks). A value that could
// not be measured is "none".
std::string formatQualityReport(const std::string& file, const RespaceOptions& options,
                                const QualityReport& report);
