#pragma once

#include "core/airfoil.h"
#include "core/result.h"

#include <string_view>
#include <vector>

// The respacing as a plain function of values: an airfoil and one request in, the new airfoil
// or a Failure out. It reads and writes no process-wide state, so any number of threads may
// respace different airfoils at the same time.

enum class Method {
    AlongX,       // method 1, the default: the full-cosine law along x
    AlongContour, // method 2: cosine spacing in arc length along the contour
};

struct Request {
    // The number of new points exactly as read from the user's text (pointCountFromText): its
    // whole part is the number of points, and method 1 takes its fraction into the angle step.
    double count = limits::kDefaultNewPoints;
    Method method = Method::AlongX;
    // Move, turn and scale the points first so that the leading edge found on the curve lies
    // at (0, 0) and the middle of the trailing edge at (1, 0).
    bool normalize = false;
};

struct Respacing {
    // The input points the method worked on, as the run left them: method 1 moves them so
    // that the leading edge lies at x = 0, the normalization moves, turns and scales them. The
    // title and lines are the input's (lines empty once normalized).
    Airfoil worked;
    // The new points under the input's title followed by kTitleMark.
    Airfoil respaced;
    // The count as the run took it: method 1 keeps the request's fraction, which an .arf file
    // writes as given; method 2 its whole part.
    double count = 0.0;
};

// The points in units of the chord: a list whose first x is exactly 100 is in percent of the
// chord and is divided by 100; any other is returned as it is.
std::vector<Point> pointsInChordUnits(const std::vector<Point>& points);

// Respaces input by request. A file whose first x is exactly 100 is in percent of the chord:
// its points are divided by 100 first, as reading it into the window does.
Result<Respacing> respace(const Airfoil& input, const Request& request);

// The number that a point-count text begins with: blanks, tabs and line feeds are skipped
// wherever they stand; then an optional sign, digits with at most one ".", and an optional
// exponent are read up to the first character that cannot continue the number. No number at
// the start gives 0. " 60 points" gives 60, "40.5" gives 40.5, "40,5" gives 40.
double pointCountFromText(std::string_view text);

// Refuses a count that gives fewer than 2 new points (its whole part), with a message that
// quotes the text it was read from: "The point-count text "abc" gives no new points; ask for
// at least 2 new points."
Status checkPointCount(double count, std::string_view text);
