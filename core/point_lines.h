#pragma once

#include <vector>

// The line of the input file on which each point of the contour last read stands. A .dat file
// lists its points in another order than the contour's (a Lednicer file starts at the leading
// edge) and carries no point numbers, so a message about point 62 names its line as well.
// Readers that know their lines record them; a reader that does not clears the record.
namespace PointLines {

// lines[i - 1] is the line of point i.
void record(std::vector<long> lines);
void clear();

// The line of point i, or 0 when it is not known.
long of(long point);

// Every line recorded, to put back with record().
const std::vector<long>& all();

} // namespace PointLines
