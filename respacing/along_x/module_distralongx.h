#pragma once

#include "respacing/along_x/module_common.h"
#include "respacing/along_x/module_pcubic.h"

#include <vector>

// The respacing method: full-cosine spacing along x over the whole contour. Each point gets an
// angle theta with x = (1 + cos theta) / 2, from 0 at the first trailing edge through pi at the
// leading edge to 2 pi at the last; the new points are equally spaced in theta and their y comes
// from a piecewise cubic of y over theta.
//
// The unit's tables are a value that each respacing owns, as are the state it works on and the
// storage of the fit.
struct Module_DistrAlongX {
    // Theta(i): the angle of input point i; ThetaI(k): the angle of new point k.
    PointTable Theta{"Theta"};
    PointTable ThetaI{"ThetaI"};

    // A new angle further than this below the first input angle, or above the last, lies
    // beyond the ends of the contour.
    static constexpr double kEndTolerance = 1e-6;

    // Works on common: the angles of input points 1 to N (X already shifted so that X(ILE) is
    // 0), the fit of Y over them (pCubic, into Coef), the new angles and XI for k = 1, 2, ...
    // while k <= NI, then YI through the evaluation (Interp). A new angle below Theta(1) -
    // kEndTolerance takes Y(1), one above Theta(N) + kEndTolerance takes Y(N); its x stays the
    // cosine law's.
    void DistrAlongX(CommonState& common, Module_pCubic& fit);

    // The two parts of DistrAlongX: the angles of the input points into Theta, then the rest on
    // Theta as the first part left it (a run whose checks already made the angles, to the same
    // bits, goes on with the second). chordLengths, when given, holds the fit's chord lengths
    // (Module_pCubic::pCubic).
    void InputAngles(const CommonState& common);
    void FromAngles(CommonState& common, Module_pCubic& fit,
                    const std::vector<double>* chordLengths = nullptr);

    // The angle of a point at x: arccos(2x - 1) on the first surface, 2 pi minus that on the
    // second (the leading-edge point and every point after it).
    static double inputAngle(double x, bool secondSurface, double Pi);
    // The two steps of inputAngle: arccos(2x - 1), and the angle of the second surface from
    // it, so that a point of the second surface at the x of a point of the first can take the
    // angle from that point's.
    static double firstSurfaceAngle(double x, double Pi);
    static double secondSurfaceAngle(double firstAngle, double Pi);

    // The angle between consecutive new points for a count of NI, fraction included.
    static double angleStep(double NI, double Pi);
};
