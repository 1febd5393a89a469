#include "respacing/along_x/module_distralongx.h"

#include "respacing/along_x/module_interp.h"

#include <cmath>

double Module_DistrAlongX::firstSurfaceAngle(double x, double Pi) {
    const double d = 2.0 * x - 1.0;
    const double r = Module_pCubic::generalPower(1.0 - Module_pCubic::generalPower(d, 2.0), 0.5);
    // At x = 0.5 the angle is pi / 2 without a division by zero.
    double theta = d == 0.0 ? Pi / 2.0 : std::atan(r / d);
    if (x < 0.5) {
        theta = Pi + theta;
    }
    return theta;
}

double Module_DistrAlongX::secondSurfaceAngle(double firstAngle, double Pi) {
    return 2.0 * Pi - firstAngle;
}

double Module_DistrAlongX::inputAngle(double x, bool secondSurface, double Pi) {
    const double theta = firstSurfaceAngle(x, Pi);
    return secondSurface ? secondSurfaceAngle(theta, Pi) : theta;
}

double Module_DistrAlongX::angleStep(double NI, double Pi) {
    return (2.0 * Pi) / (NI - 1.0);
}

void Module_DistrAlongX::DistrAlongX(CommonState& common, Module_pCubic& fit) {
    InputAngles(common);
    FromAngles(common, fit);
}

void Module_DistrAlongX::InputAngles(const CommonState& common) {
    const double N = common.N;
    const double ILE = common.ILE;
    for (int i = 1; i <= N; ++i) {
        Theta(i) = inputAngle(common.X(i), i >= ILE, common.Pi);
    }
}

void Module_DistrAlongX::FromAngles(CommonState& common, Module_pCubic& fit,
                                    const std::vector<double>* chordLengths) {
    const double N = common.N;
    const double NI = common.NI;
    const double Pi = common.Pi;
    const PointTable& Y = common.Y;

    fit.pCubic(N, Theta, Y, common.Coef, chordLengths);

    // Indexes up to NI, checked once here.
    const auto thetaI = ThetaI.through(NI);
    const auto XI = common.XI.through(NI);
    const auto YI = common.YI.through(NI);

    // Every new angle and x comes before any new y.
    const double step = angleStep(NI, Pi);
    for (int k = 1; k <= NI; ++k) {
        thetaI(k) = static_cast<double>(k - 1) * step;
        XI(k) = (std::cos(thetaI(k)) + 1.0) * 0.5;
    }

    Module_Interp::Interp(common.Coef, N, Theta, Y, NI, ThetaI, common.YI);

    // The evaluation does not extrapolate: a new point beyond the angles of the input's end
    // points (a trailing edge short of x = 1) takes the y of the input point at that end,
    // never a y left from an earlier file or run.
    const double firstAngle = Theta(1);
    const double lastAngle = Theta(N);
    for (int k = 1; k <= NI; ++k) {
        if (thetaI(k) < firstAngle - kEndTolerance) {
            YI(k) = Y(1);
        } else if (thetaI(k) > lastAngle + kEndTolerance) {
            YI(k) = Y(N);
        }
    }
}
