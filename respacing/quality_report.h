#pragma once

#include "core/airfoil.h"
#include "respacing/request.h"

#include <cstddef>
#include <string>

// The check for poor panels: whether method 1's new points, taken as a panel code's nodes (as
// XFOIL takes the points it loads), give a panel code the section the input describes. It is
// made on every respacing along x, and the tool, the window and Python warn when it finds a
// fault; the spacing along the contour follows the curve and is not checked.
//
// The faults, looked for in this order (the first found is the one told):
//   - two new points coincide: the panels have no solution;
//   - at a sharp trailing edge, the point just inside it where the panel code sets its
//     trailing-edge condition lies on one of the two trailing-edge panels, within
//     kPoorClearance of its distance from the edge: the solution then hangs on the last digits
//     of the points, and a point just beyond the panel gives a wrong lift (as XFOIL does on E379
//     at 160 points: a lift of -0.675 instead of 1.0);
//   - a new point farther than kPoorFitDistance from the curve through the input points (a nose
//     between two data points kinked, a cusped trailing edge crossed);
//   - the inviscid lift at kCheckAlpha of the new points as panels, against that of a fine
//     sampling of the curve through the input points, off by more than kPoorLiftRelative of
//     the latter plus kPoorLiftAbsolute (or the new points' system singular or nearly so,
//     its lift beyond kMostLift).
// The two solutions are the linear-vorticity panel method of panel_solution.h. Measured with
// XFOIL on the database, the criterion and its figures are in bench/README.md.
struct PanelCheck {
    enum class Fault {
        None,
        CoincidentPoints,
        TrailingEdgeCondition,
        Distance,
        Lift,
        Unsolved,
    };
    Fault fault = Fault::None;
    // CoincidentPoints: the two new points' numbers (1 to new points) and their place.
    // Distance: the farthest new point's number, its place and its distance from the curve.
    std::size_t index = 0;
    std::size_t otherIndex = 0;
    Point at;
    double distance = 0.0;
    // TrailingEdgeCondition: the point's distance from the nearer panel over its distance from
    // the trailing edge.
    double clearance = 0.0;
    // Lift: the lift coefficient of the new points and that of the curve.
    double lift = 0.0;
    double curveLift = 0.0;
};

// A new point of method 1 farther than this from the curve through the input points (in the
// units of the worked contour, chord units for a unit chord) makes a poor panel.
inline constexpr double kPoorFitDistance = 1e-3;
// The trailing-edge condition's point nearer than this share of its distance from the edge to
// a trailing-edge panel.
inline constexpr double kPoorClearance = 0.005;
// The angle of attack of the lift compared, in degrees.
inline constexpr double kCheckAlphaDegrees = 4.0;
// The lift on the new points is poor when it differs from the curve's by more than this share
// of the curve's lift plus kPoorLiftAbsolute: seven tenths of 1 % + 0.002, the agreement within
// which a panel code's lift on the new points should meet its converged lift on the section;
// the margin takes the sampled curve's own error.
inline constexpr double kPoorLiftRelative = 0.007;
inline constexpr double kPoorLiftAbsolute = 0.0014;
// An inviscid lift coefficient at kCheckAlphaDegrees beyond this (a section's is below 3) comes
// from equations nearly singular: no sound solution.
inline constexpr double kMostLift = 10.0;

// The check of a respacing made by request; Fault::None for the spacing along the contour.
PanelCheck checkPanels(const Request& request, const Respacing& respacing);

// What is poor, as one clause for a warning (no capital, no final stop); the tool and the
// window add what else respaces the file. Empty for Fault::None.
std::string poorFitReason(const PanelCheck& check);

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
    PanelCheck panels;       // the check for poor panels
};

// Whether the check for poor panels found a fault.
[[nodiscard]] bool isPoorFit(const PanelCheck& check);
[[nodiscard]] bool isPoorFit(const QualityReport& report);

// The report of a respacing of input by request, the check for poor panels with it.
QualityReport qualityReport(const Airfoil& input, const Request& request,
                            const Respacing& respacing);

// One line (no line end) of key=value fields separated by blanks, numbers in C notation:
//   method=contour normalize=yes points=N new_points=NI max_distance=D at_index=K at_x=X at_y=Y
//   te_gap=G le_before_x=X le_before_y=Y le_after_x=X le_after_y=Y poor_fit=no file=NAME
// file comes last and runs to the end of the line (a name may hold blanks). A value that could
// not be measured is "none"; poor_fit is yes when the check for poor panels found a fault.
std::string formatQualityReport(const std::string& file, const QualityReport& report);
