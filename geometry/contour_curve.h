#pragma once

#include "core/airfoil.h"
#include "core/result.h"

#include <cstddef>
#include <vector>

namespace geometry {

using Point = ::Point;

// A smooth interpolating curve through the points of a contour, in their order: x(t) and y(t)
// are cubic splines over a parameter t that is the curve's own arc length, with end pieces that
// are parabolas (no third derivative), the end condition of XFOIL's spline.
//
// The curve is first fitted over the cumulative chord length of the points; then the arc length
// of that curve at each point becomes the parameter and the splines are fitted once more, so that
// the curve moves at nearly unit speed and finding a point by its arc length takes few steps.
// The end condition matters: a natural end (no curvature) bends the curve at a trailing edge
// with widely spaced points, while parabolic end pieces follow the points as XFOIL's own spline
// does, so that XFOIL sees on the new points the section it sees on the original (over the
// database, 98 % of sections give the same lift within 1 %, against 97 % with not-a-knot ends;
// judged within 0.2 % against XFOIL's own lift on 360 panels, 92.0 % against 73.8 %, with the new
// points by the plain cosine law in arc length). On exact sections the end condition moves only
// a sparse trailing edge, by a few 1e-7 of the chord.
// The refit changes the distance from exact sections by under 1 %.
//
// Accuracy: fourth order in the point spacing, like any cubic spline. On an exact NACA section
// of 121 points (61 per side, half-cosine in x) no point of the curve is farther than 2.4e-6
// chord from the exact contour, the worst beside x = 0.4 where the camber line's curvature jumps
// (tests/geometry). Arc length is taken by 8-point Gauss-Legendre
// quadrature on each piece, exact to about 1e-13 of a piece's length on such contours.
//
// Requirements, checked by build(): at least 3 points, every coordinate finite, no two
// consecutive points equal. Everything else (order, shape) is the caller's concern.
class ContourCurve {
public:
    // The curve through points, or the reason it cannot be built.
    static Result<ContourCurve> build(const std::vector<Point>& points);

    [[nodiscard]] std::size_t size() const { return points_.size(); }
    [[nodiscard]] const std::vector<Point>& points() const { return points_; }
    // The parameter of point i: its arc length along the curve from point 0.
    [[nodiscard]] double knot(std::size_t i) const { return t_[i]; }
    // The parameter of the last point.
    [[nodiscard]] double end() const { return t_.back(); }

    [[nodiscard]] Point position(double t) const;
    // The derivative of the position by t (nearly of unit length).
    [[nodiscard]] Point tangent(double t) const;
    // tangent(knot(i)), worked out once when the curve is built: a search for the nearest point
    // of the curve asks for it at every point, for every point it is given.
    [[nodiscard]] Point tangentAtKnot(std::size_t i) const { return knotTangents_[i]; }
    // The second derivative of the position by t.
    [[nodiscard]] Point curvatureVector(double t) const;

    // The arc length from the first point to parameter t.
    [[nodiscard]] double arcLength(double t) const;
    // The whole length.
    [[nodiscard]] double length() const { return s_.back(); }
    // The parameter at which the arc length from the first point is s (0 to length()).
    [[nodiscard]] double parameterAt(double s) const;

    // The piece (0 to size() - 2) that holds parameter t.
    [[nodiscard]] std::size_t piece(double t) const;

private:
    ContourCurve() = default;
    void fit();
    [[nodiscard]] double pieceLength(std::size_t i, double to) const;
    [[nodiscard]] Point tangentOn(std::size_t piece, double t) const;

    std::vector<Point> points_;
    std::vector<double> t_; // parameter at each point
    std::vector<Point> d_;  // dx/dt, dy/dt at each point
    std::vector<double> s_; // arc length of the fitted curve at each point
    std::vector<Point> knotTangents_;
};

} // namespace geometry
