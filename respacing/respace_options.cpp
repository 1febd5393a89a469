/*
 * Runs a respacing on the process-wide state of Module_Common and writes the outcome back there.
 * Method 1 works on a copy of the whole state, which replaces the shared one only after success.
 * Method 2 works on a separate list of points and stores its results once no refusal can follow.
 * Calls must not overlap, since they read and write the same state.
 */
#include "respacing/respace_options.h"

#include "core/module_common.h"
#include "core/point_lines.h"
#include "respacing/along_contour/contour_run.h"
#include "respacing/along_x/respacing_run.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

std::vector<Point> inputPoints() {
    using namespace Module_Common;
    std::vector<Point> points;
    for (int i = 1; i <= N; ++i) {
        points.push_back({X(i), Y(i)});
    }
    return points;
}

// The tables count from 1 and the vector from 0, hence i + 1. Entries past the new N keep their
// old values, so a reader must stop at N.
void storeInput(CommonState& common, const std::vector<Point>& points) {
    common.N = static_cast<double>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        common.X(i + 1) = points[i].x;
        common.Y(i + 1) = points[i].y;
    }
}

// Narrows the engine's remedy to the two that RunResult can express; any other, such as
// Remedy::Normalize, becomes None and only the message is left to help.
RunResult failed(const Failure& failure) {
    const RunResult::Remedy remedy = failure.remedy == Remedy::AlongContour
                                         ? RunResult::Remedy::AlongContour
                                     : failure.remedy == Remedy::NormalizeOrAlongContour
                                         ? RunResult::Remedy::NormalizedOrAlongContour
                                         : RunResult::Remedy::None;
    return {RunOutcome::Failed, failure.reason, remedy};
}

// Method 1 on a copy of the shared state whose points are replaced by worked, when given.
RunResult alongX(const std::optional<std::vector<Point>>& worked, const std::string& textNI) {
    const auto run = std::make_unique<RespacingRun>();
    run->common = Module_Common::shared();
    if (worked) {
        storeInput(run->common, *worked);
    }
    // Points given as worked are not the file's own, so they go in without line numbers.
    const Status status = Run_Respacing(*run, pointCountFromText(textNI),
                                        worked ? std::vector<long>{} : PointLines::all());
    if (!status) {
        return failed(status.failure());
    }
    // Reached only on success, so a failed run drops its copy and leaves the shared state alone.
    // After replaced points are copied back, the old line numbers no longer match them and are
    // cleared.
    Module_Common::shared() = run->common;
    if (worked) {
        PointLines::clear();
    }
    return {RunOutcome::Done, ""};
}

} // namespace

RunResult Run_Respacing(const std::string& textNI) {
    if (!Module_Common::Loaded) {
        return {RunOutcome::Refused, kNoAirfoilMessage};
    }
    return alongX(std::nullopt, textNI);
}

RunResult Run_RespacingWith(const RespaceOptions& options, const std::string& textNI) {
    using namespace Module_Common;
    if (!Loaded) {
        return {RunOutcome::Refused, kNoAirfoilMessage};
    }
    Airfoil worked{Title.get(), inputPoints(), PointLines::all()};
    std::optional<std::size_t> leadingEdge;
    if (options.normalize) {
        Result<geometry::NormalizedContour> contour = normalized(worked.points);
        if (!contour) {
            return failed(contour.failure());
        }
        worked.points = contour->points;
        worked.lines.clear();
        leadingEdge = contour->leadingEdgeIndex;
    }
    if (options.method == RespacingMethod::AlongX) {
        if (!options.normalize) {
            return alongX(std::nullopt, textNI);
        }
        // The input is read again from the shared tables, which are still untouched, because
        // worked.points already holds the normalized contour.
        if (Status suits = normalizedForMethodOne(inputPoints(), worked.points); !suits) {
            return failed(suits.failure());
        }
        RunResult result = alongX(withinTheChord(worked.points), textNI);
        // The points are normalized already, so of the two remedies only the other method is left
        // to offer.
        if (result.remedy == RunResult::Remedy::NormalizedOrAlongContour) {
            result.remedy = RunResult::Remedy::AlongContour;
        }
        return result;
    }
    const Result<Respacing> respacing =
        respaceAlongContour(worked, leadingEdge, pointCountFromText(textNI));
    if (!respacing) {
        return failed(respacing.failure());
    }
    const std::vector<Point>& points = respacing->respaced.points;
    // Shared state is written only from here on, after the last check that can fail.
    NI = respacing->count;
    for (std::size_t k = 0; k < points.size(); ++k) {
        XI(k + 1) = points[k].x;
        YI(k + 1) = points[k].y;
    }
    NewTitle = respacing->respaced.title;
    X0 = 0.0;
    Y0 = 0.0;
    Olcek = 1.0;
    // The respacing ran on the normalized points, so they replace the input; otherwise the tables
    // would hold a different contour from the one respaced.
    if (options.normalize) {
        storeInput(shared(), worked.points);
        PointLines::clear();
    }
    return {RunOutcome::Done, ""};
}
