#include "respacing/quality_report.h"

#include "core/number_format.h"
#include "geometry/contour_geometry.h"

#include <cmath>
#include <optional>

namespace {

// A number in C notation with up to nine significant digits, or "none" when not measured.
std::string number(double value) {
    if (!std::isfinite(value)) {
        return "none";
    }
    return formatNumber(value, 9, Notation::C);
}

} // namespace

QualityReport qualityReport(const Airfoil& input, const Request& request,
                            const Respacing& respacing) {
    QualityReport report;
    report.method = request.method;
    report.normalize = request.normalize;
    report.points = input.points.size();
    const std::vector<Point>& created = respacing.respaced.points;
    report.newPoints = created.size();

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

bool isPoorFit(const QualityReport& report) {
    return report.method == Method::AlongX && report.measured &&
           report.maxDistance > kPoorFitDistance;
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
    line += " file=" + file;
    return line;
}
