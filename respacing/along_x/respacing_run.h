#pragma once

#include <string>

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

// A trailing edge that lies further than this short of x = 1, once the leading edge is at
// x = 0, is refused: the new points between it and x = 1 would run past the contour, on a
// straight line at the trailing edge's y. A chord shorter by less (XFOIL writes NACA sections
// from x = 0.00001 to 0.99999) is respaced.
inline constexpr double kShortestTrailingEdge = 0.05;

// The message of a run before any file was read.
inline constexpr const char* kNoAirfoilMessage = "Open a file containing airfoil coordinates";

// The Calculate run on the shared state, with textNI the text of the point-count box.
//
// Refused while Loaded is false. Otherwise the run first checks, on the values it would write
// and without writing anything, that the airfoil and the count suit the method: 2 to 250 input
// points, a count that is not exactly 1 and whose whole part is at most 1000, a point where x
// turns back (a leading edge), every x within 0 to 1 once the leading edge is moved to x = 0
// and both trailing edges within kShortestTrailingEdge of x = 1,
// and angles that rise from each point to the next (no repeated point, no two points one above
// the other, no x that turns back within a surface). A breach gives Failed with a message that
// names the cause, and the points and their file lines where known, and leaves the whole state
// as it was.
// Then it sets NI, finds ILE, shifts X, runs the cosine spacing, sets NewTitle to Title followed
// by "(tavelo)" and resets the view (X0 = 0, Y0 = 0, Olcek = 1).
RunResult Run_Respacing(const std::string& textNI);

// The number that a point-count text begins with: blanks, tabs and line feeds are skipped
// wherever they stand; then an optional sign, digits with at most one ".", and an optional
// exponent are read up to the first character that cannot continue the number. No number at
// the start gives 0. " 60 points" gives 60, "40.5" gives 40.5, "40,5" gives 40.
double pointCountFromText(const std::string& text);
