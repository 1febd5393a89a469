/*
 * Builds a curve through an airfoil's points, spaces new points along it and hands them over only
 * once strayPoint has found none outside the widened box. Each stage may refuse, and its failure
 * is returned at once, so later stages never run on it.
 */
#include "respacing/along_contour/contour_run.h"

#include "core/number_format.h"
#include "geometry/contour_geometry.h"
#include "respacing/along_contour/contour_spacing.h"

#include <algorithm>
#include <string>
#include <vector>

std::optional<Failure> strayPoint(const std::vector<Point>& input,
                                  const std::vector<Point>& created) {
    const Box box = boundsOf(input);
    // With a size of 1 the margin is 0.05: for x from 0 to 1, a new point at 1.04 passes and one
    // at 1.06 is refused.
    const double margin = kStrayMargin * box.size();
    for (std::size_t k = 0; k < created.size(); ++k) {
        const Point& p = created[k];
        if (p.x < box.minX - margin || p.x > box.maxX + margin || p.y < box.minY - margin ||
            p.y > box.maxY + margin) {
            return Failure{"The curve through the points swings far outside them at new point " +
                           std::to_string(k + 1) + " (x = " + formatGeneral(p.x) +
                           ", y = " + formatGeneral(p.y) +
                           "): the points are not in the order of a contour that a smooth "
                           "curve can follow"};
        }
    }
    return std::nullopt;
}

Result<Respacing> respaceAlongContour(const Airfoil& worked, std::optional<std::size_t> leadingEdge,
                                      double count) {
    const std::vector<Point>& points = worked.points;
    assertFits(Request{count, Method::AlongContour, false});
    const int whole = static_cast<int>(count);
    Result<geometry::Contour> contour =
        geometry::makeContour(points, geometry::ContourCurve::Fit::ChordLength);
    if (!contour) {
        return contour.failure();
    }
    // The index counts input points, so it is used as a knot number only while the curve has as
    // many points; otherwise makeContour's own leading edge stays.
    if (leadingEdge && contour->curve.size() == points.size()) {
        contour->leadingEdge = {contour->curve.knot(*leadingEdge), points[*leadingEdge]};
    }
    Result<contour_spacing::Spacing> spacing = contour_spacing::spaceAlongContour(*contour, whole);
    if (!spacing) {
        return spacing.failure();
    }
    if (std::optional<Failure> stray = strayPoint(points, spacing->points)) {
        return std::move(*stray);
    }
    Respacing respacing;
    respacing.worked = worked;
    respacing.respaced.title = worked.title + kTitleMark;
    respacing.respaced.points = std::move(spacing->points);
    // Records the count used, not the one requested: 80.9 becomes 80.
    respacing.count = static_cast<double>(whole);
    return respacing;
}
