/*
 * Carries the point spacing of one section over to another as shares of arc length. respaceLike
 * drives the work: surfaceFractions turns the reference into one share per point plus the index of
 * its leading edge, and placeAtFractions reads these back as positions on the input's own curve.
 * The index is needed because a share alone does not tell which surface it is measured on. Placing
 * begins only once the reference has been measured and the input's contour built.
 */
#include "respacing/matched_sections.h"

#include "respacing/along_contour/contour_run.h"
#include "respacing/normalization.h"

#include <cmath>
#include <optional>
#include <string>

Result<SurfaceFractions> surfaceFractions(const std::vector<Point>& reference) {
    // The curve goes through the points without repeats; a repeated point takes the place of
    // its first copy.
    const std::vector<Point> distinct = geometry::dropRepeatedPoints(reference);
    Result<geometry::ContourCurve> curve = geometry::ContourCurve::build(distinct);
    if (!curve) {
        return curve.failure();
    }
    const std::optional<geometry::LeadingEdge> leadingEdge = geometry::findLeadingEdge(*curve);
    // Index 0 stands for "no leading edge found" as well as for the first point, so the one test
    // after the search refuses both.
    std::size_t nose = 0;
    if (leadingEdge) {
        for (std::size_t i = 1; i < distinct.size(); ++i) {
            if (std::fabs(curve->knot(i) - leadingEdge->t) <
                std::fabs(curve->knot(nose) - leadingEdge->t)) {
                nose = i;
            }
        }
    }
    if (nose == 0 || nose + 1 == distinct.size()) {
        return Result<SurfaceFractions>::failure(
            "The points do not close round a leading edge: the point farthest from the middle "
            "of the trailing edge is an end point; list the points from one trailing edge round "
            "the leading edge to the other");
    }
    // The nose is an inner point by now, which leaves each surface a length to divide by.
    const double first = curve->arcLength(curve->knot(nose));
    const double second = curve->length() - first;

    SurfaceFractions result;
    result.fractions.reserve(reference.size());
    std::size_t onCurve = 0;
    bool noseSeen = false;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        // Keeps onCurve in step with distinct: the points A, B, B, C read knots 0, 1, 1, 2.
        if (i > 0 && !(reference[i] == reference[i - 1])) {
            ++onCurve;
        }
        const double s = curve->arcLength(curve->knot(onCurve));
        // Of a repeated leading-edge point, the first copy ends the first surface with share 1;
        // the next copy starts the second surface with share 0, so both are placed at the leading
        // edge.
        if (onCurve < nose || (onCurve == nose && !noseSeen)) {
            if (onCurve == nose) {
                noseSeen = true;
                result.leadingEdgeIndex = i;
            }
            result.fractions.push_back(s / first);
        } else {
            result.fractions.push_back((s - first) / second);
        }
    }
    return result;
}

std::vector<Point> placeAtFractions(const geometry::Contour& contour,
                                    const SurfaceFractions& fractions) {
    const geometry::ContourCurve& curve = contour.curve;
    const double first = curve.arcLength(contour.leadingEdge.t);
    const double second = curve.length() - first;
    const std::size_t count = fractions.fractions.size();
    const std::size_t nose = fractions.leadingEdgeIndex;
    std::vector<Point> placed;
    placed.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double f = fractions.fractions[i];
        if (i == 0) {
            placed.push_back(curve.points().front());
        } else if (i + 1 == count) {
            placed.push_back(curve.points().back());
        } else if (i == nose) {
            placed.push_back(contour.leadingEdge.point);
        } else {
            // With surfaces 1.0 and 1.2 long, a share of 0.5 gives s = 0.5 before the nose and s =
            // 1.0 + 0.5 * 1.2 = 1.6 after it.
            const double s = i < nose ? f * first : first + f * second;
            placed.push_back(curve.position(curve.parameterAt(s)));
        }
    }
    return placed;
}

Result<Respacing> respaceLike(const Airfoil& input, const Airfoil& reference, bool normalize) {
    const Result<SurfaceFractions> fractions = surfaceFractions(reference.points);
    if (!fractions) {
        return Result<Respacing>::failure("The reference section cannot be measured: " +
                                          fractions.reason());
    }
    const std::vector<Point> points = pointsInChordUnits(input.points);
    Airfoil worked{input.title, points, input.lines};
    std::optional<std::size_t> leadingEdge;
    if (normalize) {
        Result<geometry::NormalizedContour> contour = normalized(points);
        if (!contour) {
            return contour.failure();
        }
        worked = {input.title, std::move(contour->points), {}};
        leadingEdge = contour->leadingEdgeIndex;
    }
    Result<geometry::Contour> contour = geometry::makeContour(worked.points);
    if (!contour) {
        return contour.failure();
    }
    // A normalized contour keeps its leading edge at (0, 0), where the curve through its points
    // would find its own a rounding error away.
    if (leadingEdge && contour->curve.size() == worked.points.size()) {
        // The index counts the worked points, so it names the right knot only while the curve has
        // as many points as it was given.
        contour->leadingEdge = {contour->curve.knot(*leadingEdge), worked.points[*leadingEdge]};
    }
    std::vector<Point> placed = placeAtFractions(*contour, *fractions);
    if (std::optional<Failure> stray = strayPoint(worked.points, placed)) {
        return std::move(*stray);
    }
    Respacing respacing;
    // The count is read before the next line moves placed away.
    respacing.count = static_cast<double>(placed.size());
    respacing.respaced = {input.title + kTitleMark, std::move(placed), {}};
    respacing.worked = std::move(worked);
    return respacing;
}
