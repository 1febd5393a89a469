#pragma once

#include "core/airfoil.h"
#include "core/layouts/text.h"
#include "core/result.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the layouts made of columns of numbers share: the title, the rows of numbers and the
// notes after them.
namespace layouts {

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The title: the first line that is neither blank nor a comment, when it is text or a line of
// numbers followed by a line of another count of numbers; next is the index of the row after
// it (or of that first line, when it is no title).
struct Title {
    std::string text;
    long line = 0; // 0: no title
    std::size_t next = 0;
};
Title titleOf(const Text& text, std::size_t from = 0);

// The index of the first row of numbers (or of decimal-comma numbers) at or after from.
std::size_t firstNumbers(const Text& text, std::size_t from);

// The rows of width numbers from first on, up to a text line that starts the notes or the end of
// the file, in blocks that blank and comment lines separate.
struct Data {
    std::vector<std::vector<const Row*>> blocks;
    long notes = 0; // the line where the notes begin, 0 when there are none
};

// Reads the data from first (a row of numbers). Refused: a line among the data that begins like
// a number but is not a row of width numbers, a line of decimal commas, and a row of width
// numbers anywhere after the text that ends the data. what names a row's numbers in a message
// ("two, x and y").
Result<Data> dataFrom(const Text& text, std::size_t first, std::size_t width,
                      std::string_view what);

// Refuses a line before the data that begins like a number but is none ("2412 airfoil").
Status checkPrelude(const Text& text, std::size_t from, std::size_t first);

// The rows of width numbers from first on, up to the first other line that is neither blank nor
// a comment: what a check looks at.
std::vector<const Row*> leadingRows(const Text& text, std::size_t first, std::size_t width);

// The message for a line of decimal commas: both readings.
std::string decimalCommaReason(const Row& row);

inline Point pointOf(const Row& row) {
    return {row.values[0], row.values[1]};
}

// Whether p could be the point before the others on a contour: it stands no farther from the
// first of them than one and a half times their extent (the larger of their ranges in x and
// y): the step from a trailing edge to the next point is at most about a chord. A Lednicer
// counts line ("61. 61.", never below 2) stands far off a chord of 1.
bool liesAmong(Point p, std::span<const Point> others);

std::string pointText(Point p);

struct LinedPoint {
    Point point;
    long line = 0;
};
std::vector<LinedPoint> linedPoints(const std::vector<const Row*>& rows);

// The two surfaces of a Lednicer listing, each from the leading edge to the trailing edge, as
// one contour: the upper turned round, then the lower, its first point left out when it
// repeats the upper's first point. Refuses a surface of one point or one whose x does not rise
// from its first point to its last.
Status joinSurfaces(const std::vector<LinedPoint>& upper, const std::vector<LinedPoint>& lower,
                    Airfoil& airfoil);

// A header line "VALUE LABEL ...", as in "0  Sym Flag (0 - No, 1 - Yes)" or "201  NumCoords !
// ...": the value when the first word is a number and the rest begins with label, whatever
// the case of its letters.
std::optional<double> labelled(const Row& row, std::string_view label);

} // namespace layouts
