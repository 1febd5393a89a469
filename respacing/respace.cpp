// Transitional: the respacing as a value over the shared-state run, one call at a time.
#include "respacing/respace.h"

#include "core/airfoil_file.h"
#include "core/module_common.h"
#include "core/number_format.h"
#include "core/point_lines.h"
#include "respacing/respace_options.h"
#include "respacing/along_x/respacing_run.h"

#include <cmath>
#include <mutex>

namespace {
std::mutex& stateLock() {
    static std::mutex lock;
    return lock;
}

std::vector<Point> pointsOf(const PointTable& x, const PointTable& y, double count) {
    std::vector<Point> points;
    for (int i = 1; i <= count; ++i) {
        points.push_back({x(i), y(i)});
    }
    return points;
}

RespaceOptions optionsOf(const Request& request) {
    RespaceOptions options;
    options.method = request.method == Method::AlongX ? RespacingMethod::AlongX
                                                      : RespacingMethod::AlongContour;
    options.normalize = request.normalize;
    return options;
}

Result<Respacing> run(const Airfoil& input, const Request& request, bool /*unused*/) {
    using namespace Module_Common;
    resetToProgramStart();
    Form_Load();
    Title = input.title;
    N = static_cast<double>(input.points.size());
    for (std::size_t i = 0; i < input.points.size(); ++i) {
        X(i + 1) = input.points[i].x;
        Y(i + 1) = input.points[i].y;
    }
    completeAirfoilRead();
    PointLines::record(input.lines);
    Loaded = true;
    const RunResult result =
        Run_RespacingWith(optionsOf(request), formatGeneral(request.count));
    if (result.outcome != RunOutcome::Done) {
        const Remedy remedy = result.remedy == RunResult::Remedy::AlongContour ? Remedy::AlongContour
                              : result.remedy == RunResult::Remedy::NormalizedOrAlongContour
                                  ? Remedy::NormalizeOrAlongContour
                                  : Remedy::None;
        return Result<Respacing>::failure(result.message, remedy);
    }
    Respacing respacing;
    respacing.worked.title = input.title;
    respacing.worked.points = pointsOf(X, Y, N);
    if (!request.normalize) {
        respacing.worked.lines = input.lines;
    }
    respacing.respaced.title = NewTitle.get();
    respacing.respaced.points = pointsOf(XI, YI, NI);
    respacing.count = NI;
    return respacing;
}
} // namespace

Result<Respacing> respace(const Airfoil& input, const Request& request) {
    const std::lock_guard guard(stateLock());
    return run(input, request, false);
}

double pointCountFromText(std::string_view text) {
    return pointCountFromText(std::string(text));
}

Status checkPointCount(double count, std::string_view text) {
    if (count >= 2.0) {
        return Status::success();
    }
    return Status::failure("The point-count text \"" + std::string(text) + "\" gives " +
                           (std::trunc(count) == 1.0 ? "a single new point" : "no new points") +
                           "; ask for at least 2 new points.");
}

std::vector<Point> pointsInChordUnits(const std::vector<Point>& points) {
    if (points.empty() || points.front().x != 100.0) {
        return points;
    }
    std::vector<Point> scaled = points;
    for (Point& p : scaled) {
        p = {p.x / 100.0, p.y / 100.0};
    }
    return scaled;
}
