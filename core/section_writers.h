#pragma once

#include "core/airfoil.h"
#include "core/result.h"

#include <string>

// The files written for the tools after Tavelo: spreadsheets and scripts (CSV), CAD programs
// (DXF) and cutters or drawings (SVG). Each takes the points as they are, in the units of the
// section (chords, or what --chord scaled them to), every number at full precision: the
// shortest plain decimal that reads back as the same double (formatShortest). Each refuses a
// coordinate that is not a finite number.

// A CSV table: the header row "x,y", then one "x,y" row per point in contour order, LF line
// ends. Tavelo reads it back as the same points (a CSV with a header row).
Result<std::string> formatCsv(const Airfoil& airfoil);

// An AutoCAD R12 text DXF (AC1009) holding one closed POLYLINE of the points on a layer named
// by the title (layerName). A last point equal to the first is left out: the closed polyline
// joins the last vertex to the first, which at a blunt trailing edge draws its base.
Result<std::string> formatDxf(const Airfoil& airfoil);

// The name of the DXF layer for a title: the letters, digits, "$", "-" and "_" that R12 takes
// in a name, every run of other characters (blanks, parentheses, bytes of other scripts) made
// one "_" and none at either end, at most 31 characters: "NACA 4412(tavelo)" gives
// "NACA_4412_tavelo". A title that leaves nothing gives "0", the layer every drawing has.
std::string layerName(const std::string& title);

// An SVG picture of the section's outline at 1:1: one closed path through the points (a last
// point equal to the first left out), x to the right and y upward, no axes, in the units of
// the points. The view box is the points' box with a margin of the line's width on every side;
// with millimetres, the picture's width and height are the view box's in mm, so that it prints
// and cuts at the section's size; without, it has no size of its own and is scaled to where it
// is shown. The title goes into the picture's <title>.
Result<std::string> formatSvgOutline(const Airfoil& airfoil, bool millimetres);
