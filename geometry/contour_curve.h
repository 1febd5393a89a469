#pragma once

#include "core/airfoil.h"
#include "core/result.h"

#include <cstddef>
#include <vector>

namespace geometry {

using Point = ::Point;

// A smooth interpolating curve through the points of a contour, in their order: x(t) and y(t)
// are cubic splines with end pieces that are parabolas (no third derivative), the end condition
// of XFOIL's spline, so that the curve follows the points as XFOIL sees them. Like any cubic
// spline it is fourth order in the point spacing.
//
// Requirements, checked by build(): at least 3 points, every coordinate finite, no two
// consecutive points equal. Everything else (order, shape) is the caller's concern.
class ContourCurve {
public:
    // What the parameter t is, and how the arc length is measured.
    enum class Fit {
        // The curve is fitted over the cumulative chord length of the points, then once more
        // over the arc length of that curve at each point, so that it moves at nearly unit speed;
        // arc lengths by 8-point Gauss-Legendre quadrature on each piece, to about 1e-13 of its
        // length. The normalization and the check for poor panels work on this curve, and their
        // results depend on its last bits.
        ArcLength,
        // Fitted once over the cumulative chord length, the parameter of XFOIL's own spline;
        // arc lengths by Simpson's rule on each piece, from its end tangents and its middle. A
        // third of the work: the spacing along the contour uses it.
        ChordLength,
    };

    // The curve through points, or the reason it cannot be built.
    static Result<ContourCurve> build(const std::vector<Point>& points, Fit fit = Fit::ArcLength);

    [[nodiscard]] std::size_t size() const { return points_.size(); }
    [[nodiscard]] const std::vector<Point>& points() const { return points_; }
    // The parameter of point i (0 for the first).
    [[nodiscard]] double knot(std::size_t i) const { return t_[i]; }
    // The parameter of the last point.
    [[nodiscard]] double end() const { return t_.back(); }

    [[nodiscard]] Point position(double t) const { return positionOn(piece(t), t); }
    // The derivative of the position by t (of about unit length).
    [[nodiscard]] Point tangent(double t) const { return tangentOn(piece(t), t); }
    // tangent(knot(i)), worked out once when the curve is built: a search for the nearest point
    // of the curve asks for it at every point, for every point it is given.
    [[nodiscard]] Point tangentAtKnot(std::size_t i) const { return knotTangents_[i]; }
    // The second derivative of the position by t.
    [[nodiscard]] Point curvatureVector(double t) const { return curvatureVectorOn(piece(t), t); }

    // The same on a piece the caller knows holds t (or that t lies just beyond), for those that
    // walk the curve piece by piece instead of searching for each t.
    [[nodiscard]] Point positionOn(std::size_t piece, double t) const;
    [[nodiscard]] Point tangentOn(std::size_t piece, double t) const;
    [[nodiscard]] Point curvatureVectorOn(std::size_t piece, double t) const;

    // The arc length from the first point to parameter t.
    [[nodiscard]] double arcLength(double t) const;
    // arcLength(knot(i)), kept from the build.
    [[nodiscard]] double arcLengthAtKnot(std::size_t i) const { return s_[i]; }
    // The whole length.
    [[nodiscard]] double length() const { return s_.back(); }
    // The parameter at which the arc length from the first point is s (0 to length()).
    [[nodiscard]] double parameterAt(double s) const;

    // The piece (0 to size() - 2) that holds parameter t.
    [[nodiscard]] std::size_t piece(double t) const;

private:
    ContourCurve() = default;
    // Fits the slopes over the knots t_ and measures the arc length s_ at each knot.
    void fitOverKnots();
    [[nodiscard]] double pieceLength(std::size_t i, double to) const;

    Fit fit_ = Fit::ArcLength;
    std::vector<Point> points_;
    std::vector<double> t_; // parameter at each point
    std::vector<Point> d_;  // dx/dt, dy/dt at each point
    std::vector<double> s_; // arc length of the fitted curve at each point
    std::vector<Point> knotTangents_;
};

} // namespace geometry
