#include "respacing/respace_options.h"

#include "core/module_common.h"
#include "core/number_format.h"
#include "core/point_lines.h"
#include "geometry/contour_geometry.h"
#include "respacing/along_contour/contour_spacing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using geometry::Point;

std::vector<Point> inputPoints() {
    using namespace Module_Common;
    std::vector<Point> points;
    for (int i = 1; i <= N; ++i) {
        points.push_back({X(i), Y(i)});
    }
    return points;
}

// The input points and their count, to put back after a run that fails.
struct SavedInput {
    SavedInput() : n(Module_Common::N), x(Module_Common::X), y(Module_Common::Y) {}
    void restore() const {
        Module_Common::N = n;
        Module_Common::X = x;
        Module_Common::Y = y;
    }
    Scalar<double> n;
    PointTable x;
    PointTable y;
};

void storeInput(const std::vector<Point>& points) {
    using namespace Module_Common;
    N = static_cast<double>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        X(i + 1) = points[i].x;
        Y(i + 1) = points[i].y;
    }
}

// Method 1 takes x from 0 to 1. Turning a contour leaves a trailing-edge point a little beyond
// x = 1 where the trailing edge is not square to the chord; such an end point, up to
// kTrailingEdgeOvershoot beyond, is put at x = 1 with its y kept (normalizedForMethodOne has
// refused the contours with farther points, or with other points beyond x = 1, whose x would
// then no longer fall and rise along the surfaces).
std::vector<Point> withinTheChord(std::vector<Point> points) {
    for (Point* p : {&points.front(), &points.back()}) {
        if (p->x > 1.0 && p->x <= 1.0 + kTrailingEdgeOvershoot) {
            p->x = 1.0;
        }
    }
    return points;
}

// The first new point that lies outside the box round the input points widened on every side
// by kStrayMargin of its larger side, if any. The curve of a real section leaves the points'
// box only at a nose between two points, by a small part of the chord; points out of order
// make the curve swing round in loops far outside them.
constexpr double kStrayMargin = 0.05;

std::optional<std::size_t> strayPoint(const std::vector<Point>& input,
                                      const std::vector<Point>& created) {
    double xMin = input.front().x;
    double xMax = xMin;
    double yMin = input.front().y;
    double yMax = yMin;
    for (const Point& p : input) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    const double margin = kStrayMargin * std::max(xMax - xMin, yMax - yMin);
    for (std::size_t k = 0; k < created.size(); ++k) {
        const Point& p = created[k];
        if (p.x < xMin - margin || p.x > xMax + margin || p.y < yMin - margin ||
            p.y > yMax + margin) {
            return k;
        }
    }
    return std::nullopt;
}

// What keeps method 1 from a normalized contour that its input did not have: the leading edge
// found on the curve, added as a point, can take the count beyond the 250 points that the
// respacing along x takes; and the turn leaves a trailing edge that is not square to the chord
// reaching beyond x = 1. Nothing when the normalized contour suits method 1 as far as these go.
std::optional<std::string> normalizedForMethodOne(const std::vector<Point>& input,
                                                  const std::vector<Point>& normalized) {
    if (normalized.size() > 250 && input.size() <= 250) {
        return "Normalizing adds the leading edge found on the curve as a point, which makes " +
               std::to_string(normalized.size()) +
               " points, and the respacing along x takes 2 to 250; the respacing along the "
               "contour takes it";
    }
    for (std::size_t i = 0; i < normalized.size(); ++i) {
        const bool end = i == 0 || i + 1 == normalized.size();
        if (normalized[i].x > (end ? 1.0 + kTrailingEdgeOvershoot : 1.0)) {
            return "Point " + std::to_string(i + 1) +
                   " of the normalized contour lies at x = " + formatGeneral(normalized[i].x) +
                   ": the trailing edge is not square to the chord from the leading edge to its "
                   "middle, so the respacing along x cannot take it; the respacing along the "
                   "contour can";
        }
    }
    return std::nullopt;
}

RunResult failed(const std::string& message) {
    return {RunOutcome::Failed, message};
}

// Method 2 on points. A normalized contour has its leading edge at point leadingEdge, which the
// spacing then keeps as its leading edge (the curve through the normalized points would find its
// own a rounding error away).
RunResult alongContour(const std::vector<Point>& points, std::optional<std::size_t> leadingEdge,
                       const std::string& textNI) {
    using namespace Module_Common;
    const double asked = pointCountFromText(textNI);
    if (!(asked >= contour_spacing::kMinPoints && asked < contour_spacing::kMaxPoints + 1.0)) {
        return failed("The spacing along the contour makes 2 to 1000 new points; the count " +
                      formatGeneral(asked) + " is outside");
    }
    const int count = static_cast<int>(asked);
    Result<geometry::Contour> contour = geometry::makeContour(points);
    if (!contour) {
        return failed(contour.reason());
    }
    if (leadingEdge && contour->curve.size() == points.size()) {
        contour->leadingEdge = {contour->curve.knot(*leadingEdge), points[*leadingEdge]};
    }
    const Result<contour_spacing::Spacing> spacing =
        contour_spacing::spaceAlongContour(*contour, count);
    if (!spacing) {
        return failed(spacing.reason());
    }
    if (const std::optional<std::size_t> stray = strayPoint(points, spacing->points)) {
        const Point& p = spacing->points[*stray];
        return failed("The curve through the points swings far outside them at new point " +
                      std::to_string(*stray + 1) + " (x = " + formatGeneral(p.x) +
                      ", y = " + formatGeneral(p.y) +
                      "): the points are not in the order of a contour "
                      "that a smooth curve can follow");
    }
    NI = static_cast<double>(count);
    for (std::size_t k = 0; k < spacing->points.size(); ++k) {
        XI(k + 1) = spacing->points[k].x;
        YI(k + 1) = spacing->points[k].y;
    }
    NewTitle = Title.get() + "(tavelo)";
    X0 = 0.0;
    Y0 = 0.0;
    Olcek = 1.0;
    return {RunOutcome::Done, ""};
}

} // namespace

RunResult Run_RespacingWith(const RespaceOptions& options, const std::string& textNI) {
    using namespace Module_Common;
    if (!Loaded) {
        return {RunOutcome::Refused, kNoAirfoilMessage};
    }
    const std::vector<Point> input = inputPoints();
    std::vector<Point> worked = input;
    std::optional<std::size_t> leadingEdge;
    if (options.normalize) {
        const Result<geometry::NormalizedContour> normalized = geometry::normalizeContour(input);
        if (!normalized) {
            return failed(normalized.reason());
        }
        worked = normalized->points;
        leadingEdge = normalized->leadingEdgeIndex;
    }

    RunResult result;
    if (options.method == RespacingMethod::AlongX) {
        if (options.normalize) {
            if (const auto refusal = normalizedForMethodOne(input, worked)) {
                return failed(*refusal);
            }
        }
        const SavedInput saved;
        const std::vector<long> lines = PointLines::all();
        if (options.normalize) {
            // The normalized points are not the file's points: no message names their lines.
            PointLines::clear();
            storeInput(withinTheChord(worked));
        }
        result = Run_Respacing(textNI);
        if (result.outcome != RunOutcome::Done) {
            saved.restore();
            PointLines::record(lines);
            // Once normalized, only the spacing along the contour is left to try.
            if (result.remedy == RunResult::Remedy::NormalizedOrAlongContour &&
                options.normalize) {
                result.remedy = RunResult::Remedy::AlongContour;
            }
            return result;
        }
    } else {
        result = alongContour(worked, leadingEdge, textNI);
        if (result.outcome != RunOutcome::Done) {
            return result;
        }
        if (options.normalize) {
            PointLines::clear();
            storeInput(worked);
        }
    }
    return result;
}

