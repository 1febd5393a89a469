#pragma once

#include "core/status.h"

#include <istream>
#include <string>

// The airfoil coordinate file (.arf): a title line, a point count, then one line per point with
// its number, x and y.

// Reads a coordinate file into Title, N, X and Y of Module_Common, storing each value as it is
// read; on success sets NI to N, copies the points into XI and YI, and divides X and Y by 100
// when the first x is exactly 100. On failure whatever was stored before it stays.
Status Read_Airfoil(const std::string& path);
Status Read_Airfoil(std::istream& in);

// What follows every successful read of a contour into Title, N, X and Y: NI = N, the points
// copied into XI and YI, then X and Y divided by 100 when X(1) is exactly 100.
void completeAirfoilRead();

// Writes NewTitle, NI, XI and YI of Module_Common to path, replacing the file as one step.
// Changes no shared value; a failure leaves an existing file at path as it was.
Status Write_Airfoil(const std::string& path);

// The bytes that Write_Airfoil writes, or a failure when NI is above 1000.
Status formatAirfoil(std::string& bytes);
