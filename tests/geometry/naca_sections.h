#pragma once

// Exact NACA four-digit sections for the tests: the contour as points, and the distance of a
// point from the exact contour.

#include "geometry/contour_curve.h"
#include "tests/geometry/minimum_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace naca {

struct Section {
    const char* name;
    double m; // largest camber, chord units
    double p; // its place along the chord
    double t; // thickness
};

inline Section fromDigits(const char* digits) {
    const std::string d = digits;
    return {digits, (d[0] - '0') / 100.0, (d[1] - '0') / 10.0, std::stod(d.substr(2)) / 100.0};
}

// The exact contour at parameter u in [-1, 1]: the camber station x = u^2, the upper surface for
// u > 0 and the lower for u < 0, the thickness laid off perpendicular to the camber line; the
// trailing edge closed (last thickness coefficient -0.1036).
inline geometry::Point exact(const Section& s, double u) {
    const double x = u * u;
    const double a = std::fabs(u);
    const double yt =
        5.0 * s.t *
        (0.2969 * a - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
    double yc = 0.0;
    double slope = 0.0;
    if (s.m > 0.0) {
        if (x < s.p) {
            yc = s.m / (s.p * s.p) * (2.0 * s.p * x - x * x);
            slope = 2.0 * s.m / (s.p * s.p) * (s.p - x);
        } else {
            yc = s.m / ((1 - s.p) * (1 - s.p)) * (1.0 - 2.0 * s.p + 2.0 * s.p * x - x * x);
            slope = 2.0 * s.m / ((1 - s.p) * (1 - s.p)) * (s.p - x);
        }
    }
    const double theta = std::atan(slope);
    const double side = u >= 0.0 ? 1.0 : -1.0;
    return {x - side * yt * std::sin(theta), yc + side * yt * std::cos(theta)};
}

inline double rounded(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return std::stod(text);
}

// How a file spaces a section's points along x on each surface.
enum class XSpacing {
    HalfCosine, // 1 - cos: dense at the leading edge only
    Cosine,     // (1 - cos) / 2: dense at both edges
};

// The section as a file would list it: perSide points on each surface, spaced in x as asked
// (half-cosine by default), from the upper trailing edge round the leading edge to the lower, the
// leading edge once; rounded to the given decimals.
inline std::vector<geometry::Point> contour(const Section& s, int perSide = 61, int decimals = 10,
                                            XSpacing spacing = XSpacing::HalfCosine) {
    const double pi = 3.14159265358979323846;
    std::vector<geometry::Point> points;
    const int n = perSide - 1;
    for (int k = -n; k <= n; ++k) {
        const int j = std::abs(k);
        const double x = spacing == XSpacing::HalfCosine ? 1.0 - std::cos(0.5 * pi * j / n)
                                                         : 0.5 * (1.0 - std::cos(pi * j / n));
        const double u = (k <= 0 ? 1.0 : -1.0) * std::sqrt(x);
        const geometry::Point p = exact(s, u);
        points.push_back({rounded(p.x, decimals), rounded(p.y, decimals)});
    }
    return points;
}

// The distance of p from the exact contour over the parameter from lo to hi: the nearest of a
// dense sample, refined by golden-section search.
inline double distanceFromExact(const Section& s, geometry::Point p, double lo, double hi) {
    auto d2 = [&](double u) {
        const geometry::Point e = exact(s, u);
        return (e.x - p.x) * (e.x - p.x) + (e.y - p.y) * (e.y - p.y);
    };
    return std::sqrt(d2(exact_search::minimum(d2, lo, hi, 2000)));
}

// The distance of p from the exact contour, each surface searched apart: at the thin trailing
// edge the other surface may lie nearer to p than the sample points of its own.
inline double distanceFromExact(const Section& s, geometry::Point p) {
    return std::min(distanceFromExact(s, p, -1.0, 0.0), distanceFromExact(s, p, 0.0, 1.0));
}

inline const std::vector<const char*>& sections() {
    static const std::vector<const char*> names = {"0012", "2412", "4412", "6409", "0021", "4415"};
    return names;
}

} // namespace naca
