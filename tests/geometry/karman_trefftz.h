#pragma once

// Kármán–Trefftz sections: airfoils whose potential-flow lift is known exactly from the conformal
// map that makes them out of a circle, for the tests and the benchmarks.
//
// The circle in the zeta plane has its centre at b (-e + i d) and passes through zeta = b (b = 1
// here); its radius is R = b sqrt((1 + e)^2 + d^2), and the point b lies at the angle -beta from
// the centre, beta = atan2(d, 1 + e). The map
//     z = n b (1 + w) / (1 - w),   w = ((zeta - b) / (zeta + b))^n,   n = 2 - tau / pi,
// takes it to a section with a trailing edge at z = n b of included angle tau (tau = 0, n = 2:
// the Joukowski section, cusped), and z ~ zeta far away, so the free stream is the same in both
// planes. The Kutta condition at zeta = b sets the circulation 4 pi U R sin(a + beta) for a free
// stream at the angle a, and the lift coefficient on the chord c is 8 pi R sin(a + beta) / c.
//
// The section is given in the chord's frame, as a file lists it: the leading edge (the point
// farthest from the trailing edge) at (0, 0), the trailing edge at (1, 0), the points from the
// trailing edge over the upper surface to the leading edge and back over the lower one. The
// angle of attack is taken in that frame: a = gamma + alpha, gamma the chord's angle in the z
// plane.

#include "core/airfoil.h"
#include "tests/geometry/minimum_search.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

namespace karman_trefftz {

inline constexpr double kPi = 3.14159265358979323846;

struct Shape {
    const char* name;
    double thickness;         // e: the centre's offset along -x, a share of b
    double camber;            // d: the centre's offset along +y, a share of b
    double trailingEdgeAngle; // tau, degrees
};

class Section {
public:
    explicit Section(const Shape& shape)
        : shape_(shape), n_(2.0 - shape.trailingEdgeAngle / 180.0),
          centre_(-shape.thickness, shape.camber) {
        radius_ = std::hypot(1.0 + shape.thickness, shape.camber);
        beta_ = std::atan2(shape.camber, 1.0 + shape.thickness);
        trailingEdge_ = {n_, 0.0};
        // The leading edge: the circle's angle of the point farthest from the trailing edge, from
        // a dense sample refined by golden-section search.
        const auto far = [&](double theta) { return -std::abs(mapped(theta) - trailingEdge_); };
        leadingEdgeAngle_ = minimum(far, 0.0, 2.0 * kPi);
        leadingEdge_ = mapped(leadingEdgeAngle_);
        const std::complex<double> chord = trailingEdge_ - leadingEdge_;
        chord_ = std::abs(chord);
        axis_ = chord / chord_;
        chordAngle_ = std::arg(chord);
    }

    [[nodiscard]] const Shape& shape() const { return shape_; }

    // The point of the section at the circle's angle theta from the trailing edge (0 and 2 pi:
    // the trailing edge; increasing over the upper surface first), in the chord's frame.
    [[nodiscard]] Point at(double theta) const {
        const std::complex<double> z = (mapped(theta) - leadingEdge_) * std::conj(axis_) / chord_;
        return {z.real(), z.imag()};
    }

    // The circle's angle of the leading edge.
    [[nodiscard]] double leadingEdgeAngle() const { return leadingEdgeAngle_; }

    // The exact lift coefficient at alpha degrees in the chord's frame.
    [[nodiscard]] double liftCoefficient(double alphaDegrees) const {
        const double a = chordAngle_ + alphaDegrees * kPi / 180.0;
        return 8.0 * kPi * radius_ * std::sin(a + beta_) / chord_;
    }

    // count points (the first and last both the trailing edge) uniform in the circle's angle.
    [[nodiscard]] std::vector<Point> uniformInAngle(int count) const {
        std::vector<Point> points;
        for (int k = 0; k < count; ++k) {
            points.push_back(k == 0 || k + 1 == count ? Point{1.0, 0.0}
                                                      : at(2.0 * kPi * k / (count - 1)));
        }
        return points;
    }

    // perSide points a surface, cosine spaced in x from the trailing edge to the leading edge,
    // the leading edge once: 2 perSide - 1 points.
    [[nodiscard]] std::vector<Point> cosineInX(int perSide) const {
        std::vector<Point> points;
        const int n = perSide - 1;
        for (int k = -n; k <= n; ++k) {
            const double x = 0.5 * (1.0 - std::cos(kPi * std::abs(k) / n));
            if (k == -n || k == n) {
                points.push_back({1.0, 0.0});
            } else if (k == 0) {
                points.push_back({0.0, 0.0});
            } else {
                points.push_back(at(angleAtX(x, k < 0)));
            }
        }
        return points;
    }

    // The distance of p from the section: the smallest over the circle's angle, searched on each
    // surface apart, since at a thin trailing edge the other surface may lie nearer to p than the
    // sample points of its own.
    [[nodiscard]] double distanceFrom(Point p) const {
        const auto d = [&](double theta) {
            const Point q = at(theta);
            return std::hypot(q.x - p.x, q.y - p.y);
        };
        return std::min(d(minimum(d, 0.0, leadingEdgeAngle_)),
                        d(minimum(d, leadingEdgeAngle_, 2.0 * kPi)));
    }

    // The arc length of the section from the trailing edge over the upper surface to the angle
    // theta, in chord units, by the trapezoidal rule on the circle's angle (steps of 2 pi / 2e5).
    [[nodiscard]] double arcLength(double theta) const {
        constexpr int kSteps = 200000;
        const int steps = std::max(1, static_cast<int>(kSteps * theta / (2.0 * kPi)));
        double length = 0.0;
        Point last = at(0.0);
        for (int k = 1; k <= steps; ++k) {
            const Point p = at(theta * k / steps);
            length += std::hypot(p.x - last.x, p.y - last.y);
            last = p;
        }
        return length;
    }

private:
    // The point in the z plane.
    [[nodiscard]] std::complex<double> mapped(double theta) const {
        if (theta <= 0.0 || theta >= 2.0 * kPi) {
            return trailingEdge_;
        }
        // zeta - 1 = 2 i R sin(theta / 2) exp(i (theta / 2 - beta)), its argument continuous on
        // the circle; zeta + 1 winds once round, its argument the angle on the circle plus the
        // principal argument of a number of positive real part.
        const double thetaCircle = theta - beta_;
        const double argA = 0.5 * theta - beta_ + 0.5 * kPi;
        const double logA = std::log(2.0 * radius_ * std::sin(0.5 * theta));
        const std::complex<double> offset = centre_ + 1.0;
        const std::complex<double> inner =
            radius_ + offset * std::exp(std::complex<double>(0.0, -thetaCircle));
        const double argB = thetaCircle + std::arg(inner);
        const double logB = std::log(std::abs(inner));
        const std::complex<double> w =
            std::exp(n_ * std::complex<double>(logA - logB, argA - argB));
        return n_ * (1.0 + w) / (1.0 - w);
    }

    // The circle's angle at which the surface (upper or lower) has x in the chord's frame.
    [[nodiscard]] double angleAtX(double x, bool upper) const {
        double lo = upper ? 0.0 : leadingEdgeAngle_;
        double hi = upper ? leadingEdgeAngle_ : 2.0 * kPi;
        // x falls from 1 to 0 over the upper surface and rises back over the lower.
        for (int i = 0; i < 200 && hi - lo > 1e-16; ++i) {
            const double mid = 0.5 * (lo + hi);
            if ((at(mid).x > x) == upper) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        return 0.5 * (lo + hi);
    }

    // The angle in [lo, hi] where f is smallest.
    template <typename F> static double minimum(F f, double lo, double hi) {
        return exact_search::minimum(f, lo, hi, 4000);
    }

    Shape shape_;
    double n_;
    std::complex<double> centre_;
    double radius_ = 0.0;
    double beta_ = 0.0;
    std::complex<double> trailingEdge_;
    double leadingEdgeAngle_ = 0.0;
    std::complex<double> leadingEdge_;
    double chord_ = 1.0;
    std::complex<double> axis_;
    double chordAngle_ = 0.0;
};

// The sections measured: thicknesses from about 6 % to 18 % of the chord, cambers from none to
// about 4 %, trailing-edge angles from cusped (Joukowski) to 20 degrees.
inline const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {"j05", 0.05, 0.00, 0.0},        {"j10", 0.10, 0.00, 0.0},
        {"j10c4", 0.10, 0.08, 0.0},      {"j15c2", 0.15, 0.04, 0.0},
        {"j03c2", 0.03, 0.04, 0.0},      {"kt05t5", 0.05, 0.00, 5.0},
        {"kt08c2t8", 0.08, 0.04, 8.0},   {"kt10t10", 0.10, 0.00, 10.0},
        {"kt12c4t12", 0.12, 0.08, 12.0}, {"kt15c2t20", 0.15, 0.04, 20.0},
    };
    return all;
}

// The input densities, as real files list their points.
enum class Density { UniformAngle61, CosineX35, Uniform200 };

inline const char* densityName(Density density) {
    switch (density) {
    case Density::UniformAngle61:
        return "u61";
    case Density::CosineX35:
        return "c35";
    case Density::Uniform200:
        return "u200";
    }
    return "";
}

inline std::vector<Point> contour(const Section& section, Density density) {
    switch (density) {
    case Density::UniformAngle61:
        return section.uniformInAngle(61);
    case Density::CosineX35:
        return section.cosineInX(35);
    case Density::Uniform200:
        return section.uniformInAngle(200);
    }
    return {};
}

} // namespace karman_trefftz
