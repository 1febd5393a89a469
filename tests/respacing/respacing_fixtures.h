#pragma once

// Shared helpers of the respacing tests: contours built in code, a run of method 1 that a test
// owns and opens as the window's Open does, and a bit-for-bit snapshot of everything a run may
// write.

#include "core/airfoil.h"
#include "core/airfoil_io.h"
#include "respacing/along_contour/contour_spacing.h"
#include "respacing/along_x/module_common.h"
#include "respacing/along_x/respacing_run.h"
#include "respacing/respace.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fixtures {

using Point = ::Point;

// The new points of the spacing along the contour, for a test that needs them to exist: a
// refusal fails the test at once.
inline contour_spacing::Spacing spaced(const geometry::Contour& contour, int count) {
    Result<contour_spacing::Spacing> spacing = contour_spacing::spaceAlongContour(contour, count);
    if (!spacing) {
        ADD_FAILURE() << spacing.reason();
        std::abort();
    }
    return std::move(*spacing);
}

// A closed symmetric section with thickness t and y lifted by yShift, listed from the upper
// trailing edge (x = 1) to the leading edge (x = 0) and back along the lower surface:
// perSurface + 1 points on each surface, the leading-edge point shared.
inline std::vector<Point> section(int perSurface, double t = 0.12, double yShift = 0.0125) {
    const double pi = 4.0 * std::atan(1.0);
    auto half = [t](double x) {
        return 5.0 * t *
               (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                0.1036 * x * x * x * x);
    };
    std::vector<Point> points;
    for (int k = 0; k <= perSurface; ++k) {
        const double x = 0.5 * (1.0 + std::cos(pi * k / perSurface));
        points.push_back({x, yShift + half(x)});
    }
    for (int k = perSurface - 1; k >= 0; --k) {
        const double x = 0.5 * (1.0 + std::cos(pi * k / perSurface));
        points.push_back({x, yShift - half(x)});
    }
    return points;
}

inline std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// A run of method 1 of the test's own: the state of Module_Common and the tables of the units,
// reached by the names of their values, and the file lines of the points opened.
class OwnedRun {
public:
    std::unique_ptr<RespacingRun> run = std::make_unique<RespacingRun>();
    std::vector<long> lines;

    CommonState& state = run->common;
    Scalar<double>& Pi = state.Pi;
    Scalar<bool>& Loaded = state.Loaded;
    Scalar<double>& Olcek = state.Olcek;
    Scalar<double>& X0 = state.X0;
    Scalar<double>& Y0 = state.Y0;
    Scalar<double>& N = state.N;
    Scalar<double>& ILE = state.ILE;
    Scalar<double>& NI = state.NI;
    Scalar<std::string>& Title = state.Title;
    Scalar<std::string>& NewTitle = state.NewTitle;
    PointTable& X = state.X;
    PointTable& Y = state.Y;
    PointTable& XI = state.XI;
    PointTable& YI = state.YI;
    Module_pCubic::Coefficients& Coef = state.Coef;
    PointTable& Theta = run->distrAlongX.Theta;
    PointTable& ThetaI = run->distrAlongX.ThetaI;
    Module_pCubic::Matrix& A = run->pCubic.A;
    Module_pCubic::Solution& B = run->pCubic.B;

    // Program start, then the main window's load step.
    void programStart() {
        // A new run in the same place, which the references above go on naming.
        std::destroy_at(run.get());
        std::construct_at(run.get());
        state.Form_Load();
        lines.clear();
    }

    // What Open does after a successful read, from the points of a contour held in code.
    void open(const std::vector<Point>& points, const std::string& title = "Test section") {
        openAirfoil(state, title, points);
        lines.clear();
    }

    // What Open does with an airfoil read from the bytes of a coordinate file or from a file.
    void openRead(const Airfoil& airfoil) {
        openAirfoil(state, airfoil.title, airfoil.points);
        lines = airfoil.lines;
    }
    void openBytes(const std::string& bytes, const std::string& name = "test.dat") {
        const Result<Airfoil> airfoil = readAirfoil(bytes, name);
        ASSERT_TRUE(airfoil.ok()) << airfoil.reason();
        openRead(*airfoil);
    }
    void openFile(const std::string& path) {
        const Result<Airfoil> airfoil = readAirfoilFile(path);
        ASSERT_TRUE(airfoil.ok()) << path << ": " << airfoil.reason();
        openRead(*airfoil);
    }

    // The Calculate run with the text of the point-count box.
    Status calculate(std::string_view text) {
        return Run_Respacing(*run, pointCountFromText(text), lines);
    }
};

// Every value a respacing run can write, bit for bit: the state and the storage of the
// respacing units.
struct Snapshot {
    std::vector<std::optional<std::uint64_t>> scalars;
    std::optional<bool> loaded;
    std::optional<std::string> title;
    std::optional<std::string> newTitle;
    std::vector<std::uint64_t> cells;

    static Snapshot take(const OwnedRun& r) {
        Snapshot s;
        for (const Scalar<double>* v : {&r.Pi, &r.Olcek, &r.X0, &r.Y0, &r.N, &r.ILE, &r.NI}) {
            s.scalars.push_back(v->isSet() ? std::optional(bits(v->get())) : std::nullopt);
        }
        s.loaded = r.Loaded.isSet() ? std::optional(r.Loaded.get()) : std::nullopt;
        s.title = r.Title.isSet() ? std::optional(r.Title.get()) : std::nullopt;
        s.newTitle = r.NewTitle.isSet() ? std::optional(r.NewTitle.get()) : std::nullopt;
        for (const PointTable* t : {&r.X, &r.Y, &r.XI, &r.YI, &r.Theta, &r.ThetaI}) {
            for (int i = 0; i <= 1000; ++i) {
                s.cells.push_back(bits((*t)(i)));
            }
        }
        for (int i = 0; i <= 1000; ++i) {
            for (int k = 0; k <= 4; ++k) {
                s.cells.push_back(bits(r.Coef(i, k)));
            }
        }
        for (int i = 0; i <= 4; ++i) {
            s.cells.push_back(bits(r.B(i)));
            for (int j = 0; j <= 5; ++j) {
                s.cells.push_back(bits(r.A(i, j)));
            }
        }
        return s;
    }

    bool operator==(const Snapshot&) const = default;
};

// A test that owns a run of method 1, started as the program starts.
class RunTest : public ::testing::Test, public OwnedRun {
protected:
    RunTest() { programStart(); }
    Snapshot snapshot() const { return Snapshot::take(*this); }
};

} // namespace fixtures
