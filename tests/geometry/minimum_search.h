#pragma once

// The parameter at which a function of one variable is smallest, for the exact sections of the
// tests: the best of a dense sample, then golden-section search between its neighbours.

#include <algorithm>
#include <cmath>

namespace exact_search {

template <typename F> double minimum(F f, double lo, double hi, int samples) {
    int best = 0;
    double bestValue = f(lo);
    for (int i = 1; i <= samples; ++i) {
        const double v = f(lo + (hi - lo) * i / samples);
        if (v < bestValue) {
            bestValue = v;
            best = i;
        }
    }
    double a0 = lo + (hi - lo) * std::max(best - 1, 0) / samples;
    double b0 = lo + (hi - lo) * std::min(best + 1, samples) / samples;
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double a = b0 - g * (b0 - a0);
    double b = a0 + g * (b0 - a0);
    double fa = f(a);
    double fb = f(b);
    for (int i = 0; i < 200 && b0 - a0 > 1e-15; ++i) {
        if (fa < fb) {
            b0 = b;
            b = a;
            fb = fa;
            a = b0 - g * (b0 - a0);
            fa = f(a);
        } else {
            a0 = a;
            a = b;
            fa = fb;
            b = a0 + g * (b0 - a0);
            fb = f(b);
        }
    }
    if (bestValue <= std::min(fa, fb)) {
        return lo + (hi - lo) * best / samples;
    }
    return fa < fb ? a : b;
}

} // namespace exact_search
