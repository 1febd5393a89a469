#include "core/dat_file.h"
#include "core/module_common.h"
#include "core/number_format.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Module_Common;

namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string formatted() {
    std::string bytes;
    const Status status = formatSelig(bytes);
    EXPECT_TRUE(status.ok()) << status.reason();
    return bytes;
}

void setNewPoints(const std::vector<std::pair<double, double>>& points) {
    long i = 0;
    for (const auto& [x, y] : points) {
        ++i;
        XI(i) = x;
        YI(i) = y;
    }
    NI = static_cast<double>(i);
}

class SeligWrite : public ::testing::Test {
protected:
    void SetUp() override { resetToProgramStart(); }
};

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

TEST_F(SeligWrite, TitleThenOneAlignedLinePerNewPoint) {
    NewTitle = "NACA 0012(tavelo)";
    setNewPoints({{1.0, 0.00126}, {0.5, -0.0601}, {0.0, 0.0}, {-0.000000001, -10.25}});
    EXPECT_EQ(formatted(), "NACA 0012(tavelo)\n"
                           " 1.00000000  0.00126000\n"
                           " 0.50000000 -0.06010000\n"
                           " 0.00000000  0.00000000\n"
                           " 0.00000000 -10.25000000\n");
}

// A .dat file of fewer than three points would not read back: no contour has fewer.
TEST_F(SeligWrite, FewerThanThreePointsAreRefused) {
    for (const double count : {-3.0, 0.0, 1.0, 2.0, 2.9}) {
        NI = count;
        std::string bytes = "untouched";
        EXPECT_EQ(formatSelig(bytes).reason(), "There are " + formatGeneral(count) +
                                                   " new points; a .dat file holds at least three");
        EXPECT_EQ(bytes, "untouched");
    }
    NI.unset();
    std::string bytes;
    EXPECT_FALSE(formatSelig(bytes).ok());
}

// Points that start at the smallest x, as written to eight decimals, read back as a Lednicer
// listing, not as this contour: they are refused.
TEST_F(SeligWrite, PointsStartingAtTheSmallestXAreRefused) {
    const std::vector<std::vector<std::pair<double, double>>> refused = {
        {{0.0, 0.0}, {0.5, 0.05}, {1.0, 0.0}},
        {{0.000000004, 0.0}, {0.0, 0.01}, {1.0, 0.0}}, // both written 0.00000000
    };
    for (const auto& points : refused) {
        setNewPoints(points);
        std::string bytes = "untouched";
        EXPECT_EQ(formatSelig(bytes).reason().rfind("The new points start at the smallest x", 0),
                  0u);
        EXPECT_EQ(bytes, "untouched");
    }
    setNewPoints({{0.000000006, 0.0}, {0.0, 0.01}, {1.0, 0.0}}); // written 0.00000001 first
    std::string bytes;
    ASSERT_TRUE(formatSelig(bytes).ok());
    DatContour contour;
    EXPECT_TRUE(parseDat(bytes, "written.dat", contour).ok());
}

TEST_F(SeligWrite, AnUnsetTitleGivesAnEmptyTitleLine) {
    setNewPoints({{1, 0}, {0, 0}, {1, 0}});
    EXPECT_EQ(formatted(), "\n 1.00000000  0.00000000\n 0.00000000  0.00000000\n"
                           " 1.00000000  0.00000000\n");
}

// A title of two numbers would read back as the first point.
TEST_F(SeligWrite, ATitleOfTwoNumbersIsWrittenSoItReadsBackAsATitle) {
    NewTitle = std::string("12 0.5");
    setNewPoints({{1, 0}, {0, 0}, {1, 0}});
    const std::string bytes = formatted();
    EXPECT_EQ(bytes.substr(0, bytes.find('\n')), "(12 0.5)");
    resetToProgramStart();
    ASSERT_TRUE(Read_Dat(std::string_view(bytes), "t.dat").ok());
    EXPECT_EQ(Title.get(), "(12 0.5)");
    EXPECT_EQ(N.get(), 3);
}

TEST_F(SeligWrite, LineEndsInTheTitleBecomeBlanks) {
    NewTitle = std::string("two\r\nlines\n(tavelo)");
    setNewPoints({{1, 0}, {0, 0}, {1, 0}});
    EXPECT_EQ(formatted(), "two  lines (tavelo)\n 1.00000000  0.00000000\n"
                           " 0.00000000  0.00000000\n 1.00000000  0.00000000\n");
}

TEST_F(SeligWrite, RefusesMoreThanAThousandPointsAndNonFiniteValues) {
    std::string bytes = "untouched";
    NI = 1000.0;
    XI(1) = 1.0; // a contour starting at a trailing edge
    EXPECT_TRUE(formatSelig(bytes).ok());
    NI = 1001.0;
    bytes = "untouched";
    Status status = formatSelig(bytes);
    EXPECT_EQ(status.reason(), "There are 1001 new points; at most 1000 can be written");
    EXPECT_EQ(bytes, "untouched");

    setNewPoints({{1, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {1, 0}});
    status = formatSelig(bytes);
    EXPECT_EQ(status.reason(), "New point 2 is not a finite number and cannot be written");
    YI(2) = 0;
    XI(2) = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(formatSelig(bytes).ok());
}

TEST_F(SeligWrite, WrittenFileReadsBackAsTheSameSeligContour) {
    const fs::path folder =
        fs::temp_directory_path() / ("tavelo-selig-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / "out.dat";

    NewTitle = "GOE 187 (SCH\x81TTE-LANZ)(tavelo)";
    setNewPoints({{1.0, 0.0013}, {0.3, 0.06}, {0.0, 0.0}, {0.3, -0.05}, {1.0, -0.0013}});
    ASSERT_TRUE(Write_Selig(path.string()).ok());
    EXPECT_EQ(slurp(path), formatted());

    resetToProgramStart();
    DatContour contour;
    ASSERT_TRUE(parseDat(slurp(path), "out.dat", contour).ok());
    EXPECT_EQ(contour.layout, DatLayout::Selig);
    EXPECT_EQ(contour.title, "GOE 187 (SCH\x81TTE-LANZ)(tavelo)");
    EXPECT_EQ(contour.x, (std::vector<double>{1.0, 0.3, 0.0, 0.3, 1.0}));
    EXPECT_EQ(contour.y, (std::vector<double>{0.0013, 0.06, 0.0, -0.05, -0.0013}));

    // A refused write leaves the existing file as it was.
    const std::string before = slurp(path);
    NI = 1001.0;
    EXPECT_FALSE(Write_Selig(path.string()).ok());
    EXPECT_EQ(slurp(path), before);
    NI = 1.0;
    EXPECT_FALSE(Write_Selig((folder / "no-such-folder" / "x.dat").string()).ok());
    fs::remove_all(folder);
}

} // namespace
