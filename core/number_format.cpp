#include "core/number_format.h"

#include "core/decimal_conversion.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

// Where the C++ library converts doubles itself (libstdc++), its conversions are taken, exactly
// rounded and fast; where it cannot (emscripten's libc++), core/decimal_conversion's, which give
// the same digits. TAVELO_OWN_DECIMAL_CONVERSIONS takes the latter everywhere, so that the
// whole suite and the comparison of builds can check them on the native program.
#if defined(__cpp_lib_to_chars) && !defined(TAVELO_OWN_DECIMAL_CONVERSIONS)
#define TAVELO_LIBRARY_CONVERSIONS 1
#endif

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when |value| * 10^decimals has a fractional part of exactly one half, the only case
// where rounding to nearest-even and rounding half away from zero differ.
bool isExactTie(double value, int decimals) {
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(value), &exponent); // value = m * 2^exponent
    if (mantissa == 0.0 || !std::isfinite(value)) {
        return false;
    }
    // |value| = integer * 2^-shift with a 53-bit integer.
    const auto integer = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    const int shift = 53 - exponent;
    if (shift <= 0) {
        return false; // a whole number
    }
    unsigned __int128 scale = 1;
    for (int d = 0; d < decimals; ++d) {
        scale *= 10;
    }
    // integer * 10^decimals < 2^(53 + 30): a remainder of exactly 2^(shift-1) needs a shift
    // of at most 84, well inside 128 bits.
    if (shift > 84) {
        return false;
    }
    const unsigned __int128 scaled = static_cast<unsigned __int128>(integer) * scale;
    const unsigned __int128 one = 1;
    return (scaled & ((one << shift) - 1)) == (one << (shift - 1));
}

#ifdef TAVELO_LIBRARY_CONVERSIONS
// For a plain decimal number (optional sign, digits, ".", digits, optional exponent) with a
// digit other than 0: whether its magnitude lies above 1, from the power of ten of its first
// non-zero digit plus its exponent. Only used where the value is out of a double's range, so
// either far above 1 or far below it.
bool isLarge(std::string_view text) {
    std::size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const std::size_t mark = text.find_first_of("eE");
    const std::string_view mantissa =
        text.substr(i, mark == std::string_view::npos ? text.npos : mark - i);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    long long power = first < point ? static_cast<long long>(point - first - 1)
                                    : -static_cast<long long>(first - point);
    if (mark != std::string_view::npos) {
        std::size_t e = mark + 1;
        const bool negative = text[e] == '-';
        e += (text[e] == '+' || text[e] == '-') ? 1 : 0;
        long long exponent = 0;
        for (; e < text.size() && exponent < 1'000'000'000; ++e) {
            exponent = exponent * 10 + (text[e] - '0');
        }
        power += negative ? -exponent : exponent;
    }
    return power >= 0;
}
#endif

decimal::Significant significantDigits(double value, int digits) {
#ifdef TAVELO_LIBRARY_CONVERSIONS
    // to_chars writes "." whatever the C library's locale, with printf's exact rounding.
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                       std::chars_format::scientific, digits - 1);
    *written.ptr = '\0';
    // buffer holds d.ddde[+-]XX: the digits and a decimal exponent.
    decimal::Significant result;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (isDigit(*p)) {
            result.digits += *p;
        }
    }
    result.exponent = std::atoi(p + 1);
    return result;
#else
    return decimal::significantDigits(value, digits);
#endif
}

std::string fixedDigits(double value, int decimals) {
#ifdef TAVELO_LIBRARY_CONVERSIONS
    // The largest double has 309 integer digits: 400 characters hold any value to 9 decimals.
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, written.ec == std::errc() ? written.ptr : buffer);
#else
    return decimal::fixedDigits(value, decimals);
#endif
}

// What a special value shows as: C's spelling, or the program's own.
std::string special(double value, Notation notation) {
    if (notation == Notation::C) {
        if (std::isnan(value)) {
            return std::signbit(value) ? "-nan" : "nan";
        }
        if (std::isinf(value)) {
            return value < 0 ? "-inf" : "inf";
        }
        return std::signbit(value) ? "-0" : "0";
    }
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Inf" : "Inf";
    }
    return "0";
}

} // namespace

std::string formatNumber(double value, int digits, Notation notation) {
    if (value == 0.0 || !std::isfinite(value)) {
        return special(value, notation);
    }
    decimal::Significant significant = significantDigits(value, digits);
    std::string& mantissa = significant.digits;
    const int exponent = significant.exponent;
    while (mantissa.size() > 1 && mantissa.back() == '0') {
        mantissa.pop_back();
    }

    std::string text = value < 0 ? "-" : "";
    if (notation == Notation::C && (exponent < -4 || exponent >= digits)) {
        text += mantissa.substr(0, 1);
        if (mantissa.size() > 1) {
            text += '.';
            text += mantissa.substr(1);
        }
        text += exponent < 0 ? "e-" : "e+";
        const std::string power = std::to_string(std::abs(exponent));
        text += (power.size() < 2 ? "0" : "") + power;
        return text;
    }
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += mantissa;
        return text;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (mantissa.size() <= integerDigits) {
        text += mantissa;
        text.append(integerDigits - mantissa.size(), '0');
    } else {
        text += mantissa.substr(0, integerDigits);
        text += '.';
        text += mantissa.substr(integerDigits);
    }
    return text;
}

std::string formatGeneral(double value) {
    return formatNumber(value, 15, Notation::Plain);
}

std::string formatFixed(double value, int decimals) {
    if (isExactTie(value, decimals)) {
        // The next double away from zero lies just past the tie, so nearest rounding takes it
        // away from zero as well.
        value = std::nextafter(value, value < 0 ? -INFINITY : INFINITY);
    }
    std::string text = fixedDigits(value, decimals);
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1); // a result of zero carries no sign
    }
    return text;
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::size_t decimalNumberLength(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t mantissaDigits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return 0;
    }
    // An exponent counts only when at least one digit follows its letter and sign.
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t e = i + 1;
        if (e < n && (text[e] == '+' || text[e] == '-')) {
            ++e;
        }
        if (e < n && isDigit(text[e])) {
            while (e < n && isDigit(text[e])) {
                ++e;
            }
            i = e;
        }
    }
    return i;
}

ParsedNumber parseDecimal(std::string_view text) {
    if (text.empty() || decimalNumberLength(text) != text.size()) {
        return {0.0, ParseError::NotANumber};
    }
    // The text is a plain decimal number now, read as the C locale reads it, whatever the
    // process's locale, rounded to the nearest double.
#ifdef TAVELO_LIBRARY_CONVERSIONS
    // from_chars takes no "+".
    const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
    double value = 0.0;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (isLarge(text)) {
            return {0.0, ParseError::OutOfRange};
        }
        return {text.front() == '-' ? -0.0 : 0.0, std::nullopt}; // below the smallest double
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        return {0.0, ParseError::NotANumber};
    }
    return {value, std::nullopt};
#else
    const decimal::Parsed parsed = decimal::parseDigits(text);
    if (parsed.overflow) {
        return {0.0, ParseError::OutOfRange};
    }
    return {parsed.value, std::nullopt};
#endif
}

std::string formatShortest(double value) {
    if (value == 0.0) {
        return "0";
    }
#ifdef TAVELO_LIBRARY_CONVERSIONS
    // The longest shortest fixed form of a double (the smallest subnormal) has 327 characters.
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, written.ec == std::errc() ? written.ptr : buffer);
#else
    return decimal::shortestFixed(value);
#endif
}

LeadingNumber parseLeadingDecimal(std::string_view text) {
#ifdef TAVELO_LIBRARY_CONVERSIONS
    // from_chars stops where decimalNumberLength does for a number that begins with a digit or
    // a "." after an optional sign (no "inf", "nan" or hexadecimal then), and gives the value
    // parseDecimal gives for those characters. A value out of range takes the long way, for
    // parseDecimal's reading of it.
    const char* const data = text.data();
    const std::size_t n = text.size();
    const std::size_t sign = n > 0 && (data[0] == '+' || data[0] == '-') ? 1 : 0;
    if (sign < n && (isDigit(data[sign]) || data[sign] == '.')) {
        double value = 0.0;
        const char* begin = data + (data[0] == '+' ? 1 : 0);
        const auto [end, error] = std::from_chars(begin, data + n, value);
        if (error == std::errc()) {
            return {static_cast<std::size_t>(end - data), {value, std::nullopt}};
        }
    }
#endif
    const std::size_t length = decimalNumberLength(text);
    if (length == 0) {
        return {0, {0.0, ParseError::NotANumber}};
    }
    return {length, parseDecimal(text.substr(0, length))};
}
