#pragma once

#include "core/airfoil.h"

#include <cstddef>
#include <optional>
#include <vector>

// The inviscid flow round an airfoil drawn as a closed polygon of straight panels through its
// nodes, solved as XFOIL solves it without viscosity, so that the check for poor panels sees on
// a respacing's new points what a panel code will see on them: a vortex sheet whose strength
// varies linearly along each panel, the same stream function at every node, equal and opposite
// strengths at the two trailing-edge nodes (the Kutta condition), a panel of source and vorticity
// across a blunt trailing edge, and at a sharp one no flow along the bisector just inside it.
// Nodes run from one trailing edge over one surface round the leading edge to the other, in
// units of the chord (x from about 0 to 1).
namespace panels {

// A cubic spline through points over their cumulative chord length, with end pieces that are
// parabolas (no third derivative): the spline XFOIL lays through the points it loads. Its end
// tangents set the trailing-edge bisector of the solution; laid through the input points, it is
// the curve whose fine sampling gives the reference lift. Needs at least 2 points, no two
// consecutive ones equal.
class ChordSpline {
public:
    explicit ChordSpline(const std::vector<Point>& points);

    [[nodiscard]] std::size_t size() const { return points_.size(); }
    [[nodiscard]] const std::vector<Point>& points() const { return points_; }
    // The parameter of point i: the chord length of the polygon from point 0 to it.
    [[nodiscard]] double knot(std::size_t i) const { return s_[i]; }
    [[nodiscard]] double end() const { return s_.back(); }
    // The piece (0 to size() - 2) that holds parameter s.
    [[nodiscard]] std::size_t piece(double s) const;

    [[nodiscard]] Point at(double s) const { return at(piece(s), s); }
    [[nodiscard]] Point at(std::size_t piece, double s) const;
    // The first and second derivatives by s.
    [[nodiscard]] Point tangent(std::size_t piece, double s) const;
    [[nodiscard]] Point bend(std::size_t piece, double s) const;
    // The derivative at point i.
    [[nodiscard]] Point tangentAt(std::size_t i) const { return d_[i]; }

private:
    std::vector<Point> points_;
    std::vector<double> s_;
    std::vector<Point> d_;
};

// Where XFOIL sets its trailing-edge condition at a sharp trailing edge (the two end nodes
// nearer each other than a ten-thousandth of the chord): on the bisector of the directions in
// which the spline through the nodes leaves the trailing edge, a tenth of the shorter
// trailing-edge panel ahead of the trailing edge's middle.
struct TrailingEdgeCondition {
    bool sharp = false;
    Point at;
    // The distance of that point from the nearer of the lines of the two trailing-edge panels,
    // over its distance from the trailing edge. Near 0 the point lies on a panel, where the
    // velocity jumps from the stagnant inside to the flow outside: the solution then hangs on
    // the last digits of the nodes, and a point beyond the panel gives a wrong lift.
    double clearance = 0.0;
};

TrailingEdgeCondition trailingEdgeCondition(const std::vector<Point>& nodes);

// The lift coefficients at the angles of attack alphas (radians), integrated from the surface
// pressures over the panels as XFOIL integrates them, per unit chord; nothing when the nodes
// give no solution: fewer than 3, two consecutive ones equal, or a singular system.
std::optional<std::vector<double>> liftCoefficients(const std::vector<Point>& nodes,
                                                    const std::vector<double>& alphas);

// Nodes on a spline for a reference solution: the full-cosine law on each surface (split at the
// leading edge, the point farthest from the trailing edge's middle), laid out in the spline's
// length weighted by its curvature, a stretch counting for up to three times its length where
// its radius of curvature is a fifth of the chord or less, so that the nodes gather at both
// edges and wherever the curve turns. count nodes (at least 3), the first and last the spline's
// end points; nothing when the farthest point is an end (no leading edge between the ends).
std::optional<std::vector<Point>> curveNodes(const ChordSpline& spline, std::size_t count);

} // namespace panels
