#pragma once

// Shared helpers of the respacing tests: contours built in code, the Open step, and a
// bit-for-bit snapshot of everything a run may write.

#include "core/airfoil_file.h"
#include "core/module_common.h"
#include "respacing/along_x/module_distralongx.h"
#include "respacing/along_x/module_pcubic.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

struct Point {
    double x;
    double y;
};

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

// What Open does after a successful read, from the points of a contour held in code.
inline void open(const std::vector<Point>& points, const std::string& title = "Test section") {
    using namespace Module_Common;
    Title = title;
    N = static_cast<double>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        X(i + 1) = points[i].x;
        Y(i + 1) = points[i].y;
    }
    completeAirfoilRead();
    Olcek = 1.0;
    Loaded = true;
}

// What Open does with the bytes of a coordinate file.
inline void openBytes(const std::string& bytes) {
    std::istringstream in(bytes);
    const Status status = Read_Airfoil(in);
    ASSERT_TRUE(status.ok()) << status.reason();
    Module_Common::Olcek = 1.0;
    Module_Common::Loaded = true;
}

inline void openFile(const std::string& path) {
    const Status status = Read_Airfoil(path);
    ASSERT_TRUE(status.ok()) << path << ": " << status.reason();
    Module_Common::Olcek = 1.0;
    Module_Common::Loaded = true;
}

// Program start, then the main window's load step.
inline void programStart() {
    Module_Common::resetToProgramStart();
    Module_Common::Form_Load();
    Module_DistrAlongX::Theta.clear();
    Module_DistrAlongX::ThetaI.clear();
    Module_pCubic::A.clear();
    Module_pCubic::B.clear();
}

inline std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Every value a respacing run can write, bit for bit: the shared state and the storage of the
// respacing units.
struct Snapshot {
    std::vector<std::optional<std::uint64_t>> scalars;
    std::optional<bool> loaded;
    std::optional<std::string> title;
    std::optional<std::string> newTitle;
    std::vector<std::uint64_t> cells;

    static Snapshot take() {
        using namespace Module_Common;
        Snapshot s;
        for (const Scalar<double>* v : {&Pi, &Olcek, &X0, &Y0, &N, &ILE, &NI}) {
            s.scalars.push_back(v->isSet() ? std::optional(bits(v->get())) : std::nullopt);
        }
        s.loaded = Loaded.isSet() ? std::optional(Loaded.get()) : std::nullopt;
        s.title = Title.isSet() ? std::optional(Title.get()) : std::nullopt;
        s.newTitle = NewTitle.isSet() ? std::optional(NewTitle.get()) : std::nullopt;
        for (const PointTable* t :
             {&X, &Y, &XI, &YI, &Module_DistrAlongX::Theta, &Module_DistrAlongX::ThetaI}) {
            for (int i = 0; i <= 1000; ++i) {
                s.cells.push_back(bits((*t)(i)));
            }
        }
        for (int i = 0; i <= 1000; ++i) {
            for (int k = 0; k <= 4; ++k) {
                s.cells.push_back(bits(Coef(i, k)));
            }
        }
        for (int i = 0; i <= 4; ++i) {
            s.cells.push_back(bits(Module_pCubic::B(i)));
            for (int j = 0; j <= 5; ++j) {
                s.cells.push_back(bits(Module_pCubic::A(i, j)));
            }
        }
        return s;
    }

    bool operator==(const Snapshot&) const = default;
};

} // namespace fixtures
