// The conversions that the WebAssembly build uses in place of the library's floating-point
// to_chars and from_chars, held to those on this platform, which has both.
#include "core/decimal_conversion.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Doubles from every binade: random bit patterns (subnormals among them), values near 1 as
// coordinates are, and round decimal values.
std::vector<double> sampleDoubles() {
    std::mt19937_64 random(20240611);
    std::vector<double> values = {5e-324,
                                  2.2250738585072014e-308,
                                  2.2250738585072009e-308,
                                  1.7976931348623157e308,
                                  0.5,
                                  1.0,
                                  0.1,
                                  0.015625,
                                  9.5,
                                  0.125,
                                  999999.5,
                                  123456789012345678.0,
                                  1 + 0x1p-52};
    for (int i = 0; i < 8000; ++i) {
        const double any = std::bit_cast<double>(random());
        if (std::isfinite(any) && any != 0.0) {
            values.push_back(any);
        }
    }
    std::uniform_real_distribution<double> unit(-1.2, 1.2);
    for (int i = 0; i < 8000; ++i) {
        values.push_back(unit(random));
    }
    for (int i = 0; i < 2000; ++i) {
        values.push_back(static_cast<double>(random() % 2000001) / 1e6); // 0.000001 steps
        values.push_back(static_cast<double>(random() % 200001) / 2e5);  // halves of 1e-5
    }
    return values;
}

std::string libraryScientific(double value, int digits) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, digits - 1)
                         .ptr;
    const std::string text(buffer, end);
    std::string mantissa;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            mantissa += text[i];
        }
    }
    return mantissa + "e" + std::to_string(std::stoi(text.substr(e + 1)));
}

std::string libraryFixed(double value, int decimals) {
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals)
            .ptr;
    return {buffer, end};
}

// The exact decimal value of a double, all its digits.
std::string exactText(double value) {
    char buffer[1200];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 1100)
            .ptr;
    return {buffer, end};
}

// Decimal text of the mid-point between two positive doubles, from their exact digits: the
// number whose rounding is a tie, the hardest case for a reader.
std::string midpointText(double low, double high) {
    // Both as digit strings at the same scale, from fixed notation with enough decimals.
    char a[1500];
    char b[1500];
    const auto endA = std::to_chars(a, a + sizeof a, low, std::chars_format::fixed, 1080).ptr;
    const auto endB = std::to_chars(b, b + sizeof b, high, std::chars_format::fixed, 1080).ptr;
    std::string x(a, endA);
    std::string y(b, endB);
    x.erase(std::remove(x.begin(), x.end(), '.'), x.end());
    y.erase(std::remove(y.begin(), y.end(), '.'), y.end());
    const std::size_t width = std::max(x.size(), y.size());
    x.insert(0, width - x.size(), '0');
    y.insert(0, width - y.size(), '0');
    // (x + y) / 2, digit by digit from the top with the remainder carried down.
    std::string sum(width + 1, '0');
    int carry = 0;
    for (std::size_t i = width; i-- > 0;) {
        const int d = (x[i] - '0') + (y[i] - '0') + carry;
        sum[i + 1] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    sum[0] = static_cast<char>('0' + carry);
    std::string half;
    int remainder = 0;
    for (const char c : sum) {
        const int d = remainder * 10 + (c - '0');
        half += static_cast<char>('0' + d / 2);
        remainder = d % 2;
    }
    half += remainder != 0 ? "5" : "0";
    // half holds the mid-point times 10^1081 (one decimal more than the inputs).
    return half + "e-1081";
}

} // namespace

TEST(DecimalConversion, SignificantDigitsAsTheLibraryRoundsThem) {
    const std::vector<double> values = sampleDoubles();
    for (int digits = 1; digits <= 17; ++digits) {
        for (const double value : values) {
            const decimal::Significant own = decimal::significantDigits(value, digits);
            ASSERT_EQ(own.digits + "e" + std::to_string(own.exponent),
                      libraryScientific(value, digits))
                << exactText(value) << " to " << digits << " digits";
        }
    }
}

// The shortest digits, on the samples and on every power of two, where the gap below a double
// is half the gap above and the nearest decimal of the fewest digits may not read back.
TEST(DecimalConversion, ShortestDigitsAsTheLibraryGivesThem) {
    std::vector<double> values = sampleDoubles();
    for (int power = -1074; power <= 1023; ++power) {
        values.push_back(std::ldexp(1.0, power));
    }
    for (const double value : values) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific)
                             .ptr;
        const std::string text(buffer, end);
        const std::size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
        const decimal::Significant own = decimal::shortestDigits(value);
        ASSERT_EQ(own.digits + "e" + std::to_string(own.exponent),
                  mantissa + "e" + std::to_string(std::stoi(text.substr(e + 1))))
            << exactText(value);
    }
}

TEST(DecimalConversion, SignificantDigitsOfTiesAndCarries) {
    const struct {
        double value;
        int digits;
        const char* text;
        int exponent;
    } cases[] = {
        {0.125, 2, "12", -1}, // a tie: to the even digit
        {0.375, 2, "38", -1}, // a tie: to the even digit, upwards
        {9.5, 1, "1", 1},     // a tie that carries into a new digit
        {999999.5, 6, "100000", 6},
        {0.1, 17, "10000000000000001", -1}, // the digits of the double, not of the text
        {5e-324, 3, "494", -324},
        {-2.5, 1, "2", 0}, // the sign is not a digit
    };
    for (const auto& c : cases) {
        const decimal::Significant own = decimal::significantDigits(c.value, c.digits);
        EXPECT_EQ(own.digits, c.text) << c.value;
        EXPECT_EQ(own.exponent, c.exponent) << c.value;
    }
}

TEST(DecimalConversion, FixedDigitsAsTheLibraryRoundsThem) {
    std::vector<double> values = sampleDoubles();
    values.erase(
        std::remove_if(values.begin(), values.end(), [](double v) { return std::fabs(v) > 1e30; }),
        values.end());
    values.insert(values.end(), {-0.0, 0.0, 1e300, -1.7976931348623157e308, 0.000005, 0.5, 1.5, 2.5,
                                 0.015625, -0.000004});
    for (int decimals = 0; decimals <= 9; ++decimals) {
        for (const double value : values) {
            ASSERT_EQ(decimal::fixedDigits(value, decimals), libraryFixed(value, decimals))
                << exactText(value) << " to " << decimals << " decimals";
        }
    }
}

TEST(DecimalConversion, ShortestFixedAsTheLibraryWritesIt) {
    std::vector<double> values = sampleDoubles();
    // Beside powers of two (the interval that reads back is narrower below), whole numbers
    // above 2^53 and below, and values a rounding away from a shorter decimal.
    for (int e = -1074; e <= 1023; e += 7) {
        const double power = std::ldexp(1.0, e);
        values.insert(values.end(),
                      {power, std::nextafter(power, 0.0), std::nextafter(power, 1e308)});
    }
    values.insert(values.end(),
                  {std::ldexp(1.0, 60), 1e23, 9007199254740993.0, 1e16, 4503599627370495.5,
                   0.30000000000000004, 0.1 + 0.2 - 0.3, 1.0 / 3.0, -150.25, 5e-324});
    for (const double value : values) {
        char buffer[400];
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
        ASSERT_EQ(decimal::shortestFixed(value), std::string(buffer, end)) << exactText(value);
    }
}

TEST(DecimalConversion, ParsesAsTheLibraryReads) {
    std::mt19937_64 random(7);
    std::vector<std::string> texts = {"0",
                                      "-0.000",
                                      "+12.5",
                                      "1e-400",
                                      "-1e-400",
                                      "2.4703282292062327e-324", // just below half the smallest
                                      "2.4703282292062328e-324", // just above it
                                      "4.9406564584124654e-324",
                                      "2.2250738585072011e-308",
                                      "1.7976931348623157e308",
                                      "1.7976931348623158e308", // rounds down to the largest
                                      "9007199254740993",       // 2^53 + 1, a tie
                                      "9007199254740993.0000000000000000000001",
                                      "0.1",
                                      "123456789012345678901234567890e-50",
                                      ".5E+3",
                                      "00000000000000000000000000000000000001.5"};
    // The shortest and the 17-digit text of random doubles.
    for (int i = 0; i < 5000; ++i) {
        const double any = std::bit_cast<double>(random());
        if (!std::isfinite(any)) {
            continue;
        }
        char buffer[64];
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, any).ptr);
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, any,
                                                 std::chars_format::scientific, 16)
                                       .ptr);
    }
    // Random digit strings with a point and an exponent anywhere.
    std::uniform_int_distribution<int> length(1, 30);
    std::uniform_int_distribution<int> exponent(-360, 330);
    for (int i = 0; i < 5000; ++i) {
        std::string text = (random() % 2 != 0) ? "-" : "";
        const int n = length(random);
        const int point = static_cast<int>(random() % static_cast<unsigned>(n + 1));
        for (int d = 0; d < n; ++d) {
            if (d == point) {
                text += '.';
            }
            text += static_cast<char>('0' + random() % 10);
        }
        text += "e" + std::to_string(exponent(random));
        texts.push_back(text);
    }
    // Exact ties between neighbouring doubles, and the numbers just beside them.
    for (int i = 0; i < 300; ++i) {
        double low = std::fabs(std::bit_cast<double>(random()));
        if (!std::isfinite(low) || i % 3 == 0) {
            low = std::ldexp(static_cast<double>(random() >> 11), -52 - static_cast<int>(i % 40));
        }
        const double high = std::nextafter(low, INFINITY);
        if (!std::isfinite(high)) {
            continue;
        }
        const std::string tie = midpointText(low, high);
        const std::size_t e = tie.find('e');
        texts.push_back(tie);
        texts.push_back(tie.substr(0, e) + "000000001" + "e-1090"); // just above the tie
        // tie - 10^-1100: the tie's digits less one, then nineteen nines.
        std::string below = tie.substr(0, e);
        std::size_t d = below.size();
        while (below[--d] == '0') {
            below[d] = '9';
        }
        --below[d];
        texts.push_back(below + std::string(19, '9') + "e-1100"); // just below it
    }

    for (const std::string& text : texts) {
        const decimal::Parsed own = decimal::parseDigits(text);
        double library = 0.0;
        const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
        const auto [end, error] = std::from_chars(begin, text.data() + text.size(), library);
        ASSERT_EQ(end, text.data() + text.size()) << text;
        if (error == std::errc::result_out_of_range) {
            // Beyond the largest double, or below the smallest: 0 of the text's sign.
            const bool large = std::fabs(std::strtod(text.c_str(), nullptr)) > 1;
            EXPECT_EQ(own.overflow, large) << text;
            EXPECT_EQ(own.value, 0.0) << text;
            EXPECT_EQ(std::signbit(own.value), !large && text.front() == '-') << text;
        } else {
            ASSERT_FALSE(own.overflow) << text;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(own.value),
                      std::bit_cast<std::uint64_t>(library))
                << text << ": " << exactText(own.value) << " against " << exactText(library);
        }
    }
}
