#pragma once

#include <string>
#include <string_view>

// Conversions between doubles and decimal text by exact integer arithmetic, for a C++ library
// without the floating-point std::to_chars and std::from_chars (the libc++ of emscripten 3.1.6).
// They give what those give: correctly rounded results, ties to even, a "." in every locale.
// core/number_format.cpp takes them where the library has no floating-point conversions; the
// tests hold them to the library's wherever it has both.
namespace decimal {

// The first `digits` significant digits (1 to 17) of |value|, rounded to nearest with ties to
// even, and the power of ten of the first: 0.000123456 with 3 digits gives "123" and -4. value
// is finite and not zero.
struct Significant {
    std::string digits;
    int exponent = 0;
};
Significant significantDigits(double value, int digits);

// The fewest significant digits of |value| that read back as |value| (parseDigits), and of
// those the nearest to it, as the library's shortest to_chars gives them: 0.30000000000000004
// gives "30000000000000004" and -1, 150 gives "15" and 2. value is finite and not zero.
Significant shortestDigits(double value);

// value with exactly `decimals` decimals (0 to 9), rounded to nearest with ties to even: an
// optional minus sign (also for -0 and for what rounds to zero), at least one integer digit,
// then "." and the decimals when there are any. value is finite.
std::string fixedDigits(double value, int decimals);

// The shortest plain decimal text of value, as std::to_chars writes it in chars_format::fixed
// without a precision: shortestDigits without an exponent, and a whole number as all its
// digits, exactly, those being as short and nearest; zero is 0 or -0. value is finite.
std::string shortestFixed(double value);

// A plain decimal number (optional sign, digits with an optional ".", optional exponent of E or
// e with optional sign and digits; at least one mantissa digit) rounded to the nearest double,
// ties to even. overflow is set, and value is 0, when it rounds beyond the largest double; a
// value below the smallest one rounds to a zero of its sign.
struct Parsed {
    double value = 0.0;
    bool overflow = false;
};
Parsed parseDigits(std::string_view text);

} // namespace decimal
