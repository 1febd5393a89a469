#include "core/dat_file.h"
#include "core/module_common.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace Module_Common;

namespace {

struct Point {
    double x, y;
    bool operator==(const Point&) const = default;
};

void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

std::vector<Point> pointsOf(const DatContour& contour) {
    std::vector<Point> points;
    for (std::size_t i = 0; i < contour.x.size(); ++i) {
        points.push_back({contour.x[i], contour.y[i]});
    }
    return points;
}

std::vector<Point> inputPoints() {
    std::vector<Point> points;
    for (long i = 1; i <= N; ++i) {
        points.push_back({X(i), Y(i)});
    }
    return points;
}

std::vector<Point> newPoints() {
    std::vector<Point> points;
    for (long i = 1; i <= NI; ++i) {
        points.push_back({XI(i), YI(i)});
    }
    return points;
}

// A Selig contour of n points: x falls from 1 to 0 and rises back, y on either side.
std::string seligBytes(int n) {
    std::ostringstream out;
    out << "BIG\n";
    for (int i = 0; i < n; ++i) {
        const double x = std::abs(1.0 - 2.0 * i / (n - 1));
        out << x << " " << (2 * i < n ? 0.01 : -0.01) << "\n";
    }
    return out.str();
}

class DatRead : public ::testing::Test {
protected:
    void SetUp() override { resetToProgramStart(); }
};

// Files that read: the layout found and the contour in .arf order.
struct ReadCase {
    const char* what;
    std::string bytes;
    DatLayout layout;
    std::vector<Point> points;
    std::string title;
};

const std::vector<ReadCase>& readCases() {
    static const std::vector<ReadCase> cases = {
        {"plain Selig",
         "NACA X\n1 0.001\n0 0\n1 -0.001\n",
         DatLayout::Selig,
         {{1, 0.001}, {0, 0}, {1, -0.001}},
         "NACA X"},
        {"CR LF, tabs, blanks around title and numbers",
         "  T  \t\r\n\t1.0\t\t0.0  \r\n 0.0 0.0\r\n1.0 -0.01\r\n",
         DatLayout::Selig,
         {{1, 0}, {0, 0}, {1, -0.01}},
         "T"},
        {"lone CR line ends and no final line end",
         "T\r1 0\r0 0\r1 0",
         DatLayout::Selig,
         {{1, 0}, {0, 0}, {1, 0}},
         "T"},
        {"number spellings",
         "T\n1.0E+00 -0.000000\n.5 -.0006400\n+0 0e0\n1. 5E-1\n",
         DatLayout::Selig,
         {{1, -0.0}, {0.5, -0.00064}, {0, 0}, {1, 0.5}},
         "T"},
        {"blank lines and text lines before the points; blank lines among them",
         "T\n\nOrnithopter airfoil.\nS1020\n\n1 0\n\n0 0\n1 0\n\n\n0.9 -0.01\n",
         DatLayout::Selig,
         {{1, 0}, {0, 0}, {1, 0}, {0.9, -0.01}},
         "T"},
        {"text lines that begin with a sign or a point but no digit",
         "T\n-- upper --\n.dat file\n1 0\n0 0\n1 0\n",
         DatLayout::Selig,
         {{1, 0}, {0, 0}, {1, 0}},
         "T"},
        {"title bytes kept, comma and non-ASCII",
         "GOE (SCH\x81TTE, 2)\n1 0\n0 0\n1 0\n",
         DatLayout::Selig,
         {{1, 0}, {0, 0}, {1, 0}},
         "GOE (SCH\x81TTE, 2)"},
        {"percent Selig: first point 100 0 is a point, not counts",
         "P\n100.000 0\n60 3\n0 0\n60 -3\n100 0\n",
         DatLayout::Selig,
         {{100, 0}, {60, 3}, {0, 0}, {60, -3}, {100, 0}},
         "P"},
        {"percent Selig with a whole trailing-edge y of 2",
         "P\n100 2\n99 2.1\n0 0\n100 -2\n",
         DatLayout::Selig,
         {{100, 2}, {99, 2.1}, {0, 0}, {100, -2}},
         "P"},
        {"Selig whose chord is 2 starts at the whole point 2 0",
         "C\n2 0\n1.5 0.1\n0 0\n2 0\n",
         DatLayout::Selig,
         {{2, 0}, {1.5, 0.1}, {0, 0}, {2, 0}},
         "C"},
        {"Lednicer with the shared leading edge kept once",
         "L\n3. 3.\n\n0 0\n0.5 0.05\n1 0.001\n\n0 0\n0.5 -0.04\n1 -0.001\n",
         DatLayout::Lednicer,
         {{1, 0.001}, {0.5, 0.05}, {0, 0}, {0.5, -0.04}, {1, -0.001}},
         "L"},
        {"Lednicer whose surfaces start at two points: both kept",
         "L\n2 2\n0 0.00001\n1 0.01\n\n0 0\n1 -0.01\n",
         DatLayout::Lednicer,
         {{1, 0.01}, {0, 0.00001}, {0, 0}, {1, -0.01}},
         "L"},
        {"Lednicer counts in the wrong order: the blocks decide",
         "L\n 2. 3.\n0 0\n0.5 0.05\n1 0\n\n\n0 0\n1 0\n",
         DatLayout::Lednicer,
         {{1, 0}, {0.5, 0.05}, {0, 0}, {1, 0}},
         "L"},
        {"Lednicer counts far above the blocks: the blocks decide",
         "L\n61. 61.\n0 0\n1 0.01\n\n0 0\n1 -0.01\n",
         DatLayout::Lednicer,
         {{1, 0.01}, {0, 0}, {1, -0.01}},
         "L"},
        {"Lednicer without a blank line: counts that add up split the block",
         "L\n2 3\n0 0\n1 0.01\n0 0\n0.5 -0.02\n1 -0.01\n",
         DatLayout::Lednicer,
         {{1, 0.01}, {0, 0}, {0.5, -0.02}, {1, -0.01}},
         "L"},
        {"Lednicer in percent of the chord",
         "L\n3 2\n0 0\n50 6\n100 0\n\n0 0\n100 0\n",
         DatLayout::Lednicer,
         {{100, 0}, {50, 6}, {0, 0}, {100, 0}},
         "L"},
        {"empty title line leaves no title",
         "\n1 0\n0 0\n1 0\n",
         DatLayout::Selig,
         {{1, 0}, {0, 0}, {1, 0}},
         ""},
    };
    return cases;
}

TEST_F(DatRead, MessyFilesReadAsTheirLayout) {
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.what);
        DatContour contour;
        const Status status = parseDat(c.bytes, "case.dat", contour);
        ASSERT_TRUE(status.ok()) << status.reason();
        EXPECT_EQ(contour.layout, c.layout);
        EXPECT_EQ(pointsOf(contour), c.points);
        EXPECT_EQ(contour.title, c.title);
        EXPECT_EQ(contour.hasTitle, !c.title.empty());
    }
}

TEST_F(DatRead, NegativeZeroStaysAsWritten) {
    DatContour contour;
    ASSERT_TRUE(parseDat("T\n1 -0.000000\n0 0\n1 0\n", "z.dat", contour).ok());
    EXPECT_TRUE(std::signbit(contour.y[0]));
}

// Files that are refused: the reason names the file, the line, and what is wrong.
struct RefusalCase {
    const char* what;
    std::string bytes;
    std::string reason;
};

TEST_F(DatRead, AmbiguousOrBrokenFilesAreRefusedWithTheLine) {
    const std::vector<RefusalCase> cases = {
        {"empty file", "", "f.dat: The file is empty"},
        {"title only", "T\r\n\r\n", "f.dat: The file holds a title and no points"},
        {"text lines only", "T\nno numbers here\n", "f.dat: The file holds a title and no points"},
        {"no title: the first line is a point", "1 0\n0 0\n1 0\n",
         "f.dat: Line 1: two numbers, a point, where the title belongs"},
        {"text among the points", "T\n1 0\n0 0\nend of data\n1 0\n",
         "f.dat: Line 4: text 'end of data' among the points"},
        {"three numbers on a line", "T\n1 0\n0 0 0\n1 0\n",
         "f.dat: Line 3: 3 words where two numbers, x and y, belong"},
        {"a point with a comment after it", "T\n1 0\n0 0 !LE\n1 0\n",
         "f.dat: Line 3: 3 words where two numbers, x and y, belong"},
        {"one number on a line", "T\n1 0\n0\n1 0\n",
         "f.dat: Line 3: 1 words where two numbers, x and y, belong"},
        {"a decimal comma", "T\n1 0\n0,5 0,1\n1 0\n", "f.dat: Line 3: '0,5' is not a number"},
        {"a comma between the numbers", "T\n1 0\n0.5, 0.1\n1 0\n",
         "f.dat: Line 3: '0.5,' is not a number"},
        {"a line beginning like a number is no text line, even before the points",
         "T\n2412 airfoil\n1 0\n0 0\n1 0\n", "f.dat: Line 2: 'airfoil' is not a number"},
        {"a number too large", "T\n1 0\n0 1e999\n1 0\n", "f.dat: Line 3: '1e999' is too large"},
        {"not a number after a number", "T\n1 0\n0 0x1\n1 0\n",
         "f.dat: Line 3: '0x1' is not a number"},
        {"two points are not a contour", "T\n1 0\n0 0\n",
         "f.dat: The file holds 2 points; a contour needs at least three"},
        {"Selig listing that starts at the leading edge", "T\n0 0\n0.5 0.05\n1 0\n0.5 -0.04\n",
         "f.dat: Line 2: the points start at the leading edge (the smallest x), not at a "
         "trailing edge: a Lednicer listing without its counts line?"},
        {"Lednicer with a lower count of 0: one open curve", "C\n  84.   0.\n\n0 0\n0.5 0.1\n1 1\n",
         "f.dat: Line 2: the counts 84 0 announce no lower surface: one open curve is not a "
         "contour"},
        {"Lednicer in one block that the counts do not split", "L\n3 3\n0 0\n1 0.01\n0 0\n1 0\n",
         "f.dat: Line 3: the 4 points after the counts form one block, and the counts 3 3 do not "
         "divide it into two surfaces"},
        {"Lednicer with three blocks", "L\n2 2\n0 0\n1 0\n\n0 0\n1 0\n\n0 0\n1 0\n",
         "f.dat: Line 9: a third block of points begins; a Lednicer file holds two, the upper "
         "and the lower surface"},
        {"Lednicer surface of one point", "L\n2 2\n0 0\n1 0\n\n1 0\n",
         "f.dat: Line 6: the lower surface holds only one point"},
        {"Lednicer upper surface from the trailing edge", "L\n3 3\n1 0.01\n0 0\n\n0 0\n1 0\n",
         "f.dat: Line 3: the upper surface runs from x = 1 to x = 0, not from the leading edge "
         "to the trailing edge"},
        {"Lednicer counts and then nothing but text", "L\n2 2\nupper surface\n",
         "f.dat: Line 3: text 'upper surface' among the points"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        DatContour contour;
        contour.title = "before";
        contour.x = {42.0};
        const Status status = parseDat(c.bytes, "f.dat", contour);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.reason(), c.reason);
        EXPECT_EQ(contour.title, "before");
        EXPECT_EQ(contour.x, std::vector<double>{42.0});
    }
}

TEST_F(DatRead, CapacityIsAThousandPointsInEitherLayout) {
    DatContour contour;
    ASSERT_TRUE(parseDat(seligBytes(1000), "big.dat", contour).ok());
    EXPECT_EQ(contour.x.size(), 1000u);

    Status status = parseDat(seligBytes(1001), "big.dat", contour);
    EXPECT_EQ(status.reason(), "big.dat: The file holds 1001 points; at most 1000 can be read");

    // Lednicer: 501 + 501 points with a shared leading edge are 1001 on the contour.
    std::ostringstream lednicer;
    lednicer << "L\n501. 501.\n";
    for (int surface = 0; surface < 2; ++surface) {
        lednicer << "\n";
        for (int i = 0; i <= 500; ++i) {
            lednicer << i / 500.0 << " " << (surface == 0 ? 0.01 : -0.01) * (i > 0) << "\n";
        }
    }
    status = parseDat(lednicer.str(), "big.dat", contour);
    EXPECT_EQ(status.reason(), "big.dat: The file holds 1001 points; at most 1000 can be read");
}

TEST_F(DatRead, SuccessFillsTheStateAsAnArfReadDoes) {
    const std::string bytes = "  Clark  \n3. 3.\n\n0 0\n0.5 0.05\n1 0.001\n\n0 0\n0.5 -0.04\n1 0\n";
    ASSERT_TRUE(Read_Dat(bytes, "clark.dat").ok());
    const std::vector<Point> contour = {{1, 0.001}, {0.5, 0.05}, {0, 0}, {0.5, -0.04}, {1, 0}};
    EXPECT_EQ(Title.get(), "Clark");
    EXPECT_EQ(N.get(), 5.0);
    EXPECT_EQ(inputPoints(), contour);
    EXPECT_EQ(NI.get(), 5.0);
    EXPECT_EQ(newPoints(), contour);
    EXPECT_FALSE(Loaded.isSet());
    EXPECT_FALSE(NewTitle.isSet());
}

TEST_F(DatRead, PercentFileIsRescaledLikeAnArfFile) {
    ASSERT_TRUE(Read_Dat(std::string("P\n100 0\n50 6\n0 0\n50 -4\n100 0\n"), "p.dat").ok());
    EXPECT_EQ(inputPoints(),
              (std::vector<Point>{{1, 0}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}, {1, 0}}));
    EXPECT_EQ(newPoints(), (std::vector<Point>{{100, 0}, {50, 6}, {0, 0}, {50, -4}, {100, 0}}));
}

TEST_F(DatRead, RefusedFileChangesNothing) {
    ASSERT_TRUE(Read_Dat(std::string("First\n1 0.5\n0 0\n1 -0.5\n0.5 -0.5\n"), "a.dat").ok());
    NewTitle = "kept";
    Loaded = true;
    // Four good points, then a broken line: nothing of it may land in the state.
    const Status status =
        Read_Dat(std::string("Second\n0.9 1\n0.1 0\n0.9 -1\n0.8 -1\nx\n"), "b.dat");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.reason(), "b.dat: Line 6: text 'x' among the points");
    EXPECT_EQ(Title.get(), "First");
    EXPECT_EQ(N.get(), 4.0);
    const std::vector<Point> first = {{1, 0.5}, {0, 0}, {1, -0.5}, {0.5, -0.5}};
    EXPECT_EQ(inputPoints(), first);
    EXPECT_EQ(newPoints(), first);
    EXPECT_EQ(NewTitle.get(), "kept");
    EXPECT_TRUE(Loaded.get());
}

TEST_F(DatRead, StreamAndPathOverloadsReadTheSameAndNameTheFile) {
    const fs::path folder = fs::temp_directory_path() / ("tavelo-dat-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string good = "S\n1 0\n0 0\n1 0\n";
    std::ofstream(folder / "good.dat", std::ios::binary) << good;
    std::ofstream(folder / "bad.dat", std::ios::binary) << "S\n1 0\n0 0 0\n";

    ASSERT_TRUE(Read_Dat((folder / "good.dat").string()).ok());
    EXPECT_EQ(inputPoints(), (std::vector<Point>{{1, 0}, {0, 0}, {1, 0}}));
    resetToProgramStart();
    std::istringstream in(good);
    ASSERT_TRUE(Read_Dat(in, "good.dat").ok());
    EXPECT_EQ(inputPoints(), (std::vector<Point>{{1, 0}, {0, 0}, {1, 0}}));

    EXPECT_EQ(Read_Dat((folder / "bad.dat").string()).reason(),
              "bad.dat: Line 3: 3 words where two numbers, x and y, belong");
    const std::string missing = (folder / "missing.dat").string();
    EXPECT_EQ(Read_Dat(missing).reason(),
              "Cannot open '" + missing + "': No such file or directory");
    EXPECT_EQ(Read_Dat(folder.string()).reason(),
              "Cannot open '" + folder.string() + "': Is a directory");
    EXPECT_EQ(Read_Dat(std::string()).reason(), "Cannot open '': no file name given");
    fs::remove_all(folder);
}

} // namespace

TEST(LooksLikeArf, TheFieldAfterTheTitleIsACountAloneOnItsLine) {
    const std::string longTitle(5000, 'T');
    const struct {
        std::string bytes;
        bool arf;
    } cases[] = {
        {"NACA 2412\r\n 35 \r\n  1  1.00000  0.00130\r\n", true},
        {"T\n\t3,\n1,1,0", true},
        {"T\r\n\r\n  35\r\n", true},
        {"\r\n 51 \r\n  1  1.00000  0.00000\r\n", true},             // no title
        {longTitle + "\r\n 51 \r\n  1  1.00000  0.00000\r\n", true}, // past any first block
        {"\"NACA 63,3-418\"\r\n 51 \r\n", true},
        {"\"two\r\nlines, 3\"\r\n 51 \r\n", true},    // a quoted title spans lines
        {"\"T\" (mod)\r\n 51 \r\n", true},            // after the closing quote: skipped
        {"T, 51\r\n  1  1.00000  0.00000\r\n", true}, // the count on the title line
        {"T\r\n 5.1E1\r\n", true},
        {"NACA 2412\n  1.00000  0.00130\n", false},                       // Selig
        {"NACA 0012\n  66.  66.\n\n0 0\n", false},                        // Lednicer
        {"NACA 23015\r\n\r\n 1.0000 0.00158\r\n", false},                 // Selig, blank line first
        {"Ornithopter airfoil.\r\nS1020\r\n 1.00000 0.00000\r\n", false}, // two title lines
        {"NACA 63,3\n 1.0 0.0\n 0.5 0.1\n", false},                       // a comma in a .dat title
        {"NACA 63,3\n\n 1.0 0.0\n", false},
        {"T\r\n 51 points\r\n", false},
        {"T\r\n 1.0,0.0\r\n", true}, // the .arf reader's count, then fields
        {"1.0 0.0\n", false},        // nothing after the first line
        {"T", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(looksLikeArf(c.bytes), c.arf) << c.bytes.substr(0, 60);
    }
}

// The tool tells the layout by looksLikeArf; every file of the database is a .dat file to it,
// and every .arf file an .arf file.
TEST(LooksLikeArf, AgreesWithTheReadersOnRealFiles) {
    namespace fs = std::filesystem;
    const auto slurp = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    if (!fs::is_directory(fs::path(TAVELO_AIRFOILS_DIR) / "uiuc")) {
        GTEST_SKIP() << "no airfoil files in " << TAVELO_AIRFOILS_DIR;
    }
    int checked = 0;
    for (const char* folder : {"uiuc", "dat"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(TAVELO_AIRFOILS_DIR) / folder)) {
            EXPECT_FALSE(looksLikeArf(slurp(entry.path()))) << entry.path();
            ++checked;
        }
    }
    for (const auto& entry : fs::directory_iterator(fs::path(TAVELO_AIRFOILS_DIR) / "arf")) {
        EXPECT_TRUE(looksLikeArf(slurp(entry.path()))) << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 1580);
}
