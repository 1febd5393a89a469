#pragma once

#include "core/result.h"

#include <istream>
#include <string>
#include <string_view>

// The airfoil coordinate file (.arf): a title line, a point count, then one line per point with
// its number, x and y.

// Reads a coordinate file into Title, N, X and Y of Module_Common, storing each value as it is
// read; on success sets NI to N, copies the points into XI and YI, and divides X and Y by 100
// when the first x is exactly 100. On failure whatever was stored before it stays.
// At most kMaxInputBytes are read (core/input_file.h); a larger input is refused unread.
Status Read_Airfoil(const std::string& path);
Status Read_Airfoil(const char* path);
Status Read_Airfoil(std::istream& in);
Status Read_Airfoil(std::string_view bytes);

// What follows every successful read of a contour into Title, N, X and Y: NI = N, the points
// copied into XI and YI, then X and Y divided by 100 when X(1) is exactly 100.
void completeAirfoilRead();

// Writes NewTitle, NI, XI and YI of Module_Common to path, replacing the file as one step.
// Changes no shared value; a failure leaves an existing file at path as it was.
Status Write_Airfoil(const std::string& path);

// The bytes that Write_Airfoil writes, or a failure when NI is above 1000.
Status formatAirfoil(std::string& bytes);

// Whether the bytes of a coordinate file are an .arf file rather than a .dat file, decided as
// the .arf reader reads them: after the title field (which, between double quotes, may span
// lines or hold commas) and any blank lines, the next field is a number standing alone up to
// its line end or a comma, the point count. In a .dat file that line holds a point, the two counts
// of the Lednicer layout, a second title line or nothing. When the title ends at a comma and the
// count follows on the same line, the file is an .arf file only when the next line that holds more
// than blanks holds three fields (a point number, x and y), as a .dat title like "NACA 63,3" does
// not. A file whose whole first line is followed by a line holding one number alone is an .arf file
// too (the reader then refuses an unquoted title with a comma, as in "NACA 63,3-418", by its
// count).
bool looksLikeArf(std::string_view bytes);
