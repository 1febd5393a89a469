#pragma once

#include "core/airfoil.h"
#include "respacing/respace.h"

#include <cstddef>
#include <string>

// What the quality report says of one respacing. The distances are in the units of the contour
// the method worked on (chord units once normalized).
struct QualityReport {
    Method method = Method::AlongX;
    bool normalize = false;
    std::size_t points = 0;    // the points read from the file
    std::size_t newPoints = 0; // the new points
    bool measured = false;     // false when no curve goes through the worked contour
    std::string problem;
    double maxDistance = 0.0; // the largest distance of a new point from the contour's curve
    std::size_t maxIndex = 0; // that new point's number, 1 to newPoints
    Point maxAt;
    double trailingEdgeGap = 0.0; // between the first and last points of the worked contour
    bool leadingEdgeBeforeFound = false;
    Point leadingEdgeBefore; // on the curve through the points as read
    Point leadingEdgeAfter;  // the new point farthest from the new trailing edge's middle
};

// A new point of method 1 farther than this from the curve through the input points (in the
// units of the worked contour, chord units for a unit chord) makes a poor panel for a panel
// code: the nose between two data points is kinked, or a cusped trailing edge crossed. The tool
// and the window say so, and name the spacing along the contour, which follows the curve.
inline constexpr double kPoorFitDistance = 1e-3;

// Whether the report shows a new point of method 1 farther than kPoorFitDistance from the curve.
[[nodiscard]] bool isPoorFit(const QualityReport& report);

// The report of a respacing of input by request.
QualityReport qualityReport(const Airfoil& input, const Request& request,
                            const Respacing& respacing);

// One line (no line end) of key=value fields separated by blanks, numbers in C notation:
//   method=contour normalize=yes points=N new_points=NI max_distance=D at_index=K at_x=X at_y=Y
//   te_gap=G le_before_x=X le_before_y=Y le_after_x=X le_after_y=Y file=NAME
// file comes last and runs to the end of the line (a name may hold blanks). A value that could
// not be measured is "none".
std::string formatQualityReport(const std::string& file, const QualityReport& report);
