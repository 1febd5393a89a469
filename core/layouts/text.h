#pragma once

#include "core/result.h"

#include <string>
#include <string_view>
#include <vector>

// The lines of a coordinate file as every layout's check and reader sees them: each line with
// its number and its kind, the numbers of a line of numbers already read.
namespace layouts {

enum class RowKind {
    Blank,        // nothing but blanks and tabs
    Comment,      // its first character after blanks is '#' or '!'
    Numbers,      // one or more numbers, separated by blanks, tabs, commas or semicolons
    DecimalComma, // numbers that read one way with decimal commas and another with comma
                  // separators ("0,05 0,01"): refused wherever a point belongs
    Text,         // anything else
};

struct Row {
    long line = 0;         // 1 for the first line of the file
    std::string_view text; // the line without its line end and without blanks around it
    RowKind kind = RowKind::Blank;
    std::vector<double> values; // Numbers: the numbers in order
    bool commas = false;        // Numbers: commas or semicolons stand between the numbers
    // Text whose first word begins as a number does (a digit after an optional sign and
    // decimal point): why it is not a line of numbers ("'0x1' is not a number").
    std::string notNumbers;

    [[nodiscard]] bool isPoint() const { return kind == RowKind::Numbers && values.size() == 2; }
    [[nodiscard]] bool isSkipped() const {
        return kind == RowKind::Blank || kind == RowKind::Comment;
    }
    [[nodiscard]] bool beginsLikeNumber() const { return !notNumbers.empty(); }
};

// A file's text: its bytes (a UTF-8 byte-order mark and a final DOS end-of-file mark, ^Z, left
// out) and its rows.
struct Text {
    std::string_view bytes;
    std::vector<Row> rows;
};

// Splits bytes into rows. CR LF, CR CR LF, LF and a lone CR each end one line; a last line
// without a line end still counts. Refuses what is not text in a one-byte encoding or UTF-8:
// UTF-16 and UTF-32 (by their byte-order marks or their zero bytes) and other binary data.
Result<Text> splitText(std::string_view bytes);

// The row of one line of a file as splitText makes it: line is its number, raw the line without
// its line end.
Row classify(long line, std::string_view raw);

// text as a message shows it: control characters other than a tab written as \xNN (^Z as
// \x1A), and at most 60 characters, then "...".
std::string shown(std::string_view text);

// "Line 12: " for a message.
std::string atLine(long line);

} // namespace layouts
