#pragma once

#include <optional>
#include <string>
#include <string_view>

// How formatNumber writes a number.
enum class Notation {
    // Plain decimal notation, never an exponent, a 0 before a leading decimal point: 51, -5,
    // 40.5, 0.2, 0.0000001. 0 and -0 give 0; NaN, Inf and -Inf are spelled so.
    Plain,
    // As C's printf writes %.{digits}g, whatever the locale: an exponent of at least two digits
    // when the rounded value's power of ten is below -4 or not below `digits` (1e-05, 1.5e+20),
    // plain notation otherwise; -0 gives -0, and the special values nan, -nan, inf, -inf.
    C,
};

// The one number formatter of the messages, the report and the title counts: value rounded to
// `digits` significant digits (1 to 17, nearest, ties to even), trailing zeros dropped.
std::string formatNumber(double value, int digits, Notation notation);

// formatNumber with 15 digits in plain notation, as a value read from a file is shown:
// 51, -5, 40.5, 0.2.
std::string formatGeneral(double value);

// value in plain decimal notation with exactly `decimals` decimals (0 to 9): optional minus
// sign, at least one integer digit, ".", the decimals. The exact binary value is rounded; a
// value exactly halfway between two results rounds away from zero, and a result of zero
// carries no minus sign. With 5 decimals this is the point-line pattern "#0.####0".
std::string formatFixed(double value, int decimals);

// A count with its noun: "1 file", "2 files".
std::string counted(std::size_t count, std::string_view one, std::string_view many);

enum class ParseError { NotANumber, OutOfRange };

struct ParsedNumber {
    double value = 0.0;
    std::optional<ParseError> error;
};

// The length of the longest start of text that is a decimal number: optional sign, digits with
// an optional ".", and an optional exponent (E or e, optional sign, digits); 0 when there is
// none. "40.5x" gives 4, "1e" gives 1, "-.5E+3" gives 6.
std::size_t decimalNumberLength(std::string_view text);

// Reads a whole field as a decimal number: optional sign, digits with an optional ".", and an
// optional exponent (E or e, optional sign, digits). Anything else is NotANumber; a value too
// large for a double is OutOfRange. Values too small for a double round towards 0 as usual.
ParsedNumber parseDecimal(std::string_view text);

// The shortest plain decimal notation that reads back as exactly value: no exponent, no
// trailing zeros, no decimal point for a whole number (1, 0.00126, -0.5, 150.25); -0 gives 0.
// For the files written for other programs (CSV, DXF, SVG), which take the numbers at full
// precision. value must be finite.
std::string formatShortest(double value);
