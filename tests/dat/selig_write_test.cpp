// formatSelig and writeSelig: today's bytes, and a file that always reads back as its points.
#include "core/airfoil_io.h"
#include "core/airfoil_layouts.h"
#include "core/number_format.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kAirfoils = TAVELO_AIRFOILS_DIR;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Airfoil airfoilOf(std::string title, std::vector<Point> points) {
    return {std::move(title), std::move(points), {}};
}

std::string formatted(const Airfoil& airfoil) {
    const Result<std::string> bytes = formatSelig(airfoil);
    EXPECT_TRUE(bytes.ok()) << bytes.reason();
    return bytes.ok() ? *bytes : std::string();
}

TEST(FormatFixed, EightDecimalsRoundTheExactBinaryValueHalfAwayFromZero) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1.00000000"},
        {0.00126, "0.00126000"},
        {-0.0006400, "-0.00064000"},
        {-0.0, "0.00000000"},
        {-0.000000004, "0.00000000"}, // rounds to zero: no minus sign
        {-0.000000005, "-0.00000001"},
        {100.0, "100.00000000"},
        {-12.5, "-12.50000000"},
        // Exact binary ties at the eighth decimal: 2^-9 = 0.001953125 is one (0.00195312|5),
        // where rounding half to even would keep the 2; 2^-27 = 0.0000000074505... is none.
        {std::ldexp(1.0, -9), "0.00195313"},
        {-std::ldexp(1.0, -9), "-0.00195313"},
        {std::ldexp(1.0, -27), "0.00000001"},
        // Decimal texts ending in 5 are no ties in binary: 0.000000015 is stored just below
        // its decimal and rounds down, 0.999999995 just above and rounds up.
        {0.000000015, "0.00000001"},
        {0.999999995, "1.00000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatFixed(c.value, 8), c.text) << c.value;
    }
}

TEST(SeligWrite, TitleThenOneAlignedLinePerPoint) {
    EXPECT_EQ(formatted(airfoilOf(
                  "NACA 0012(tavelo)",
                  {{20.0, 0.00126}, {0.5, -0.0601}, {0.0, 0.0}, {0.3, 0.0}, {20.0, -10.25}})),
              "NACA 0012(tavelo)\n"
              "20.00000000  0.00126000\n"
              " 0.50000000 -0.06010000\n"
              " 0.00000000  0.00000000\n"
              " 0.30000000  0.00000000\n"
              "20.00000000 -10.25000000\n");
}

// A .dat file of fewer than three points would not read back: no contour has fewer.
TEST(SeligWrite, FewerThanThreePointsAreRefused) {
    for (const std::size_t count : {0, 1, 2}) {
        const Airfoil airfoil = airfoilOf("T", std::vector<Point>(count, {1, 0}));
        EXPECT_EQ(formatSelig(airfoil).reason(),
                  "There are " + std::to_string(count) +
                      " new points; a .dat file holds at least three");
    }
}

// Points that would read back as other points, as written to eight decimals, are refused.
TEST(SeligWrite, PointsThatWouldReadBackOtherwiseAreRefused) {
    const struct {
        const char* what;
        std::vector<Point> points;
        std::string reason;
    } cases[] = {
        {"starting at the smallest x: one surface of a Lednicer listing",
         {{0.0, 0.0}, {0.5, 0.05}, {1.0, 0.0}},
         "The new points cannot be written as a .dat file: it would not read back (Line 2: the "
         "points run from the leading edge to x = 1 once: one surface, not a contour (read as "
         "Lednicer without counts)); save them as an .arf file"},
        {"both first x written 0.00000000",
         {{0.000000004, 0.0}, {0.0, 0.01}, {1.0, 0.0}},
         "The new points cannot be written as a .dat file: it would not read back (Line 2: the "
         "points run from the leading edge to x = 1 once: one surface, not a contour (read as "
         "Lednicer without counts)); save them as an .arf file"},
        {"a Lednicer listing",
         {{0, 0}, {0.5, 0.05}, {1, 0}, {0, 0}, {0.5, -0.05}, {1, 0}},
         "The new points cannot be written as a .dat file: it would read back as Lednicer "
         "without counts, 5 points in another order; save them as an .arf file"},
        {"a first point of whole numbers that reads as the counts of a Lednicer file too",
         {{3, 2}, {0, 0}, {0.5, 0.8}, {4, 1.9}, {0.5, -0.5}, {4, 1.8}},
         "The new points cannot be written as a .dat file: it would not read back (Line 2: "
         "'3.00000000  2.00000000' reads two ways that give different points: as Lednicer (5 "
         "points) and as Selig (6 points); the file is refused rather than read the wrong "
         "way); save them as an .arf file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(formatSelig(airfoilOf("T", c.points)).reason(), c.reason);
    }
    // The first x written 0.00000001 is a trailing edge again.
    const Airfoil nearly = airfoilOf("T", {{0.000000006, 0.0}, {0.0, 0.01}, {1.0, 0.0}});
    EXPECT_FALSE(formatSelig(nearly).ok());
    // Whole numbers that the Lednicer reading cannot take read back as the Selig contour.
    const std::string bytes = formatted(airfoilOf("T", {{39, 1}, {0, 0}, {39, -1}}));
    EXPECT_EQ(bytes.substr(bytes.find('\n') + 1, 24), "39.00000000  1.00000000\n");
}

// The writer compares what it reads back with the values it takes from its own digits: on the
// database's contours, as read, started at their smallest x, reversed, and scaled beyond 2^53
// units of the last decimal (where the digits are parsed instead), every file it writes reads
// back through the reader as Selig, as its points to eight decimals, and it refuses the others
// with the reader's reason.
TEST(SeligWrite, TheReadBackDecidesAsTheReaderOnTheBytes) {
    if (!fs::is_directory(kAirfoils / "uiuc")) {
        GTEST_SKIP() << "no " << kAirfoils / "uiuc";
    }
    std::vector<fs::path> files(fs::directory_iterator(kAirfoils / "uiuc"), {});
    std::sort(files.begin(), files.end());
    int written = 0;
    int refused = 0;
    for (std::size_t f = 0; f < files.size(); f += 10) {
        const Result<Airfoil> read = readAirfoil(slurp(files[f]), files[f].filename().string());
        if (!read) {
            continue;
        }
        const std::vector<Point>& points = read->points;
        const auto nose = std::min_element(points.begin(), points.end(),
                                           [](Point a, Point b) { return a.x < b.x; });
        std::vector<Point> fromNose(nose, points.end());
        fromNose.insert(fromNose.end(), points.begin(), nose);
        std::vector<Point> large = points;
        for (Point& p : large) {
            p = {p.x * 3e8, p.y * -3e8};
        }
        for (const std::vector<Point>& variant :
             {points, fromNose, std::vector<Point>(points.rbegin(), points.rend()), large}) {
            const Airfoil airfoil = airfoilOf(read->title, variant);
            const Result<std::string> bytes = formatSelig(airfoil);
            if (!bytes) {
                ++refused;
                EXPECT_TRUE(bytes.reason().starts_with(
                    "The new points cannot be written as a .dat file: it would "))
                    << bytes.reason();
                continue;
            }
            ++written;
            const Result<AirfoilRead> back = readAirfoilWithLayout(*bytes, "back");
            ASSERT_TRUE(back.ok()) << files[f] << ": " << back.reason();
            ASSERT_EQ(back->layout->name, "Selig") << files[f];
            ASSERT_EQ(back->airfoil.points.size(), variant.size()) << files[f];
            for (std::size_t i = 0; i < variant.size(); ++i) {
                ASSERT_EQ(back->airfoil.points[i].x,
                          parseDecimal(formatFixed(variant[i].x, 8)).value);
                ASSERT_EQ(back->airfoil.points[i].y,
                          parseDecimal(formatFixed(variant[i].y, 8)).value);
            }
        }
    }
    EXPECT_GT(written, 400);
    EXPECT_GT(refused, 50); // the contours started at the nose read as Lednicer listings
    // A title with a zero byte makes the bytes binary to the reader, and the file is refused.
    EXPECT_EQ(formatSelig(airfoilOf(std::string("A\0B", 3), {{1, 0}, {0, 0}, {1, -0.01}})).reason(),
              "The new points cannot be written as a .dat file: it would not read back (Line 1: "
              "a zero byte: the file holds binary data, not text); save them as an .arf file");
}

TEST(SeligWrite, AnEmptyTitleGivesAnEmptyTitleLine) {
    EXPECT_EQ(formatted(airfoilOf("", {{1, 0}, {0, 0}, {1, 0}})),
              "\n 1.00000000  0.00000000\n 0.00000000  0.00000000\n 1.00000000  0.00000000\n");
}

// A title that would read back as something else (a point, numbers, a comment) is put between
// parentheses, so that it reads back as a title.
TEST(SeligWrite, ATitleThatWouldReadAsDataIsWrittenBetweenParentheses) {
    const struct {
        const char* title;
        const char* line;
    } cases[] = {
        {"12 0.5", "(12 0.5)"},
        {" 12 0.5 ", "(12 0.5)"},
        {"1,0", "(1,0)"},
        {"2412", "(2412)"},
        {"# five", "(# five)"},
        {"! five", "(! five)"},
        {"0,5 0,1", "(0,5 0,1)"},
        {"1.0 0.0 ! TE", "(1.0 0.0 ! TE)"}, // a point with a fault
        {"nan nan", "(nan nan)"},
        {"x Cp", "(x Cp)"}, // columns of other quantities
        {"NACA 2412", "NACA 2412"},
        {"12 x", "12 x"},
        {"\xFE\xFF"
         "CA 23015",
         "(\xFE\xFF"
         "CA 23015)"}, // the bytes of a UTF-16 byte-order mark
    };
    for (const auto& c : cases) {
        const std::string bytes = formatted(airfoilOf(c.title, {{1, 0}, {0, 0}, {1, 0}}));
        EXPECT_EQ(bytes.substr(0, bytes.find('\n')), c.line) << c.title;
        const Result<Airfoil> back = readAirfoil(bytes, "t.dat");
        ASSERT_TRUE(back.ok()) << c.title << ": " << back.reason();
        EXPECT_EQ(back->title, c.line);
        EXPECT_EQ(back->points.size(), 3u);
    }
}

TEST(SeligWrite, LineEndsInTheTitleBecomeBlanks) {
    EXPECT_EQ(formatted(airfoilOf("two\r\nlines\n(tavelo)", {{1, 0}, {0, 0}, {1, 0}})),
              "two  lines (tavelo)\n 1.00000000  0.00000000\n"
              " 0.00000000  0.00000000\n 1.00000000  0.00000000\n");
}

TEST(SeligWrite, RefusesMorePointsThanTheReadersTakeAndNonFiniteValues) {
    std::vector<Point> points(limits::kMaxInputPoints, {0.5, 0.0});
    points.front() = {1.0, 0.0}; // a contour starting at a trailing edge
    points[50000] = {0.0, 0.0};
    EXPECT_TRUE(formatSelig(airfoilOf("T", points)).ok());
    points.push_back({1.0, 0.0});
    EXPECT_EQ(formatSelig(airfoilOf("T", points)).reason(),
              "There are 100001 new points; at most 100000 can be written");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(formatSelig(airfoilOf("T", {{1, 0}, {nan, 0}, {1, 0}})).reason(),
              "New point 2 is not a finite number and cannot be written");
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(formatSelig(airfoilOf("T", {{1, 0}, {0, inf}, {1, 0}})).ok());
}

TEST(SeligWrite, AWrittenFileReadsBackAsTheSameSeligContour) {
    const fs::path folder =
        fs::temp_directory_path() / ("tavelo-selig-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / "out.dat";

    const Airfoil airfoil =
        airfoilOf("GOE 187 (SCH\x81TTE-LANZ)(tavelo)",
                  {{1.0, 0.0013}, {0.3, 0.06}, {0.0, 0.0}, {0.3, -0.05}, {1.0, -0.0013}});
    ASSERT_TRUE(writeSelig(path.string(), airfoil).ok());
    EXPECT_EQ(slurp(path), formatted(airfoil));

    const Result<AirfoilRead> back = readAirfoilWithLayout(slurp(path), "out.dat");
    ASSERT_TRUE(back.ok()) << back.reason();
    EXPECT_EQ(back->layout->name, "Selig");
    EXPECT_EQ(back->airfoil.title, airfoil.title);
    EXPECT_EQ(back->airfoil.points, airfoil.points);

    // A refused write leaves the existing file as it was.
    const std::string before = slurp(path);
    EXPECT_FALSE(writeSelig(path.string(), airfoilOf("T", {{1, 0}})).ok());
    EXPECT_EQ(slurp(path), before);
    EXPECT_FALSE(writeSelig((folder / "no-such-folder" / "x.dat").string(), airfoil).ok());
    fs::remove_all(folder);
}

} // namespace
