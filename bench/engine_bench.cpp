// The respacing engine on a section of 250 input points (the fit's capacity): the fit, the
// evaluation and the whole Calculate run for 51, 200 and 1000 new points.

#include "core/airfoil_file.h"
#include "core/module_common.h"
#include "respacing/along_contour/contour_spacing.h"
#include "respacing/along_x/module_distralongx.h"
#include "respacing/along_x/module_interp.h"
#include "respacing/along_x/module_pcubic.h"
#include "respacing/respace_options.h"
#include "respacing/along_x/respacing_run.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A NACA 4412 contour of n points (n odd gives a leading-edge point at x = 0), cosine spaced,
// from the upper trailing edge round the leading edge to the lower trailing edge.
void openSection(int n) {
    using namespace Module_Common;
    resetToProgramStart();
    Form_Load();
    const int perSurface = (n - 1) / 2;
    const double m = 0.04;
    const double p = 0.4;
    const double t = 0.12;
    auto point = [&](double x, double side, int i) {
        const double yt = 5.0 * t *
                          (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                           0.1036 * x * x * x * x);
        const double yc = x < p ? m / (p * p) * (2 * p * x - x * x)
                                : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
        X(i) = x;
        Y(i) = yc + side * yt;
    };
    int i = 0;
    for (int k = 0; k <= perSurface; ++k) {
        point(0.5 * (1.0 + std::cos(Pi * k / perSurface)), 1.0, ++i);
    }
    for (int k = perSurface - 1; k >= 0; --k) {
        point(0.5 * (1.0 + std::cos(Pi * k / perSurface)), -1.0, ++i);
    }
    if (i < n) { // an even count: one more point just before the lower trailing edge
        X(i + 1) = X(i);
        Y(i + 1) = Y(i);
        X(i) = 0.5 * (X(i - 1) + X(i + 1));
        Y(i) = 0.5 * (Y(i - 1) + Y(i + 1));
        ++i;
    }
    Title = "NACA 4412";
    N = i;
    completeAirfoilRead();
    Olcek = 1.0;
    Loaded = true;
}

void BM_Fit(benchmark::State& state) {
    openSection(251 - 1); // 250 points
    if (Run_Respacing("51").outcome != RunOutcome::Done) {
        state.SkipWithError("the section does not respace");
        return;
    }
    for (auto _ : state) {
        Module_pCubic::pCubic(Module_Common::N, Module_DistrAlongX::Theta, Module_Common::Y);
        benchmark::DoNotOptimize(Module_Common::Coef(249, 4));
    }
}
BENCHMARK(BM_Fit);

void BM_Evaluate(benchmark::State& state) {
    openSection(250);
    const std::string text = std::to_string(state.range(0));
    if (Run_Respacing(text).outcome != RunOutcome::Done) {
        state.SkipWithError("the section does not respace");
        return;
    }
    using namespace Module_Common;
    for (auto _ : state) {
        Module_Interp::Interp(N, Module_DistrAlongX::Theta, Y, NI, Module_DistrAlongX::ThetaI, YI);
        benchmark::DoNotOptimize(YI(2));
    }
}
BENCHMARK(BM_Evaluate)->Arg(51)->Arg(200)->Arg(1000);

// The Calculate run: its checks, the shift (which moves nothing after the first run), the
// angles, the fit, the new angles and x, and the evaluation.
void BM_Run(benchmark::State& state) {
    openSection(250);
    const std::string text = std::to_string(state.range(0));
    for (auto _ : state) {
        const RunResult result = Run_Respacing(text);
        if (result.outcome != RunOutcome::Done) {
            state.SkipWithError(result.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(Module_Common::YI(2));
    }
}
BENCHMARK(BM_Run)->Arg(51)->Arg(200)->Arg(1000);

// What tavelo-respace does for one file, without the process and the disk: read the bytes of
// a 200-point file, respace to 160 points and format the output.
void BM_OpenCalculateSave(benchmark::State& state) {
    openSection(200);
    Module_Common::NewTitle = "NACA 4412";
    std::string input;
    if (!formatAirfoil(input).ok()) {
        state.SkipWithError("cannot format the section");
        return;
    }
    std::string output;
    for (auto _ : state) {
        Module_Common::resetToProgramStart();
        Module_Common::Form_Load();
        std::istringstream in(input);
        const bool read = Read_Airfoil(in).ok();
        Module_Common::Olcek = 1.0;
        Module_Common::Loaded = true;
        if (!read || Run_Respacing("160").outcome != RunOutcome::Done ||
            !formatAirfoil(output).ok()) {
            state.SkipWithError("the section does not respace");
            return;
        }
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_OpenCalculateSave);

// Method 2, cosine spacing along the contour, on the same 250-point section: the curve with its
// leading edge and checks alone, then the curve and the spacing to 51, 200 and 1000 new points.
std::vector<geometry::Point> sectionPoints() {
    openSection(250);
    std::vector<geometry::Point> points;
    for (int i = 1; i <= Module_Common::N; ++i) {
        points.push_back({Module_Common::X(i), Module_Common::Y(i)});
    }
    return points;
}

void BM_ContourCurve(benchmark::State& state) {
    const std::vector<geometry::Point> points = sectionPoints();
    for (auto _ : state) {
        const auto contour = geometry::makeContour(points);
        if (!contour) {
            state.SkipWithError(contour.reason().c_str());
            return;
        }
        benchmark::DoNotOptimize(contour->leadingEdge.t);
    }
}
BENCHMARK(BM_ContourCurve);

void BM_ContourSpacing(benchmark::State& state) {
    const std::vector<geometry::Point> points = sectionPoints();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto contour = geometry::makeContour(points);
        if (!contour) {
            state.SkipWithError(contour.reason().c_str());
            return;
        }
        const auto spacing = contour_spacing::spaceAlongContour(*contour, count);
        if (!spacing) {
            state.SkipWithError(spacing.reason().c_str());
            return;
        }
        benchmark::DoNotOptimize(spacing->points.data());
    }
}
BENCHMARK(BM_ContourSpacing)->Arg(51)->Arg(200)->Arg(1000);

// The Calculate run with method 2 and the normalization, on the shared state, to 1000 points.
void BM_RunContourNormalized(benchmark::State& state) {
    openSection(250);
    const RespaceOptions options{RespacingMethod::AlongContour, true};
    for (auto _ : state) {
        const RunResult result = Run_RespacingWith(options, "1000");
        if (result.outcome != RunOutcome::Done) {
            state.SkipWithError(result.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(Module_Common::YI(2));
    }
}
BENCHMARK(BM_RunContourNormalized);

} // namespace
