#include "respacing/quality_report.h"

#include "core/number_format.h"
#include "geometry/contour_geometry.h"
#include "respacing/panel_solution.h"
#include "respacing/respace.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// A number in C notation with up to nine significant digits, or "none" when not measured.
std::string number(double value) {
    if (!std::isfinite(value)) {
        return "none";
    }
    return formatNumber(value, 9, Notation::C);
}

// A number for a message: six significant digits, as C's %g writes it.
std::string shortNumber(double value) {
    return formatNumber(value, 6, Notation::C);
}

// The first two new points (by their numbers) that are the same point, when any are, but for
// the two trailing-edge points of a sharp trailing edge.
std::optional<std::pair<std::size_t, std::size_t>> coincidence(const std::vector<Point>& points) {
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Point& p = points[a];
        const Point& q = points[b];
        return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : a < b;
    });
    std::optional<std::pair<std::size_t, std::size_t>> first;
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
        const std::size_t a = order[k];
        const std::size_t b = order[k + 1];
        const bool edge = a == 0 && b + 1 == points.size();
        if (points[a] == points[b] && !edge && (!first || a < first->first)) {
            first = {a, b};
        }
    }
    return first;
}

// The distance from p to the segment from a to b.
double segmentDistance(Point p, Point a, Point b) {
    const Point d = minus(b, a);
    const double dd = dot(d, d);
    double t = dd > 0.0 ? dot(minus(p, a), d) / dd : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return length(minus(p, {a.x + t * d.x, a.y + t * d.y}));
}

// Samples of the spline through the worked points, a few a piece, in their order.
constexpr int kSamplesPerPiece = 4;

std::vector<Point> sampled(const panels::ChordSpline& spline) {
    std::vector<Point> samples;
    samples.reserve((spline.size() - 1) * kSamplesPerPiece + 1);
    for (std::size_t i = 0; i + 1 < spline.size(); ++i) {
        const double s0 = spline.knot(i);
        const double h = spline.knot(i + 1) - s0;
        samples.push_back(spline.points()[i]);
        for (int k = 1; k < kSamplesPerPiece; ++k) {
            samples.push_back(spline.at(i, s0 + h * k / kSamplesPerPiece));
        }
    }
    samples.push_back(spline.points().back());
    return samples;
}

// The new points that may lie farther than kPoorFitDistance from the curve through the worked
// points: measured against the polygon of the curve's samples, near where the previous new point
// was found (the new points run along the contour in its order). The measure is close to the
// curve's own distance; the candidates are measured exactly afterwards.
std::vector<std::size_t> farCandidates(const std::vector<Point>& samples,
                                       const std::vector<Point>& created) {
    constexpr double kCandidate = 0.5 * kPoorFitDistance;
    constexpr std::size_t kWindow = 2 * kSamplesPerPiece;
    const std::size_t segments = samples.size() - 1;
    std::vector<std::size_t> candidates;
    std::size_t cursor = 0;
    for (std::size_t k = 0; k < created.size(); ++k) {
        const Point p = created[k];
        auto at = [&](std::size_t j) { return segmentDistance(p, samples[j], samples[j + 1]); };
        std::size_t lo = cursor > kWindow ? cursor - kWindow : 0;
        std::size_t hi = std::min(segments - 1, cursor + kWindow);
        std::size_t best = lo;
        double nearest = at(lo);
        for (std::size_t j = lo + 1; j <= hi; ++j) {
            const double d = at(j);
            if (d < nearest) {
                nearest = d;
                best = j;
            }
        }
        // Follow the distance down past the window's ends.
        while (best == hi && hi + 1 < segments) {
            const double d = at(++hi);
            if (!(d < nearest)) {
                break;
            }
            nearest = d;
            best = hi;
        }
        while (best == lo && lo > 0) {
            const double d = at(--lo);
            if (!(d < nearest)) {
                break;
            }
            nearest = d;
            best = lo;
        }
        cursor = best;
        if (nearest > kCandidate) {
            candidates.push_back(k);
        }
    }
    return candidates;
}

// The farthest new point from the curve through the worked points, when it lies farther than
// kPoorFitDistance: measured as the quality report measures it, on the contour's curve.
std::optional<PanelCheck> farPoint(const std::vector<Point>& worked,
                                   const panels::ChordSpline& spline,
                                   const std::vector<Point>& created) {
    const std::vector<std::size_t> candidates = farCandidates(sampled(spline), created);
    if (candidates.empty()) {
        return std::nullopt;
    }
    const auto contour = geometry::makeContour(worked);
    if (!contour) {
        return std::nullopt;
    }
    PanelCheck check;
    for (const std::size_t k : candidates) {
        const double d = geometry::distanceToCurve(contour->curve, created[k]);
        if (d > check.distance) {
            check.distance = d;
            check.index = k + 1;
            check.at = created[k];
        }
    }
    if (!(check.distance > kPoorFitDistance)) {
        return std::nullopt;
    }
    check.fault = PanelCheck::Fault::Distance;
    return check;
}

// The nodes on the curve through the worked points whose lift is the reference. Over the
// database their lift is within 0.03 % of that on 320 nodes for half the files and within
// 0.13 % for nine in ten (0.9 % for 99 in 100); the reference is worked out on every check, and
// more nodes cost as the cube of their number.
constexpr std::size_t kReferenceNodes = 80;

} // namespace

PanelCheck checkPanels(const Request& request, const Respacing& respacing) {
    PanelCheck check;
    const std::vector<Point>& created = respacing.respaced.points;
    if (request.method != Method::AlongX || created.size() < 3) {
        return check;
    }
    if (const auto same = coincidence(created)) {
        check.fault = PanelCheck::Fault::CoincidentPoints;
        check.index = same->first + 1;
        check.otherIndex = same->second + 1;
        check.at = created[same->first];
        return check;
    }
    const panels::TrailingEdgeCondition condition = panels::trailingEdgeCondition(created);
    if (condition.sharp && condition.clearance < kPoorClearance) {
        check.fault = PanelCheck::Fault::TrailingEdgeCondition;
        check.clearance = condition.clearance;
        return check;
    }
    const std::vector<Point> worked = geometry::dropRepeatedPoints(respacing.worked.points);
    if (worked.size() < 3) {
        return check;
    }
    const panels::ChordSpline spline(worked);
    if (const auto far = farPoint(worked, spline, created)) {
        return *far;
    }
    const double alpha = kCheckAlphaDegrees * std::numbers::pi / 180.0;
    const auto lift = panels::liftCoefficients(created, {alpha});
    // A lift beyond any section's is the mark of equations nearly singular, whose solution
    // hangs on the last digits of every step (and differs from one build to another).
    if (!lift || !(std::fabs(lift->front()) <= kMostLift)) {
        check.fault = PanelCheck::Fault::Unsolved;
        return check;
    }
    const auto nodes = panels::curveNodes(spline, kReferenceNodes);
    const auto reference = nodes ? panels::liftCoefficients(*nodes, {alpha}) : std::nullopt;
    if (!reference) {
        return check; // no lift of the curve to compare with
    }
    check.lift = lift->front();
    check.curveLift = reference->front();
    if (std::fabs(check.lift - check.curveLift) >
        kPoorLiftRelative * std::fabs(check.curveLift) + kPoorLiftAbsolute) {
        check.fault = PanelCheck::Fault::Lift;
    }
    return check;
}

std::string poorFitReason(const PanelCheck& check) {
    using Fault = PanelCheck::Fault;
    const std::string place =
        "(x = " + shortNumber(check.at.x) + ", y = " + shortNumber(check.at.y) + ")";
    switch (check.fault) {
    case Fault::None:
        return {};
    case Fault::CoincidentPoints:
        return "new points " + std::to_string(check.index) + " and " +
               std::to_string(check.otherIndex) + " " + place +
               " are the same point, and a panel code finds no solution on the new points";
    case Fault::TrailingEdgeCondition:
        return "the point just inside the trailing edge where a panel code sets its trailing-edge "
               "condition lies on a trailing-edge panel (" +
               shortNumber(100.0 * check.clearance) +
               " % of its distance from the edge off it), so that a panel code's lift on the new "
               "points hangs on their last digits";
    case Fault::Distance:
        return "new point " + std::to_string(check.index) + " " + place + " lies " +
               shortNumber(check.distance) +
               " from the curve through the input points, a poor panel for a panel code";
    case Fault::Lift: {
        const double off = 100.0 * std::fabs(check.lift - check.curveLift) /
                           std::max(std::fabs(check.curveLift), 1e-300);
        return "an inviscid panel solution on the new points gives a lift coefficient of " +
               shortNumber(check.lift) + " at " + shortNumber(kCheckAlphaDegrees) + " degrees, " +
               shortNumber(off) + " % off the " + shortNumber(check.curveLift) +
               " of the curve through the input points: poor panels for a panel code";
    }
    case Fault::Unsolved:
        return "an inviscid panel solution on the new points finds no sound solution (its "
               "equations are singular or nearly so): poor panels for a panel code";
    }
    return {};
}

bool isPoorFit(const PanelCheck& check) {
    return check.fault != PanelCheck::Fault::None;
}

bool isPoorFit(const QualityReport& report) {
    return isPoorFit(report.panels);
}

QualityReport qualityReport(const Airfoil& input, const Request& request,
                            const Respacing& respacing) {
    QualityReport report;
    report.method = request.method;
    report.normalize = request.normalize;
    report.points = input.points.size();
    const std::vector<Point>& created = respacing.respaced.points;
    report.newPoints = created.size();
    report.panels = checkPanels(request, respacing);

    if (const auto before = geometry::makeContour(pointsInChordUnits(input.points))) {
        report.leadingEdgeBeforeFound = true;
        report.leadingEdgeBefore = before->leadingEdge.point;
    }
    if (!created.empty()) {
        const Point mid = geometry::trailingEdgeMidpoint(created);
        double farthest = -1.0;
        for (const Point& p : created) {
            const double d = std::hypot(p.x - mid.x, p.y - mid.y);
            if (d > farthest) {
                farthest = d;
                report.leadingEdgeAfter = p;
            }
        }
    }
    // The curve each method's points are measured against: method 2 places its points on the
    // curve fitted over the chord length, method 1 is judged against the arc-length curve.
    const auto worked = geometry::makeContour(respacing.worked.points,
                                              request.method == Method::AlongContour
                                                  ? geometry::ContourCurve::Fit::ChordLength
                                                  : geometry::ContourCurve::Fit::ArcLength);
    if (!worked) {
        report.problem = worked.reason();
        return report;
    }
    report.measured = true;
    report.trailingEdgeGap = geometry::trailingEdgeGap(worked->curve.points());
    for (std::size_t k = 0; k < created.size(); ++k) {
        const double d = geometry::distanceToCurve(worked->curve, created[k]);
        if (k == 0 || d > report.maxDistance) {
            report.maxDistance = d;
            report.maxIndex = k + 1;
            report.maxAt = created[k];
        }
    }
    return report;
}

std::string formatQualityReport(const std::string& file, const QualityReport& report) {
    const double none = NAN;
    const bool m = report.measured;
    const bool b = report.leadingEdgeBeforeFound;
    std::string line;
    line += "method=";
    line += report.method == Method::AlongX ? "x" : "contour";
    line += " normalize=";
    line += report.normalize ? "yes" : "no";
    line += " points=" + std::to_string(report.points);
    line += " new_points=" + std::to_string(report.newPoints);
    line += " max_distance=" + number(m ? report.maxDistance : none);
    line += " at_index=" + (m ? std::to_string(report.maxIndex) : std::string("none"));
    line += " at_x=" + number(m ? report.maxAt.x : none);
    line += " at_y=" + number(m ? report.maxAt.y : none);
    line += " te_gap=" + number(m ? report.trailingEdgeGap : none);
    line += " le_before_x=" + number(b ? report.leadingEdgeBefore.x : none);
    line += " le_before_y=" + number(b ? report.leadingEdgeBefore.y : none);
    line += " le_after_x=" + number(report.leadingEdgeAfter.x);
    line += " le_after_y=" + number(report.leadingEdgeAfter.y);
    line += " poor_fit=";
    line += isPoorFit(report) ? "yes" : "no";
    line += " file=" + file;
    return line;
}
