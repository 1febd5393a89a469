#pragma once

#include "geometry/contour_curve.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace geometry {

// The most points a contour may have: as many as a coordinate file holds.
inline constexpr std::size_t kMaxContourPoints = limits::kMaxInputPoints;

// The points with every point equal to the one before it left out.
std::vector<Point> dropRepeatedPoints(const std::vector<Point>& points);

// The midpoint of the first and last points: the middle of the trailing edge.
Point trailingEdgeMidpoint(const std::vector<Point>& points);

// The distance between the first and last points: the trailing-edge gap.
double trailingEdgeGap(const std::vector<Point>& points);

// The leading edge of a contour on its curve: the point of the curve farthest from the
// trailing-edge midpoint, where the tangent is perpendicular to the line to that midpoint.
struct LeadingEdge {
    double t = 0.0; // its parameter on the curve
    Point point;
};

// A contour listed from one trailing edge round the leading edge to the other, with its curve
// and its leading edge: the checked form on which the respacing along the contour and the
// normalization work.
struct Contour {
    ContourCurve curve;
    LeadingEdge leadingEdge;
};

// The contour through points (repeated points dropped first), or the reason it is refused
// when: fewer than 3 distinct points or more than kMaxContourPoints, a coordinate that is not a
// finite number, no leading edge between the two ends (the farthest point from the trailing-edge
// midpoint is an end: a single curve that never turns back), or a nose whose curve crosses
// itself near the leading edge (after dropping near points there, see kNearPoint). fit chooses
// the curve (see ContourCurve).
Result<Contour> makeContour(const std::vector<Point>& points,
                            ContourCurve::Fit fit = ContourCurve::Fit::ArcLength);

// The leading edge found by a search on the curve near the data point farthest from the
// trailing-edge midpoint: the root of (C(t) - M) . C'(t) on the pieces beside that point, by
// bisection to the last bit. Nothing when that point is the first or the last.
std::optional<LeadingEdge> findLeadingEdge(const ContourCurve& curve);

// The stretch of contour on either side of the leading edge, as a share of its length, that is
// searched for a curve crossing itself: the nose.
inline constexpr double kNoseReach = 0.02;

// Whether the curve crosses itself within kNoseReach of its length on either side of parameter
// t (sampled at four points a piece).
bool crossesItselfNear(const ContourCurve& curve, double t);

// Real files hold noses where one surface starts a few millionths of the chord beside the
// leading-edge point of the other, so that the points themselves make a tiny loop which the curve
// blows up. When the curve crosses itself at the nose, the nearer to the trailing-edge midpoint
// of two consecutive nose points closer than this share of the contour's length is dropped and
// the curve built again, at most kNearPointDrops times.
inline constexpr double kNearPoint = 1e-4;
inline constexpr int kNearPointDrops = 2;

// The distance from p to the nearest point of the curve.
double distanceToCurve(const ContourCurve& curve, Point p);

// A contour moved, turned and scaled so that its leading edge lies at (0, 0) and its
// trailing-edge midpoint at (1, 0).
struct NormalizedContour {
    std::vector<Point> points;
    std::size_t leadingEdgeIndex = 0; // the index of (0, 0) in points
    LeadingEdge leadingEdgeBefore;    // the leading edge in the input's coordinates
    bool unchanged = false;           // the input was already normalized and is passed through
};

// Normalizes a contour: repeated points are dropped; then, unless the input is already
// normalized (its smallest-x point exactly at (0, 0) and its trailing-edge midpoint exactly at
// (1, 0), when the points pass through bit for bit), the leading edge found on the curve becomes
// a point of the contour (or replaces the data point within 1e-9 chord of it) at exactly (0, 0),
// and every point p becomes ((p - L) . c, (p - L) x c) / |c|^2 with L the leading edge and
// c = M - L, M the trailing-edge midpoint. Refuses what makeContour refuses, and a result of more
// than kMaxContourPoints points.
Result<NormalizedContour> normalizeContour(const std::vector<Point>& points);

} // namespace geometry
