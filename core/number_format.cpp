#include "core/number_format.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <system_error>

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

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

std::string formatGeneral(double value) {
    if (value == 0.0 || !std::isfinite(value)) {
        return value == 0.0 ? "0" : (std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf"));
    }
    // to_chars writes "." whatever the C library's locale, with printf's exact rounding.
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                       std::chars_format::scientific, 14);
    *written.ptr = '\0';
    // buffer holds d.dddddddddddddde[+-]XX: 15 significant digits and a decimal exponent.
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (isDigit(*p)) {
            digits += *p;
        }
    }
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string text = value < 0 ? "-" : "";
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
        return text;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        text += digits;
        text.append(integerDigits - digits.size(), '0');
    } else {
        text += digits.substr(0, integerDigits);
        text += '.';
        text += digits.substr(integerDigits);
    }
    return text;
}

std::string formatFixed(double value, int decimals) {
    if (isExactTie(value, decimals)) {
        // The next double away from zero lies just past the tie, so nearest rounding takes it
        // away from zero as well.
        value = std::nextafter(value, value < 0 ? -INFINITY : INFINITY);
    }
    // The largest double has 309 integer digits: 400 characters hold any value to 9 decimals.
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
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
    // The text is a plain decimal number now; the C locale keeps "." the decimal point.
    const std::string copy(text);
    errno = 0;
    const double value = strtod_l(copy.c_str(), nullptr, cLocale());
    if (errno == ERANGE && std::isinf(value)) {
        return {0.0, ParseError::OutOfRange};
    }
    return {value, std::nullopt};
}
