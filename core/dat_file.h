#pragma once

#include "core/airfoil_file.h"
#include "core/result.h"

#include <istream>
#include <string>
#include <string_view>
#include <vector>

// Airfoil coordinate files in the ".dat" layouts that panel codes and the public airfoil
// databases use. Two layouts are recognised by their content, never by the file name:
//
//   Selig:    a title line, then one "x y" pair per line from the trailing edge over the upper
//             surface to the leading edge and back over the lower surface to the trailing edge.
//   Lednicer: a title line, a line with the two point counts (upper, lower; "61. 61."), then the
//             upper surface from the leading edge to the trailing edge and, after a blank line,
//             the lower surface from the leading edge to the trailing edge.
//
// Which one a file is: the first line of numbers after the title is a counts line when both its
// numbers are whole, the first is at least 2, the second at least 0, and the next pair of numbers
// starts below half the first count. A unit-chord contour has no point at x >= 2, and a Selig
// file in percent of the chord starts at its trailing edge (100, y) and goes on near x = 100,
// never below 50, so neither is taken for counts; a Lednicer file's upper surface starts at the
// leading edge, far below half its count, in unit chord and in percent alike.
//
// How real files read (every refusal names the file, the line where there is one, and what is
// wrong, as in "naca1.dat: Line 2: ..."):
//
//   | In the file                                       | Read as                               |
//   |---------------------------------------------------|---------------------------------------|
//   | blanks or tabs between or around the numbers      | separators, any number of them        |
//   | CR LF, LF or a lone CR at line ends; no final end | one line end each; last line kept     |
//   | blank lines (or lines of blanks only)             | Selig: nothing; Lednicer: they        |
//   |                                                   | separate the counts and the surfaces  |
//   | text lines between the title and the first number | skipped (a line is text unless its    |
//   |                                                   | first word begins like a number: a    |
//   |                                                   | digit after an optional sign and ".") |
//   | a text line after the numbers have begun          | refused                               |
//   | a line of numbers with other than two numbers,    | refused                               |
//   | or a pair followed by more words                  |                                       |
//   | "-0.000000", "1.0E+00", ".9500", "-.0006400",     | decimal numbers as written (an        |
//   | "61.", "+0.5"                                     | optional exponent with E or e)        |
//   | a decimal comma or a comma between the numbers    | refused: not a number                 |
//   | a number too large for a double                   | refused                               |
//   | title: the first line, whatever it holds          | blanks and tabs around it removed,    |
//   |                                                   | other bytes kept (non-ASCII too);     |
//   |                                                   | an empty first line leaves no title   |
//   | a first line of exactly two numbers (no title)    | refused: a point, not a title         |
//   | Lednicer counts that disagree with the blocks     | the blank-separated blocks decide     |
//   | (wrong order, too many, too few)                  |                                       |
//   | Lednicer points in one block (no blank line)      | split by the counts when they add up  |
//   |                                                   | to the block exactly, else refused    |
//   | Lednicer: more than two blocks                    | refused                               |
//   | Lednicer: a surface with fewer than two points    | refused (one open curve, no contour)  |
//   | Lednicer: a surface whose x falls from its first  | refused: not leading edge to trailing |
//   | point to its last                                 | edge                                  |
//   | Lednicer: lower surface starts on the upper's     | that point kept once; two different   |
//   | first point                                       | first points are both kept            |
//   | Selig: points starting at the smallest x of all   | refused: a leading edge first is a    |
//   | (a Lednicer listing without its counts line)      | Lednicer listing, not a Selig contour |
//   | duplicated points, stray points, a contour that   | read as listed: what the file holds,  |
//   | does not close, chords other than 1, percent      | nothing shifted, scaled or dropped    |
//   | more than 1000 points in the contour              | refused, as the .arf reader refuses   |
//   | fewer than three points in the contour            | refused: no trailing edge, leading    |
//   |                                                   | edge and trailing edge                |
//   | an empty file, or a title and no points           | refused                               |

enum class DatLayout { Selig, Lednicer };

// One contour read from a .dat file, in the order of an .arf file: from the upper trailing edge
// over the leading edge to the lower trailing edge.
struct DatContour {
    DatLayout layout = DatLayout::Selig;
    bool hasTitle = false;
    std::string title;
    std::vector<double> x;
    std::vector<double> y;
    // The line of the file each point stands on, in the same order as x and y.
    std::vector<long> line;
};

// Reads the bytes of a .dat file into contour, touching nothing else; a refused file leaves
// contour as it was. name is the file name used in the reasons of a refusal.
Status parseDat(std::string_view bytes, const std::string& name, DatContour& contour);

// Reads at most kMaxInputBytes (core/input_file.h); a larger input is refused unread.
// Reads a .dat file into Title, N, X and Y of Module_Common and then does what follows every
// successful read of a coordinate file (completeAirfoilRead: NI = N, the copy into XI and YI, the
// percent rescale), and records the line of each point (PointLines). The whole file is read
// before anything is stored, so a refused file changes no shared value at all.
Status Read_Dat(const std::string& path);
Status Read_Dat(std::istream& in, const std::string& name);
Status Read_Dat(std::string_view bytes, const std::string& name);

// Writes NewTitle, NI, XI and YI of Module_Common to path as a Selig file, replacing the file as
// one step: a failure leaves an existing file at path as it was. Changes no shared value.
Status Write_Selig(const std::string& path);

// The bytes that Write_Selig writes: the title line (NewTitle, empty when unset, a line end in
// it written as a blank, a title of exactly two numbers written between parentheses so that it
// does not read back as a point), then for i = 1 to NI one line " x  y" with both numbers in plain
// decimal notation to eight decimals, right-aligned in eleven columns; every line ends with LF.
// Fails when NI is above 1000 or below 3 (a .dat file of fewer points does not read back) or a
// point is not a finite number.
Status formatSelig(std::string& bytes);
