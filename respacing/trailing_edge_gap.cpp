#include "respacing/trailing_edge_gap.h"

#include "core/number_format.h"
#include "geometry/contour_curve.h"
#include "geometry/contour_geometry.h"
#include "respacing/outline_crossing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

// The argument of the blending exponential is held at this, as XFOIL holds it.
constexpr double kLargestBlendArgument = 15.0;

// Twice the signed area of the outline closed from the last point to the first: positive when
// it runs anticlockwise.
double signedArea(const std::vector<Point>& points) {
    double area = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

} // namespace

Status checkTrailingEdgeGap(const TrailingEdgeGap& gap) {
    if (!(gap.gap >= 0.0) || !std::isfinite(gap.gap)) {
        return Status::failure("The trailing-edge gap " + formatGeneral(gap.gap) +
                               " is not a gap: give a number of chords from 0 up");
    }
    if (!(gap.blend >= 0.0 && gap.blend <= 1.0)) {
        return Status::failure("The trailing-edge blending distance " + formatGeneral(gap.blend) +
                               " is outside 0 to 1 chord");
    }
    return Status::success();
}

Result<std::vector<Point>> withTrailingEdgeGap(const std::vector<Point>& points,
                                               const TrailingEdgeGap& asked) {
    using Points = std::vector<Point>;
    if (Status checked = checkTrailingEdgeGap(asked); !checked) {
        return checked.failure();
    }
    // The curve and its leading edge, over the points without repeats; each point keeps the
    // place of its first copy on the curve.
    const Points distinct = geometry::dropRepeatedPoints(points);
    Result<geometry::ContourCurve> curve = geometry::ContourCurve::build(distinct);
    if (!curve) {
        return curve.failure();
    }
    const std::optional<geometry::LeadingEdge> leadingEdge = geometry::findLeadingEdge(*curve);
    if (!leadingEdge) {
        return Result<Points>::failure(
            "The trailing-edge gap cannot be set: the points do not close round a leading edge");
    }
    const Point le = leadingEdge->point;
    const Point te = geometry::trailingEdgeMidpoint(points);
    const double chordSquared = (te.x - le.x) * (te.x - le.x) + (te.y - le.y) * (te.y - le.y);

    const Point first = points.front();
    const Point last = points.back();
    const double dxn = first.x - last.x;
    const double dyn = first.y - last.y;
    const double gap = std::sqrt(dxn * dxn + dyn * dyn);
    // The direction in which the first point moves apart from the last.
    Point unit;
    if (gap > 0.0) {
        unit = {dxn / gap, dyn / gap};
    } else {
        const Point start = curve->tangentAtKnot(0);
        const Point end = curve->tangentAtKnot(distinct.size() - 1);
        unit = {-0.5 * (end.y - start.y), 0.5 * (end.x - start.x)};
    }
    const double blend = asked.blend;
    const double change = asked.gap - gap;

    Points moved = points;
    std::size_t onCurve = 0; // the index in distinct of the point at hand
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && !(points[i] == points[i - 1])) {
            ++onCurve;
        }
        const Point p = points[i];
        const double xoc =
            ((p.x - le.x) * (te.x - le.x) + (p.y - le.y) * (te.y - le.y)) / chordSquared;
        double factor = 0.0;
        if (blend == 0.0) {
            factor = (i == 0 || i + 1 == points.size()) ? 1.0 : 0.0;
        } else {
            const double argument =
                std::min((1.0 - xoc) * (1.0 / blend - 1.0), kLargestBlendArgument);
            factor = std::exp(-argument);
        }
        const double shift = 0.5 * change * xoc * factor;
        if (curve->knot(onCurve) <= leadingEdge->t) {
            moved[i] = {p.x + shift * unit.x, p.y + shift * unit.y};
        } else {
            moved[i] = {p.x - shift * unit.x, p.y - shift * unit.y};
        }
    }
    if (asked.gap == 0.0) {
        // Closed: both ends at the middle of the two the law gives, which it leaves a rounding
        // error apart (and XFOIL then takes for a gap).
        const Point a = moved.front();
        const Point b = moved.back();
        moved.front() = moved.back() = {0.5 * (a.x + b.x), 0.5 * (a.y + b.y)};
    }

    // The surfaces cross where the outline crosses itself, or everywhere when each has gone
    // over to the other side and the outline runs the other way round.
    const std::string refused = "A trailing-edge gap of " + formatGeneral(asked.gap) +
                                " (blending distance " + formatGeneral(blend) + ") would ";
    const std::string remedy = "; ask for a wider gap or a longer blend";
    if (const std::optional<OutlineCrossing> crossing = firstCrossing(moved);
        crossing && !firstCrossing(points)) {
        return Result<Points>::failure(refused + "make the surfaces cross, between points " +
                                       std::to_string(crossing->first + 1) + " and " +
                                       std::to_string(crossing->first + 2) + " and points " +
                                       std::to_string(crossing->second + 1) + " and " +
                                       std::to_string(crossing->second + 2) + remedy);
    }
    const double before = signedArea(points);
    const double after = signedArea(moved);
    if ((before > 0.0 && after < 0.0) || (before < 0.0 && after > 0.0)) {
        return Result<Points>::failure(refused + "take each surface across the other" + remedy);
    }
    return moved;
}
