// Writes the Kármán–Trefftz sections of tests/geometry/karman_trefftz.h as Selig files, for the
// exact-lift measures of bench/exact_lift.sh, and prints each file's exact lift at 4 degrees.
//
//   exact_sections DIR                 the files as real files list their points: NAME-u61.dat
//                                      (61 points uniform in the circle's angle), NAME-c35.dat
//                                      (35 a surface, cosine in x), NAME-u200.dat (200 uniform)
//   exact_sections --exact N... DIR    points on the exact section, N of them cosine spaced in arc
//                                      length on each surface (the odd one more on the upper):
//                                      NAME-eN.dat, the limit a respacing can reach
//   --decimals D                       coordinates written with D decimals (1 to 17; default
//                                      10), as real files round them: 4 or 5 in most, where the
//                                      rounded surfaces of a thin trailing edge meet
//
// Prints one line a file: its name and the exact CL at 4 degrees.

#include "tests/geometry/karman_trefftz.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using karman_trefftz::kPi;

bool write(const std::string& path, const std::string& title, const std::vector<Point>& points,
           int decimals) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    std::fprintf(file, "%s\n", title.c_str());
    for (const Point& p : points) {
        std::fprintf(file, "%.*f %.*f\n", decimals, p.x, decimals, p.y);
    }
    return std::fclose(file) == 0;
}

// The circle's angle at which the arc length from the trailing edge is s, from a table of the
// arc length at evenly spaced angles, by linear interpolation in a table fine enough (2e5 steps)
// that the error is below 1e-10 chord.
class ArcTable {
public:
    explicit ArcTable(const karman_trefftz::Section& section) {
        constexpr int kSteps = 200000;
        theta_.resize(kSteps + 1);
        s_.resize(kSteps + 1);
        Point last = section.at(0.0);
        for (int k = 0; k <= kSteps; ++k) {
            theta_[k] = 2.0 * kPi * k / kSteps;
            const Point p = section.at(theta_[k]);
            s_[k] = k == 0 ? 0.0 : s_[k - 1] + std::hypot(p.x - last.x, p.y - last.y);
            last = p;
        }
    }
    [[nodiscard]] double at(double theta) const {
        const std::size_t k = static_cast<std::size_t>(theta / (2.0 * kPi) * (theta_.size() - 1));
        const std::size_t i = std::min(k, theta_.size() - 2);
        const double u = (theta - theta_[i]) / (theta_[i + 1] - theta_[i]);
        return s_[i] + u * (s_[i + 1] - s_[i]);
    }
    [[nodiscard]] double angle(double s) const {
        const auto above = std::upper_bound(s_.begin(), s_.end(), s);
        const std::size_t i = std::min<std::size_t>(
            std::max<std::ptrdiff_t>(above - s_.begin(), 1) - 1, s_.size() - 2);
        const double u = (s - s_[i]) / (s_[i + 1] - s_[i]);
        return theta_[i] + u * (theta_[i + 1] - theta_[i]);
    }

private:
    std::vector<double> theta_;
    std::vector<double> s_;
};

std::vector<Point> exactCosine(const karman_trefftz::Section& section, int count) {
    const ArcTable table(section);
    const double lead = table.at(section.leadingEdgeAngle());
    const double total = table.at(2.0 * kPi);
    const int intervals = count - 1;
    const int upper = (intervals + 1) / 2;
    const int lower = intervals - upper;
    std::vector<Point> points;
    for (int k = 0; k < upper; ++k) {
        const double s = lead * 0.5 * (1.0 - std::cos(kPi * k / upper));
        points.push_back(k == 0 ? Point{1.0, 0.0} : section.at(table.angle(s)));
    }
    points.push_back({0.0, 0.0});
    for (int k = 1; k <= lower; ++k) {
        const double s = lead + (total - lead) * 0.5 * (1.0 - std::cos(kPi * k / lower));
        points.push_back(k == lower ? Point{1.0, 0.0} : section.at(table.angle(s)));
    }
    return points;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> exact;
    std::string dir;
    int decimals = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--decimals" && i + 1 < argc) {
            decimals = std::atoi(argv[++i]);
            if (decimals < 1 || decimals > 17) {
                std::fprintf(stderr, "exact_sections: --decimals takes 1 to 17\n");
                return 2;
            }
        } else if (arg == "--exact") {
            while (i + 1 < argc && std::atoi(argv[i + 1]) > 2) {
                exact.push_back(std::atoi(argv[++i]));
            }
        } else {
            dir = arg;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: exact_sections [--decimals D] [--exact N...] DIR\n");
        return 2;
    }
    using namespace karman_trefftz;
    for (const Shape& shape : shapes()) {
        const Section section(shape);
        const double cl = section.liftCoefficient(4.0);
        const auto emit = [&](const std::string& tag, const std::vector<Point>& points) {
            const std::string name = std::string(shape.name) + "-" + tag + ".dat";
            if (!write(dir + "/" + name, std::string("KT ") + shape.name + " " + tag, points,
                       decimals)) {
                std::exit(1);
            }
            std::printf("%s %.10f\n", name.c_str(), cl);
        };
        if (exact.empty()) {
            for (const Density d :
                 {Density::UniformAngle61, Density::CosineX35, Density::Uniform200}) {
                emit(densityName(d), contour(section, d));
            }
        } else {
            for (const int count : exact) {
                emit("e" + std::to_string(count), exactCosine(section, count));
            }
        }
    }
    return 0;
}
