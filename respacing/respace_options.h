#pragma once

#include "respacing/normalization.h"

#include <string>

// Transitional: the Calculate run and its methods on the process-wide state of Module_Common,
// for the code that has not yet moved to respace(). Each call copies that state into a run of
// its own, runs the engine there and copies the outcome back.

// How a respacing run (the Calculate command) ended.
enum class RunOutcome {
    Done,    // the new points, NewTitle and the view reset are written
    Refused, // no file read yet: nothing changed; message is the text to show
    Failed,  // the input breaks a limit of the method: nothing changed; message says which
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Done;
    std::string message;
    // What else can respace a contour refused for its shape along x: the spacing along the
    // contour takes every closed contour; the normalization takes a chord that is not 1, a
    // blunt nose or a repeated point, but not a trailing edge cut short.
    enum class Remedy { None, AlongContour, NormalizedOrAlongContour };
    Remedy remedy = Remedy::None;
};

// Run_Respacing on Module_Common, with textNI the text of the point-count box.
RunResult Run_Respacing(const std::string& textNI);

enum class RespacingMethod {
    AlongX,       // method 1, the default
    AlongContour, // method 2
};

struct RespaceOptions {
    RespacingMethod method = RespacingMethod::AlongX;
    // Move, turn and scale the input points first so that the leading edge found on the curve
    // lies at (0, 0) and the trailing-edge midpoint at (1, 0) (geometry::normalizeContour).
    bool normalize = false;
};

// The Calculate run with a method and the normalization on Module_Common. Refused while Loaded
// is false. Method 1 without normalization is exactly Run_Respacing. A refusal leaves the whole
// state as it was. With normalization, X, Y and N hold the normalized contour afterwards.
// Method 2 takes the whole part of the count and leaves ILE and Coef as they were.
RunResult Run_RespacingWith(const RespaceOptions& options, const std::string& textNI);
