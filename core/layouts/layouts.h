#pragma once

#include "core/airfoil.h"
#include "core/layouts/text.h"
#include "core/result.h"

#include <cstddef>
#include <optional>
#include <string>

// The checks and readers of the layouts, one pair per layout; core/airfoil_layouts.h puts them
// in one table. A check tells from the content whether a file may be of its layout; the reader
// then reads it or refuses it. The .arf reader reads any bytes as the field stream they are. A
// reason names the line where there is one ("Line 12: ..."), never the file.
namespace layouts {

// A file read in one layout: the airfoil in contour order, each point with its line.
struct Reading {
    Airfoil airfoil;
    long decidingLine = 0; // the line that makes the file this layout (a counts line, a header)
    // The file holds what no other layout has (an .arf title in quotes over several lines,
    // whose lines no other layout may read as points): this reading stands alone.
    bool excludesOthers = false;
};

bool isArf(const Text& text);
Result<Reading> readArf(const Text& text);

bool isVspAf(const Text& text);
Result<Reading> readVspAf(const Text& text);

bool isAirfoilInfo(const Text& text);
Result<Reading> readAirfoilInfo(const Text& text);

bool isCsvWithHeader(const Text& text);
Result<Reading> readCsvWithHeader(const Text& text);

bool isUpperLowerTable(const Text& text);
Result<Reading> readUpperLowerTable(const Text& text);

bool isLednicer(const Text& text);
Result<Reading> readLednicer(const Text& text);

bool isLednicerWithoutCounts(const Text& text);
Result<Reading> readLednicerWithoutCounts(const Text& text);

bool isSelig(const Text& text);
Result<Reading> readSelig(const Text& text);

// A line before the points that names the columns for other quantities than coordinates
// ("#  x  Cp", "alpha CL CD"): the reason to refuse the file; nothing when there is none.
std::optional<std::string> namedQuantities(const Text& text);

// Refuses points whose values no airfoil has: y running over a longer range than x, or over
// more than half of it with a peak at the leading edge, as pressure coefficients over x do
// (XFOIL's Cp output without its header).
Status checkCoordinateValues(const Airfoil& airfoil);

// What a file that no layout takes looks like, as the reason of its refusal: "Line 2: a table
// of 5 columns per line, like a polar, not airfoil coordinates".
std::string lookOf(const Text& text);

// What a reader gives for a file that its layout's check does not take: the table runs a reader
// only after its check, and a reader called on its own refuses such a file.
Failure notThisLayout();

// The capacity and the smallest contour, checked the same way by every reader.
Status checkPointCount(std::size_t count);

} // namespace layouts
