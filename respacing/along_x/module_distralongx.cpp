#include "respacing/along_x/module_distralongx.h"

#include "respacing/along_x/module_interp.h"

#include <cmath>

namespace Module_DistrAlongX {

PointTable Theta{"Theta"};
PointTable ThetaI{"ThetaI"};

double inputAngle(double x, bool secondSurface, double Pi) {
    using Module_pCubic::generalPower;
    const double d = 2.0 * x - 1.0;
    const double r = generalPower(1.0 - generalPower(d, 2.0), 0.5);
    // At x = 0.5 the angle is pi / 2 without a division by zero.
    double theta = d == 0.0 ? Pi / 2.0 : std::atan(r / d);
    if (x < 0.5) {
        theta = Pi + theta;
    }
    if (secondSurface) {
        theta = 2.0 * Pi - theta;
    }
    return theta;
}

double angleStep(double NI, double Pi) {
    return (2.0 * Pi) / (NI - 1.0);
}

void distribute(double N, const PointTable& X, const PointTable& Y, double ILE, double NI,
                double Pi, Workspace& work) {
    for (int i = 1; i <= N; ++i) {
        work.Theta(i) = inputAngle(X(i), i >= ILE, Pi);
    }

    Module_pCubic::fit(N, work.Theta, Y, work.A, work.B, work.Coef);

    // Every new angle and x comes before any new y.
    const double step = angleStep(NI, Pi);
    for (int k = 1; k <= NI; ++k) {
        work.ThetaI(k) = static_cast<double>(k - 1) * step;
        work.XI(k) = (std::cos(work.ThetaI(k)) + 1.0) * 0.5;
    }

    Module_Interp::evaluate(N, work.Theta, Y, NI, work.ThetaI, work.YI, work.Coef);

    // The evaluation does not extrapolate: a new point beyond the angles of the input's end
    // points (a trailing edge short of x = 1) takes the y of the input point at that end,
    // never a y left from an earlier file or run.
    for (int k = 1; k <= NI; ++k) {
        if (work.ThetaI(k) < work.Theta(1) - kEndTolerance) {
            work.YI(k) = Y(1);
        } else if (work.ThetaI(k) > work.Theta(N) + kEndTolerance) {
            work.YI(k) = Y(N);
        }
    }
}

void DistrAlongX() {
    using namespace Module_Common;
    Workspace work{Theta, ThetaI, XI, YI, Coef, Module_pCubic::A, Module_pCubic::B};
    distribute(N, X, Y, ILE, NI, Pi, work);
}

} // namespace Module_DistrAlongX
