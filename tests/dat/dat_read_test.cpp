// The .dat layouts through readAirfoil: the Selig and Lednicer files of the database with their
// quirks, the file overloads, and how an .arf file is told from a .dat file.
#include "core/airfoil_io.h"
#include "core/airfoil_layouts.h"
#include "core/layouts/text.h"
#include "core/number_format.h"
#include "tests/point_printer.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Files that read: the layout found and the contour in contour order.
struct ReadCase {
    const char* what;
    std::string bytes;
    const char* layout;
    std::vector<Point> points;
    std::string title;
};

TEST(DatRead, MessyFilesReadAsTheirLayout) {
    const std::vector<ReadCase> cases = {
        {"CR LF, tabs, blanks around title and numbers",
         "  T  \t\r\n\t1.0\t\t0.0  \r\n 0.0 0.0\r\n1.0 -0.01\r\n",
         "Selig",
         {{1, 0}, {0, 0}, {1, -0.01}},
         "T"},
        {"text lines that begin with a sign or a point but no digit",
         "T\n-- upper --\n.dat file\n1 0\n0 0\n1 0\n",
         "Selig",
         {{1, 0}, {0, 0}, {1, 0}},
         "T"},
        {"percent Selig with a whole trailing-edge y of 2",
         "P\n100 2\n99 2.1\n0 0\n100 -2\n",
         "Selig",
         {{100, 2}, {99, 2.1}, {0, 0}, {100, -2}},
         "P"},
        {"Selig whose chord is 2 starts at the whole point 2 0",
         "C\n2 0\n1.5 0.1\n0 0\n2 0\n",
         "Selig",
         {{2, 0}, {1.5, 0.1}, {0, 0}, {2, 0}},
         "C"},
        {"Lednicer whose surfaces start at two points: both kept",
         "L\n2 2\n0 0.00001\n1 0.01\n\n0 0\n1 -0.01\n",
         "Lednicer",
         {{1, 0.01}, {0, 0.00001}, {0, 0}, {1, -0.01}},
         "L"},
        {"Lednicer counts in the wrong order: the blocks decide",
         "L\n 2. 3.\n0 0\n0.5 0.05\n1 0\n\n\n0 0\n1 0\n",
         "Lednicer",
         {{1, 0}, {0.5, 0.05}, {0, 0}, {1, 0}},
         "L"},
        {"empty title line leaves no title",
         "\n1 0\n0 0\n1 0\n",
         "Selig",
         {{1, 0}, {0, 0}, {1, 0}},
         ""},
        // Once refused: a comma between the numbers, and a title that is the first point.
        {"a comma between the numbers",
         "T\n1 0\n0.5, 0.1\n0 0\n1 0\n",
         "Selig",
         {{1, 0}, {0.5, 0.1}, {0, 0}, {1, 0}},
         "T"},
        {"no title: the first line is a point",
         "1 0\n0 0\n1 0\n",
         "Selig",
         {{1, 0}, {0, 0}, {1, 0}},
         ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<AirfoilRead> read = readAirfoilWithLayout(c.bytes, "case.dat");
        ASSERT_TRUE(read.ok()) << read.reason();
        EXPECT_EQ(read->layout->name, c.layout);
        EXPECT_EQ(read->airfoil.points, c.points);
        EXPECT_EQ(read->airfoil.title, c.title);
    }
}

TEST(DatRead, TheFileOverloadNamesTheFileAsGiven) {
    const fs::path folder = fs::temp_directory_path() / ("tavelo-dat-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "good.dat", std::ios::binary) << "S\n1 0\n0 0\n1 0\n";
    std::ofstream(folder / "bad.dat", std::ios::binary) << "S\n1 0\n0 0 0\n";

    const Result<Airfoil> good = readAirfoilFile((folder / "good.dat").string());
    ASSERT_TRUE(good.ok()) << good.reason();
    EXPECT_EQ(good->points, (std::vector<Point>{{1, 0}, {0, 0}, {1, 0}}));

    const std::string bad = (folder / "bad.dat").string();
    EXPECT_EQ(readAirfoilFile(bad).reason(),
              bad + ": Line 3: 3 numbers where two, x and y, belong: '0 0 0' (read as Selig)");
    const std::string missing = (folder / "missing.dat").string();
    EXPECT_EQ(readAirfoilFile(missing).reason(),
              missing + ": Cannot open '" + missing + "': No such file or directory");
    EXPECT_EQ(readAirfoilFile(folder.string()).reason(),
              folder.string() + ": Cannot open '" + folder.string() + "': Is a directory");
    EXPECT_EQ(readAirfoilFile("").reason(), ": Cannot open '': no file name given");
    fs::remove_all(folder);
}

// The .arf check: after the title the next field is a count alone on its line.
TEST(DatRead, AnArfFileIsToldByItsCountAloneOnItsLine) {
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
        {"\"two\r\nlines, 3\"\r\n 51 \r\n", true},          // a quoted title spans lines
        {"\"T\" (mod)\r\n 51 \r\n", true},                  // after the closing quote: skipped
        {"\"T\r\n 0.9\n\r1 \"\r\n 3 \r\n 1 1 0\r\n", true}, // numbers inside the quotes
        {"T, 51\r\n  1  1.00000  0.00000\r\n", true},       // the count on the title line
        {"T\r\n 5.1E1\r\n", true},
        {"T\r\r\n 51 \r\r\n", true},                                      // CR CR LF
        {"NACA 2412\n  1.00000  0.00130\n", false},                       // Selig
        {"NACA 0012\n  66.  66.\n\n0 0\n", false},                        // Lednicer
        {"NACA 23015\r\n\r\n 1.0000 0.00158\r\n", false},                 // Selig, blank line first
        {"Ornithopter airfoil.\r\nS1020\r\n 1.00000 0.00000\r\n", false}, // two title lines
        {"NACA 63,3\n 1.0 0.0\n 0.5 0.1\n", false},                       // a comma in a .dat title
        {"NACA 63,3\n\n 1.0 0.0\n", false},
        {"T\r\n 51 points\r\n", false},
        {"T\r\n 1.0,0.0\r\n", false},             // a point with a comma, not a count
        {"NACA\n 3\n1.0 0.0\n0 0\n1 0\n", false}, // points without numbers under a count
        {"NACA 63,3-418\r\n 3 \r\n1.0 0.0\r\n", false},
        {"T\r\n 3 \r\n\r\n  1,1.0,0.0\r\n", true},
        {"1.0,0.0\r\n0.9,0.01\r\n", false},
        {"1.0 0.0\n", false}, // nothing after the first line
        {"T", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const Result<layouts::Text> text = layouts::splitText(c.bytes);
        ASSERT_TRUE(text.ok());
        EXPECT_EQ(layouts::isArf(*text), c.arf) << c.bytes.substr(0, 60);
    }
}

// Each line is read as numbers only when every word between its separators is a number as
// parseDecimal reads it, to the same bits; anything else is a line of text, a faulty one when it
// begins like a number. The lines of numbers take a quicker road than the others, so the table
// holds the lines at its edges.
TEST(SplitText, ALineIsNumbersExactlyWhenEveryWordReadsAsOne) {
    using layouts::RowKind;
    const struct {
        const char* line;
        RowKind kind;
        std::vector<const char*> words; // Numbers: the words, each read by parseDecimal
        bool commas = false;
        const char* text = nullptr; // the row's text, when not the line itself
    } cases[] = {
        {" 1.0  0.5 ", RowKind::Numbers, {"1.0", "0.5"}, false, "1.0  0.5"},
        {"\t-0.5\t+.25\t", RowKind::Numbers, {"-0.5", "+.25"}, false, "-0.5\t+.25"},
        {"-0 5.", RowKind::Numbers, {"-0", "5."}},
        {"1.5E+3 2e-2 00012.5000", RowKind::Numbers, {"1.5E+3", "2e-2", "00012.5000"}},
        {"1e-400 -1e-400", RowKind::Numbers, {"1e-400", "-1e-400"}}, // below the smallest double
        {"0.1234567890123456789012 3", RowKind::Numbers, {"0.1234567890123456789012", "3"}},
        {"1;2", RowKind::Numbers, {"1", "2"}, true},
        {"1 ; 2", RowKind::Numbers, {"1", "2"}, true},
        {"1, 2", RowKind::Numbers, {"1", "2"}, true},
        {"1,5 2,5", RowKind::DecimalComma, {}},
        {"0.5x 1", RowKind::Text, {}},
        {"1.0e 2", RowKind::Text, {}},
        {"1-2 3", RowKind::Text, {}}, // a number that runs into a sign is no two numbers
        {"1 2e+", RowKind::Text, {}},
        {"1e400 0", RowKind::Text, {}},
        {"+-1 0", RowKind::Text, {}},
        {"--1 0", RowKind::Text, {}},
        {"1 2;", RowKind::Text, {}},
        {"1;;2", RowKind::Text, {}},
        {"1 2 # remark", RowKind::Text, {}},
        {"0x1A 2", RowKind::Text, {}},
        {"inf 0", RowKind::Text, {}},
        {". 1", RowKind::Text, {}},
        {"   ", RowKind::Blank, {}, false, ""},
        {"# 1 2", RowKind::Comment, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        for (const char* end : {"", "\n", "\r\n", "\r", "\r\r\n"}) {
            // A line end, then another line; or the line alone, with no line end.
            const std::string bytes = std::string(c.line) + end + (*end == '\0' ? "" : "T");
            const Result<layouts::Text> text = layouts::splitText(bytes);
            ASSERT_TRUE(text.ok());
            ASSERT_EQ(text->rows.size(), *end == '\0' ? 1u : 2u) << "line end " << end;
            const layouts::Row& row = text->rows.front();
            EXPECT_EQ(row.kind, c.kind);
            EXPECT_EQ(row.text, c.text != nullptr ? c.text : c.line);
            if (c.kind != RowKind::Numbers) {
                EXPECT_TRUE(row.values.empty());
                continue;
            }
            EXPECT_EQ(row.commas, c.commas);
            ASSERT_EQ(row.values.size(), c.words.size());
            for (std::size_t i = 0; i < c.words.size(); ++i) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(row.values[i]),
                          std::bit_cast<std::uint64_t>(parseDecimal(c.words[i]).value))
                    << c.words[i];
            }
            if (*end != '\0') {
                EXPECT_EQ(text->rows[1].line, 2);
                EXPECT_EQ(text->rows[1].text, "T");
            }
        }
    }
}

} // namespace
