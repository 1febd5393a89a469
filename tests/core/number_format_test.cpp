/*
 * Pins down how numbers become text and text becomes numbers. The formatters are held to tables of
 * exact strings, covering rounding, carries, signed zero and non-finite values, and the C notation
 * is also compared with std::to_chars over thousands of doubles. The parser is checked from both
 * sides: what it accepts with which value, and which of two errors it gives otherwise. The last
 * test repeats a few of these checks under comma-decimal locales, then puts the process's locale
 * back.
 */
#include "core/number_format.h"

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

TEST(FormatFixed, PointLinePatternOfFiveDecimals) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1.00000"},
        {12.5, "12.50000"},
        {0.000004, "0.00000"},
        {-0.0123456, "-0.01235"},
        {0.95106, "0.95106"},
        {-0.00487, "-0.00487"},
        {100.0, "100.00000"},
        {-0.000004, "0.00000"}, // rounds to zero: no minus sign
        {-0.0, "0.00000"},
        {0.000005, "0.00001"}, // the double lies just above 5e-6
        {0.015625, "0.01563"}, // exactly halfway: away from zero, not to even
        {-0.015625, "-0.01563"},
        {0.078125, "0.07813"},
        {2.5, "2.50000"},
        {0.100005, "0.10000"}, // the double lies below the halfway point
        {1234567.000005, "1234567.00001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatFixed(c.value, 5), c.text) << c.value;
    }
}

TEST(FormatGeneral, FreeFormNumber) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {51, "51"},
        {-5, "-5"},
        {40.5, "40.5"},
        {0.2, "0.2"},
        {1 + 1.0 / 5, "1.2"},
        {1 + 16.0 / 5, "4.2"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "0"},
        {1000, "1000"},
        {1e20, "100000000000000000000"},
        {1e-7, "0.0000001"},
        {1.2345678901234567, "1.23456789012346"},
        {123456789012345678.0, "123456789012346000"},
    };
    // The expected texts keep 15 significant digits and never use an exponent. So 0.1 + 0.2,
    // stored as 0.30000000000000004, gives 0.3, and the last three of 18 integer digits turn into
    // zeros: 123456789012345678 gives 123456789012346000.
    for (const auto& c : cases) {
        EXPECT_EQ(formatGeneral(c.value), c.text) << c.value;
    }
}

// The one formatter of messages and report lines: C's %g (the tool's warning, --report) and
// plain notation (method 1's messages), at any number of digits.
TEST(FormatNumber, BothNotations) {
    const struct {
        double value;
        int digits;
        Notation notation;
        const char* text;
    } cases[] = {
        {1e-5, 6, Notation::C, "1e-05"},
        {0.0001, 6, Notation::C, "0.0001"},
        {123456789, 6, Notation::C, "1.23457e+08"},
        {100000, 6, Notation::C, "100000"},
        {1e6, 6, Notation::C, "1e+06"},
        {9.9999996, 6, Notation::C, "10"},
        {-0.00123456789, 9, Notation::C, "-0.00123456789"},
        {1.5e300, 9, Notation::C, "1.5e+300"},
        {-0.0, 6, Notation::C, "-0"},
        {NAN, 6, Notation::C, "nan"},
        {-INFINITY, 9, Notation::C, "-inf"},
        {1 + 0x1p-52, 17, Notation::Plain, "1.0000000000000002"},
        {1 + 0x1p-52, 6, Notation::Plain, "1"},
        {1e20, 6, Notation::Plain, "100000000000000000000"},
        {-1.5e-7, 6, Notation::Plain, "-0.00000015"},
        {9.9999996, 6, Notation::Plain, "10"},
        {-0.0, 15, Notation::Plain, "0"},
        {NAN, 15, Notation::Plain, "NaN"},
        {-INFINITY, 15, Notation::Plain, "-Inf"},
    };
    // The notations differ in more than the exponent: C keeps the sign of negative zero and writes
    // nan and -inf, Plain drops that sign and writes NaN and -Inf. Rounding may carry into a new
    // digit: 9.9999996 to 6 digits is 10 in both.
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.value, c.digits, c.notation), c.text)
            << c.value << " to " << c.digits << " digits";
    }
}

TEST(FormatNumber, CNotationIsTheLibrarysGeneralFormat) {
    // The fixed seed gives the same doubles on every run, so a failure can be repeated.
    std::mt19937_64 random(3);
    // Values near the limits where the general format changes to an exponent, and exact ties:
    // 999999.5 lies halfway between two neighbours at 6 digits, one of them 1e+06.
    std::vector<double> values = {0.0001, 0.00009999995, 999999.5, 1e15, 123456.5};
    for (int i = 0; i < 3000; ++i) {
        // Any 64 random bits read as a double reach every sign and exponent, subnormals too;
        // infinities and NaN are dropped below.
        const double any = std::bit_cast<double>(random());
        if (std::isfinite(any)) {
            values.push_back(any);
            // Random bits seldom give everyday sizes, so the same digits are also moved to an
            // exponent from -30 to 29. For example 12 has ilogb 3; with i = 31 the shift is -3 + 1
            // = -2, giving 3.
            values.push_back(std::ldexp(any, -std::ilogb(any) + static_cast<int>(i % 60) - 30));
        }
    }
    for (const int digits : {1, 6, 9, 15, 17}) {
        for (const double value : values) {
            char buffer[64];
            // to_chars writes no terminating null, so the expected string is built from the two
            // pointers. At 17 digits the longest text is far shorter than the buffer.
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                           std::chars_format::general, digits)
                                 .ptr;
            ASSERT_EQ(formatNumber(value, digits, Notation::C), std::string(buffer, end))
                << digits << " digits";
        }
    }
}

TEST(ParseDecimal, AcceptsWholeDecimalNumbers) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"5", 5},
        {"-5", -5},
        {"+5", 5},
        {"5.", 5},
        {".5", 0.5},
        {"-.0006400", -6.4e-4},
        {"1.0E+00", 1},
        {"1e-3", 1e-3},
        {"2E5", 2e5},
        {"0.95106", 0.95106},
        {"1e-400", 0},
        {"100.00000", 100},
        // Below the smallest double: 0; near it, the subnormal value.
        {"0.000000000000000000001e-390", 0},
        {"4.9e-324", 4.9e-324},
        {"1e-310", 1e-310},
        {"+1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const auto& c : cases) {
        const ParsedNumber parsed = parseDecimal(c.text);
        EXPECT_FALSE(parsed.error) << c.text;
        EXPECT_EQ(parsed.value, c.value) << c.text;
    }
    // The comparison above takes -0.0 and 0.0 as equal, so the sign kept by a negative zero or a
    // negative underflow needs its own check.
    EXPECT_TRUE(std::signbit(parseDecimal("-0.000000").value));
    EXPECT_TRUE(std::signbit(parseDecimal("-1e-400").value));
    EXPECT_FALSE(std::signbit(parseDecimal("+1e-400").value));
}

TEST(ParseDecimal, RefusesEverythingElse) {
    for (const char* text : {"", ".", "-", "+.", "1e", "1e+", "E5", "abc", "1,5", "1.2.3", "0x10",
                             "inf", "nan", "1d5", " 5", "5 ", "--5", "1e5.5"}) {
        EXPECT_EQ(parseDecimal(text).error, ParseError::NotANumber) << text;
    }
    // Size is judged from digits and exponent together: 0.00001e314 is 1e309, above the largest
    // double (about 1.8e308), though its first digits look small. Too large is an error, whereas
    // too small reads as 0 in the test above.
    for (const char* text : {"1e999", "-1e400", "2e308", "+1.7976931348623159e308", "0.00001e314",
                             "1e99999999999999999999999", "123456789012e300"}) {
        EXPECT_EQ(parseDecimal(text).error, ParseError::OutOfRange) << text;
    }
}

TEST(DecimalNumberLength, TheLongestStartThatIsANumber) {
    const struct {
        const char* text;
        std::size_t length;
    } cases[] = {{"40.5x", 4}, {"40,5", 2}, {"1e", 1},  {"1e+", 1}, {"1e+5", 4}, {"-.5E+3", 6},
                 {"5.", 2},    {"..5", 0},  {"abc", 0}, {"", 0},    {"+", 0},    {"1.2.3", 3}};
    // An exponent counts only with a digit after it, so 1e+ stops after the 1 while 1e+5 is taken
    // whole.
    for (const auto& c : cases) {
        EXPECT_EQ(decimalNumberLength(c.text), c.length) << c.text;
    }
}

// The window sets the C library's locale from the environment; a comma-decimal locale must not
// reach the numbers written to files or read from them.
TEST(NumberFormat, UsesADecimalPointInEveryLocale) {
    // A null argument only asks for the current locale. The name is copied because later setlocale
    // calls may overwrite the returned text.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    int tried = 0;
    for (const char* name : {"de_DE.UTF-8", "tr_TR.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) == nullptr) {
            continue;
        }
        ++tried;
        EXPECT_EQ(formatFixed(-0.015625, 5), "-0.01563") << name;
        EXPECT_EQ(formatFixed(1.0, 8), "1.00000000") << name;
        EXPECT_EQ(formatGeneral(40.5), "40.5") << name;
        EXPECT_EQ(formatGeneral(1e-7), "0.0000001") << name;
        EXPECT_EQ(parseDecimal("0.5").value, 0.5) << name;
        EXPECT_TRUE(parseDecimal("0,5").error.has_value()) << name;
    }
    // Restored before the skip below, which returns from the test; otherwise later tests would run
    // in the last locale set.
    std::setlocale(LC_ALL, before.c_str());
    if (tried == 0) {
        GTEST_SKIP()
            << "neither de_DE.UTF-8 nor tr_TR.UTF-8 is installed (scripts/install-deps.sh)";
    }
}
