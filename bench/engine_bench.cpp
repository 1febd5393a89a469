// The respacing engine: on a section of 250 input points (the fit's capacity) the fit, the
// evaluation and the whole Calculate run for 51, 200 and 1000 new points, respace() and method
// 2; and the whole airfoil database respaced from memory, on one thread and on all of them.

#include "core/airfoil.h"
#include "core/airfoil_io.h"
#include "respacing/along_contour/contour_spacing.h"
#include "respacing/along_x/module_distralongx.h"
#include "respacing/along_x/module_interp.h"
#include "respacing/along_x/respacing_run.h"
#include "respacing/respace.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A NACA 4412 contour of n points (n odd gives a leading-edge point at x = 0), cosine spaced,
// from the upper trailing edge round the leading edge to the lower trailing edge.
Airfoil section(int n) {
    const double pi = 4.0 * std::atan(1.0);
    const int perSurface = (n - 1) / 2;
    const double m = 0.04;
    const double p = 0.4;
    const double t = 0.12;
    std::vector<Point> points;
    auto add = [&](double x, double side) {
        const double yt = 5.0 * t *
                          (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                           0.1036 * x * x * x * x);
        const double yc = x < p ? m / (p * p) * (2 * p * x - x * x)
                                : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
        points.push_back({x, yc + side * yt});
    };
    for (int k = 0; k <= perSurface; ++k) {
        add(0.5 * (1.0 + std::cos(pi * k / perSurface)), 1.0);
    }
    for (int k = perSurface - 1; k >= 0; --k) {
        add(0.5 * (1.0 + std::cos(pi * k / perSurface)), -1.0);
    }
    if (static_cast<int>(points.size()) < n) { // an even count: one more point just before the
                                               // lower trailing edge
        const Point last = points.back();
        const Point before = points[points.size() - 2];
        points.back() = {0.5 * (before.x + last.x), 0.5 * (before.y + last.y)};
        points.push_back(last);
    }
    return {"NACA 4412", points, {}};
}

Request requestOf(double count, Method method = Method::AlongX, bool normalize = false) {
    Request request;
    request.count = count;
    request.method = method;
    request.normalize = normalize;
    return request;
}

// A run of method 1 opened on the section and respaced once to count new points.
std::unique_ptr<RespacingRun> calculated(int n, double count) {
    auto run = std::make_unique<RespacingRun>();
    const Airfoil airfoil = section(n);
    openAirfoil(run->common, airfoil.title, airfoil.points);
    if (!Run_Respacing(*run, count, {})) {
        return nullptr;
    }
    return run;
}

void BM_Fit(benchmark::State& state) {
    const auto run = calculated(251 - 1, 51); // 250 points
    if (!run) {
        state.SkipWithError("the section does not respace");
        return;
    }
    CommonState& common = run->common;
    for (auto _ : state) {
        run->pCubic.pCubic(common.N, run->distrAlongX.Theta, common.Y, common.Coef);
        benchmark::DoNotOptimize(common.Coef(249, 4));
    }
}
BENCHMARK(BM_Fit);

void BM_Evaluate(benchmark::State& state) {
    const auto run = calculated(250, static_cast<double>(state.range(0)));
    if (!run) {
        state.SkipWithError("the section does not respace");
        return;
    }
    CommonState& c = run->common;
    for (auto _ : state) {
        Module_Interp::Interp(c.Coef, c.N, run->distrAlongX.Theta, c.Y, c.NI,
                              run->distrAlongX.ThetaI, c.YI);
        benchmark::DoNotOptimize(c.YI(2));
    }
}
BENCHMARK(BM_Evaluate)->Arg(51)->Arg(200)->Arg(1000);

// The Calculate run on a state it keeps: its checks, the shift (which moves nothing after the
// first run), the angles, the fit, the new angles and x, and the evaluation.
void BM_Run(benchmark::State& state) {
    const auto run = calculated(250, 51);
    const double count = static_cast<double>(state.range(0));
    for (auto _ : state) {
        if (!run || !Run_Respacing(*run, count, {})) {
            state.SkipWithError("the section does not respace");
            return;
        }
        benchmark::DoNotOptimize(run->common.YI(2));
    }
}
BENCHMARK(BM_Run)->Arg(51)->Arg(200)->Arg(1000);

// respace() once an iteration; a refusal stops the benchmark with its reason.
void respaceEach(benchmark::State& state, const Airfoil& airfoil, const Request& request) {
    for (auto _ : state) {
        const Result<Respacing> respacing = respace(airfoil, request);
        if (!respacing) {
            state.SkipWithError(respacing.reason().c_str());
            return;
        }
        benchmark::DoNotOptimize(respacing->respaced.points.data());
    }
}

// respace(): the run on a state of its own, made and dropped by every call, and the points
// copied in and out.
void BM_Respace(benchmark::State& state) {
    const Airfoil airfoil = section(250);
    const Request request = requestOf(static_cast<double>(state.range(0)));
    respaceEach(state, airfoil, request);
}
BENCHMARK(BM_Respace)->Arg(51)->Arg(200)->Arg(1000);

// Method 1 at 160 input points to 160 new points, in memory: respace() as the tool calls it.
void BM_AlongX160(benchmark::State& state) {
    respaceEach(state, section(160), requestOf(160));
}
BENCHMARK(BM_AlongX160);

// The floor method 1 is measured against: the same angle transforms of the input x (the angle
// of each point as method 1 takes it, the new x from the new angles), and a bare natural cubic
// spline of y over the angle (one tridiagonal solve, one pass over the new angles), from a
// vector of points to a vector of points.
std::vector<Point> bareSplineAlongX(const std::vector<Point>& points, int count) {
    const std::size_t n = points.size();
    const double pi = 4.0 * std::atan(1.0);
    std::size_t ile = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (points[i].x <= points[i - 1].x) {
            ile = i;
        }
    }
    const double shift = points[ile].x;
    std::vector<double> t(n);
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i) {
        t[i] = Module_DistrAlongX::inputAngle(points[i].x - shift, i >= ile, pi);
        y[i] = points[i].y;
    }
    // Second derivatives of the natural spline: zero at both ends, the Thomas algorithm inside.
    std::vector<double> m(n, 0.0);
    std::vector<double> c(n, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = t[i] - t[i - 1];
        const double h1 = t[i + 1] - t[i];
        const double diagonal = 2.0 * (h0 + h1) - h0 * c[i - 1];
        c[i] = h1 / diagonal;
        m[i] = (6.0 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0) - h0 * m[i - 1]) / diagonal;
    }
    for (std::size_t i = n - 2; i >= 1; --i) {
        m[i] -= c[i] * m[i + 1];
    }
    std::vector<Point> created(static_cast<std::size_t>(count));
    const double step = 2.0 * pi / (count - 1);
    std::size_t j = 0;
    for (int k = 0; k < count; ++k) {
        const double a = std::clamp(k * step, t.front(), t.back());
        while (j + 2 < n && a > t[j + 1]) {
            ++j;
        }
        const double h = t[j + 1] - t[j];
        const double u = (t[j + 1] - a) / h;
        const double v = (a - t[j]) / h;
        const double value = u * y[j] + v * y[j + 1] +
                             ((u * u * u - u) * m[j] + (v * v * v - v) * m[j + 1]) * h * h / 6.0;
        created[static_cast<std::size_t>(k)] = {(std::cos(k * step) + 1.0) * 0.5, value};
    }
    return created;
}

void BM_BareSplineAlongX160(benchmark::State& state) {
    const std::vector<Point> points = section(160).points;
    for (auto _ : state) {
        const std::vector<Point> created = bareSplineAlongX(points, 160);
        benchmark::DoNotOptimize(created.data());
    }
}
BENCHMARK(BM_BareSplineAlongX160);

// How the cost of method 1 grows with the input (range 0) and the output (range 1).
void BM_AlongXGrowth(benchmark::State& state) {
    respaceEach(state, section(static_cast<int>(state.range(0))),
                requestOf(static_cast<double>(state.range(1))));
}
BENCHMARK(BM_AlongXGrowth)->ArgsProduct({{41, 81, 161, 249}, {51, 160, 500, 1000}});

// What tavelo-respace does for one file, without the process and the disk: read the bytes of
// a 200-point file, respace to 160 points and format the output.
void BM_OpenCalculateSave(benchmark::State& state) {
    const Result<std::string> input = formatArf(section(200));
    if (!input) {
        state.SkipWithError("cannot format the section");
        return;
    }
    for (auto _ : state) {
        const Result<Airfoil> read = readAirfoil(*input, "naca4412.arf");
        const Result<Respacing> respacing =
            read ? respace(*read, requestOf(160)) : Result<Respacing>::failure(read.reason());
        const Result<std::string> output = respacing
                                               ? formatArf(respacing->respaced, respacing->count)
                                               : Result<std::string>::failure(respacing.reason());
        if (!output) {
            state.SkipWithError(output.reason().c_str());
            return;
        }
        benchmark::DoNotOptimize(output->data());
    }
}
BENCHMARK(BM_OpenCalculateSave);

// The writers of the two coordinate files on 160 new points (respaced along x from the 200-point
// section), without the disk: .arf, and Selig, which reads its own bytes back.
void BM_FormatFile(benchmark::State& state, bool selig) {
    const Result<Respacing> respacing = respace(section(200), requestOf(160));
    if (!respacing) {
        state.SkipWithError(respacing.reason().c_str());
        return;
    }
    for (auto _ : state) {
        const Result<std::string> output = selig ? formatSelig(respacing->respaced)
                                                 : formatArf(respacing->respaced, respacing->count);
        if (!output) {
            state.SkipWithError(output.reason().c_str());
            return;
        }
        benchmark::DoNotOptimize(output->data());
    }
}
BENCHMARK_CAPTURE(BM_FormatFile, arf, false);
BENCHMARK_CAPTURE(BM_FormatFile, selig, true);

// Method 2, cosine spacing along the contour, on the same 250-point section: the curve with its
// leading edge and checks alone, then the curve and the spacing to 51, 200 and 1000 new points.
void BM_ContourCurve(benchmark::State& state) {
    const std::vector<Point> points = section(250).points;
    for (auto _ : state) {
        const Result<geometry::Contour> contour = geometry::makeContour(points);
        if (!contour) {
            state.SkipWithError(contour.reason().c_str());
            return;
        }
        benchmark::DoNotOptimize(contour->leadingEdge.t);
    }
}
BENCHMARK(BM_ContourCurve);

void BM_ContourSpacing(benchmark::State& state) {
    const std::vector<Point> points = section(250).points;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const Result<geometry::Contour> contour = geometry::makeContour(points);
        const Result<contour_spacing::Spacing> spacing =
            contour ? contour_spacing::spaceAlongContour(*contour, count)
                    : Result<contour_spacing::Spacing>::failure(contour.reason());
        if (!spacing) {
            state.SkipWithError(spacing.reason().c_str());
            return;
        }
        benchmark::DoNotOptimize(spacing->points.data());
    }
}
BENCHMARK(BM_ContourSpacing)->Arg(51)->Arg(200)->Arg(1000);

// respace() with method 2 and the normalization, to 1000 points.
void BM_RespaceContourNormalized(benchmark::State& state) {
    const Airfoil airfoil = section(250);
    const Request request = requestOf(1000, Method::AlongContour, true);
    respaceEach(state, airfoil, request);
}
BENCHMARK(BM_RespaceContourNormalized);

// The whole database (../shared/airfoils/uiuc), read once into memory.
const std::vector<Airfoil>& database() {
    static const std::vector<Airfoil> airfoils = [] {
        std::vector<Airfoil> read;
        const std::filesystem::path folder = std::filesystem::path(TAVELO_AIRFOILS_DIR) / "uiuc";
        if (std::filesystem::is_directory(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (Result<Airfoil> airfoil = readAirfoilFile(entry.path().string())) {
                    read.push_back(std::move(*airfoil));
                }
            }
        }
        return read;
    }();
    return airfoils;
}

// Every airfoil of the database respaced to 160 points by state.range(0) threads that take the
// airfoils in turn from one counter: one iteration is the whole database.
void BM_Database(benchmark::State& state, Method method) {
    const std::vector<Airfoil>& airfoils = database();
    if (airfoils.empty()) {
        state.SkipWithError("no airfoil database at " TAVELO_AIRFOILS_DIR "/uiuc");
        return;
    }
    const Request request = requestOf(160, method);
    const auto threads = static_cast<int>(state.range(0));
    std::atomic<std::size_t> respaced{0};
    for (auto _ : state) {
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            std::size_t done = 0;
            for (std::size_t i = next++; i < airfoils.size(); i = next++) {
                const Result<Respacing> respacing = respace(airfoils[i], request);
                done += respacing.ok() ? 1 : 0;
                benchmark::DoNotOptimize(respacing);
            }
            respaced += done;
        };
        std::vector<std::jthread> helpers;
        for (int t = 1; t < threads; ++t) {
            helpers.emplace_back(work);
        }
        work();
    }
    state.counters["respaced"] = benchmark::Counter(static_cast<double>(respaced.load()),
                                                    benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(airfoils.size()));
}

// One thread, then all of the machine's (TAVELO_BENCH_THREADS, when set, on a machine shared
// with other work).
void databaseThreads(benchmark::internal::Benchmark* b) {
    b->ArgName("threads")->Arg(1);
    const char* asked = std::getenv("TAVELO_BENCH_THREADS");
    const int all =
        asked != nullptr ? std::atoi(asked) : static_cast<int>(std::thread::hardware_concurrency());
    if (all > 1) {
        b->Arg(all);
    }
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_Database, along_x, Method::AlongX)->Apply(databaseThreads);
BENCHMARK_CAPTURE(BM_Database, along_contour, Method::AlongContour)->Apply(databaseThreads);

} // namespace
