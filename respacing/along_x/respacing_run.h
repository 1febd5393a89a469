#pragma once

#include "core/airfoil.h"
#include "core/result.h"
#include "respacing/along_x/module_common.h"
#include "respacing/along_x/module_distralongx.h"
#include "respacing/along_x/module_pcubic.h"
#include "respacing/request.h"

#include <vector>

// Method 1, the Calculate run: the cosine spacing along x on a state of its own.

// Everything one run of method 1 reads and writes: the state of Module_Common and the tables of
// the units Module_DistrAlongX and Module_pCubic. About 90 KB: make it on the heap.
struct RespacingRun {
    CommonState common;
    Module_DistrAlongX distrAlongX;
    Module_pCubic pCubic;
};

// A trailing edge that lies further than this short of x = 1, once the leading edge is at
// x = 0, is refused: the new points between it and x = 1 would run past the contour, on a
// straight line at the trailing edge's y. A chord shorter by less (XFOIL writes NACA sections
// from x = 0.00001 to 0.99999) is respaced.
inline constexpr double kShortestTrailingEdge = 0.05;

// The message of a run before any file was read.
inline constexpr const char* kNoAirfoilMessage = "Open a file containing airfoil coordinates";

// What Open leaves in the state after a successful read of title and points: N, X and Y, NI =
// N with the points as read copied into XI and YI, then X and Y divided by 100 when the first x
// is exactly 100 (the points are in percent of the chord); Pi as the window's load step sets
// it, the scale 1 and Loaded. At most PointTable::upper points go into the tables; N is the
// whole count, which the run then refuses as too many.
void openAirfoil(CommonState& common, const std::string& title, const std::vector<Point>& points);

// The Calculate run on run.common, with count the number of new points (its fraction sets the
// angle step) and lines[i - 1] the file line of input point i (empty when not known).
//
// Refused while Loaded is false. count must not be exactly 1 (the angle step divides by count -
// 1) nor have a whole part above 1000 (the tables): a programming error, thrown as
// std::invalid_argument, since requestFrom refuses both. A count below 1 makes no new points,
// a count from 1 to 2 one. The run then checks, on the values it would write and without
// writing anything, that the airfoil suits the method: 2 to 250 input points, a point where x
// turns back (a leading edge), every x within 0 to 1 once the leading edge is moved to x = 0
// and both trailing edges within kShortestTrailingEdge of x = 1, and angles that rise from each
// point to the next (no repeated point, no two points one above the other, no x that turns back
// within a surface). A breach gives a Failure that names the cause, and the points and their
// file lines where known, with what else can respace the contour, and leaves the whole state
// as it was. Then it sets NI, finds ILE, shifts X, runs the cosine spacing, sets NewTitle to
// Title followed by kTitleMark and resets the view (X0 = 0, Y0 = 0, Olcek = 1).
Status Run_Respacing(RespacingRun& run, double count, const std::vector<long>& lines);

// Method 1 on worked, the points in chord units (normalized or not) with their file lines: the
// state filled once from it (Pi, Title, N, X and Y), the checks of Run_Respacing, then its
// steps that make the new points; no view settings. The worked points of the result are the
// input points as the run moved them.
Result<Respacing> respaceAlongX(const Airfoil& worked, double count);
