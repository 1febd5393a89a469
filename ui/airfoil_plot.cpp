#include "ui/airfoil_plot.h"

#include <cfloat>
#include <cmath>

namespace airfoil_plot {
int drawnCount(double count) {
    if (!(count > 0.0)) { // also a NaN
        return 0;
    }
    if (count >= static_cast<double>(PointTable::upper)) {
        return static_cast<int>(PointTable::upper);
    }
    return static_cast<int>(std::floor(count));
}
} // namespace airfoil_plot

namespace {
// The drawing operations take single precision. A view coordinate beyond the range of a float
// (a huge number in a file times the magnification) is held at the largest float of its sign,
// which lies far outside the view window either way.
float single(double value) {
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

void toView(const CommonState& view, int count, const PointTable& x, const PointTable& y,
            PointTable& vx, PointTable& vy) {
    const double olcek = view.Olcek;
    const double x0 = view.X0;
    const double y0 = view.Y0;
    for (int i = 1; i <= count; ++i) {
        vx(i) = olcek * ((x(i) - x0) - 0.5);
        vy(i) = olcek * (y(i) - y0);
    }
}

// The chain of a point set: segment i to i+1 and the circle at i, then the closing circle at
// the last point, which is index 0 (the view centre) when the set is empty.
void drawChain(DrawingSurface& surface, int count, const PointTable& vx, const PointTable& vy,
               float radius, QColor colour) {
    for (int i = 1; i <= count - 1; ++i) {
        surface.segment(single(vx(i)), single(vy(i)), single(vx(i + 1)), single(vy(i + 1)), colour);
        surface.circle(single(vx(i)), single(vy(i)), radius, colour);
    }
    surface.circle(single(vx(count)), single(vy(count)), radius, colour);
}
} // namespace

void drawAirfoil(DrawingSurface& surface, const CommonState& view, double N, const PointTable& X,
                 const PointTable& Y, double NI, const PointTable& XI, const PointTable& YI) {
    using namespace airfoil_plot;
    const int n = drawnCount(N);
    const int ni = drawnCount(NI);

    PointTable XX("XX");
    PointTable YY("YY");
    PointTable XXI("XXI");
    PointTable YYI("YYI");
    toView(view, n, X, Y, XX, YY);
    toView(view, ni, XI, YI, XXI, YYI);

    surface.clear();
    surface.setWindow(windowLeft, windowTop, windowRight, windowBottom);
    surface.segment(windowLeft, 0.0F, windowRight, 0.0F, horizontalCentreLine);
    surface.segment(0.0F, windowBottom, 0.0F, windowTop, verticalCentreLine);
    drawChain(surface, ni, XXI, YYI, newPointRadius, newPoints);
    drawChain(surface, n, XX, YY, inputPointRadius, inputPoints);
}
