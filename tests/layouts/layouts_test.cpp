// readAirfoil over small files, one per layout and one per refusal.
#include "core/airfoil_io.h"
#include "core/airfoil_layouts.h"
#include "respacing/respace.h"
#include "tests/point_printer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Hands small files, held as strings, to readAirfoil and readAirfoilWithLayout and compares the
// outcome exactly: layout, title, points and line numbers of a file that reads, or the whole
// reason of one that is refused. The cases sit in tables run by loops, so covering another quirk
// means adding a row. The second argument of both readers is the file's name, with which the
// reasons begin. The rows of readCases must together meet every layout that airfoilLayouts()
// lists. Further tests read generated files at the size limit and the seed files on disk, and
// check the table of layouts itself.
struct ReadCase {
    // Shown by SCOPED_TRACE when a check fails, so it has to tell this row from the others.
    const char* what;
    // The file byte for byte, line ends included: several rows differ from a plain one just in CR,
    // LF, a byte-order mark or a byte outside ASCII.
    std::string bytes;
    // Must equal the name in the table of layouts. A file can look like one layout and be named as
    // another: comma-separated points without a header row are expected as "Selig", and "CSV"
    // needs the header.
    const char* layout;
    // Empty where the file has no title line of its own; a CSV header row does not count as one.
    std::string title;
    // In contour order, which need not be the file's order: the upper surface of a Lednicer
    // listing comes out reversed. The comparison is exact, so the numbers here must be the same
    // doubles that the text reads as.
    std::vector<Point> points;
    std::vector<long> lines;
};

// Each layout, with the quirks it is met with.
const std::vector<ReadCase>& readCases() {
    static const std::vector<ReadCase> cases = {
        {".arf",
         "NACA 2412\r\n 3 \r\n  1  1.00000  0.00130\r\n  2  0.00000  0.00000\r\n"
         "  3  1.00000  -0.00130\r\n",
         ".arf",
         "NACA 2412",
         {{1, 0.0013}, {0, 0}, {1, -0.0013}},
         {3, 4, 5}},
        {".arf with its title in quotes, holding a comma",
         "\"NACA 63,3-418\"\r\n 3 \r\n  1  1.0  0.0\r\n  2  0.0  0.0\r\n  3  1.0  0.0\r\n",
         ".arf",
         "NACA 63,3-418",
         {{1, 0}, {0, 0}, {1, 0}},
         {3, 4, 5}},
        {"Selig",
         "NACA X\n1 0.001\n0 0\n1 -0.001\n",
         "Selig",
         "NACA X",
         {{1, 0.001}, {0, 0}, {1, -0.001}},
         {2, 3, 4}},
        {"Selig without a title",
         "1.00000  0.00000\r\n0.5 0.05\r\n0 0\r\n0.5 -0.04\r\n1.00000  0.00000",
         "Selig",
         "",
         {{1, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.04}, {1, 0}},
         {1, 2, 3, 4, 5}},
        {"Selig with blank and comment lines anywhere, and every separator",
         "# from a web page\n\nNACA Y\n! x y\n1.0\t0.0\n\n0.5, 0.05\n# leading edge\n0;0\n"
         "0.5 ; -0.04\n1.0 ,\t0.0\n",
         "Selig",
         "NACA Y",
         {{1, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.04}, {1, 0}},
         {5, 7, 9, 10, 11}},
        {"Selig with notes after the points",
         "MH 16\n1 0\n0 0.01\n1 0\n\nhttp://example.org/mh16\n(c) 2004, 12 points of it\n"
         "0.12048 -0.03012->030119\n1 2 3\n2004\n",
         "Selig",
         "MH 16",
         {{1, 0}, {0, 0.01}, {1, 0}},
         {2, 3, 4}},
        {"Selig: text lines between the title and the points",
         "T\n\nOrnithopter airfoil.\nS1020\n\n1 0\n\n0 0\n1 0\n\n\n0.99 -0.001\n",
         "Selig",
         "T",
         {{1, 0}, {0, 0}, {1, 0}, {0.99, -0.001}},
         {6, 8, 9, 12}},
        {"Selig: number spellings",
         "T\n1.0E+00 -0.000000\n.5 -.0006400\n+0 0e0\n1. 5E-1\n",
         "Selig",
         "T",
         {{1, -0.0}, {0.5, -0.00064}, {0, 0}, {1, 0.5}},
         {2, 3, 4, 5}},
        {"Selig in percent of the chord, read as it stands",
         "P\n100.000 0\n60 3\n0 0\n60 -3\n100 0\n",
         "Selig",
         "P",
         {{100, 0}, {60, 3}, {0, 0}, {60, -3}, {100, 0}},
         {2, 3, 4, 5, 6}},
        {"Selig in millimetres, a title of one number",
         "2412\n250 0.3\n0 0\n250 -0.3\n",
         "Selig",
         "2412",
         {{250, 0.3}, {0, 0}, {250, -0.3}},
         {2, 3, 4}},
        {"Selig whose three points start at whole numbers that could be counts",
         "T\n39 1\n0 0\n39 -1\n",
         "Selig",
         "T",
         {{39, 1}, {0, 0}, {39, -1}},
         {2, 3, 4}},
        {"Lednicer, the shared leading edge kept once",
         "L\n3. 3.\n\n0 0\n0.5 0.05\n1 0.001\n\n0 0\n0.5 -0.04\n1 -0.001\n",
         "Lednicer",
         "L",
         {{1, 0.001}, {0.5, 0.05}, {0, 0}, {0.5, -0.04}, {1, -0.001}},
         {6, 5, 4, 9, 10}},
        {"Lednicer counts that disagree with the blocks: the blocks decide",
         "L\n61. 61.\n0 0\n1 0.01\n\n0 0\n1 -0.01\n",
         "Lednicer",
         "L",
         {{1, 0.01}, {0, 0}, {1, -0.01}},
         {4, 3, 7}},
        {"Lednicer in one block that the counts divide",
         "L\n2 3\n0 0\n1 0.01\n0 0\n0.5 -0.02\n1 -0.01\n",
         "Lednicer",
         "L",
         {{1, 0.01}, {0, 0}, {0.5, -0.02}, {1, -0.01}},
         {4, 3, 6, 7}},
        {"Lednicer in percent of the chord, with notes after it",
         "L\n3 2\n0 0\n50 6\n100 0\n\n0 0\n100 0\nDesigned in 1938\n",
         "Lednicer",
         "L",
         {{100, 0}, {50, 6}, {0, 0}, {100, 0}},
         {5, 4, 3, 8}},
        {"Lednicer without its counts line: two blocks",
         "0 0\n0.5 0.06\n1 0.001\n\n0 0\n0.5 -0.05\n1 -0.001\n",
         "Lednicer without counts",
         "",
         {{1, 0.001}, {0.5, 0.06}, {0, 0}, {0.5, -0.05}, {1, -0.001}},
         {3, 2, 1, 6, 7}},
        {"Lednicer without its counts line: one block, the second surface where x falls back",
         "T\n0 0\n0.5 0.06\n1 0.001\n0 -0.0000004\n0.5 -0.05\n1 -0.001\n",
         "Lednicer without counts",
         "T",
         {{1, 0.001}, {0.5, 0.06}, {0, 0}, {0, -0.0000004}, {0.5, -0.05}, {1, -0.001}},
         {4, 3, 2, 5, 6, 7}},
        {"OpenVSP .af",
         "DEMO GEOM AIRFOIL FILE \nNACA 23015\n0\tSym Flag (0 - No, 1 - Yes)\n"
         "3\tNum Pnts Upper\n3\tNum Pnts Lower\n0.0000\t0.0000\n0.5\t0.08\n1.00000\t0.0000\n\n"
         "0.0000\t-0.0000\n0.5\t-0.04\n1.0\t0.0\n",
         "OpenVSP .af",
         "NACA 23015",
         {{1, 0}, {0.5, 0.08}, {0, 0}, {0.5, -0.04}, {1, 0}},
         {8, 7, 6, 11, 12}},
        {"OpenVSP .af with Sym Flag 1: the lower surface mirrors the upper one",
         "DEMO GEOM AIRFOIL FILE \nNACA 0012\n1\tSym Flag (0 - No, 1 - Yes)\n3\tNum Pnts Upper\n"
         " 0.0000000 0.0000000\n 0.5 0.05\n 1.0000000 0.0012600\n",
         "OpenVSP .af",
         "NACA 0012",
         {{1, 0.00126}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {1, -0.00126}},
         {7, 6, 5, 6, 7}},
        {"OpenFAST AirfoilInfo coordinates, without the reference point",
         "   4   NumCoords   ! The number of coordinates in the airfoil shape file\n"
         "! x-y coordinate of airfoil reference\n!  x/c        y/c\n 0.323441       0\n"
         "! coordinates of airfoil shape\n 1.0e+00  1.9e-04\n 0.0 0.0\n 1.0 -1.9e-04\n",
         "OpenFAST AirfoilInfo",
         "",
         {{1, 0.00019}, {0, 0}, {1, -0.00019}},
         {6, 7, 8}},
        {"x / y_upper / y_lower table",
         "0.00000  0.00000   0.00000\n0.5  0.06  -0.04\n1.00000  0.00131  -0.00131\n",
         "x / y_upper / y_lower table",
         "",
         {{1, 0.00131}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}, {1, -0.00131}},
         {3, 2, 1, 2, 3}},
        {"CSV without a header",
         "1,0\n0.5,0.05\n0,0\n0.5,-0.04\n1,0\n",
         "Selig",
         "",
         {{1, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.04}, {1, 0}},
         {1, 2, 3, 4, 5}},
        {"CSV with a header row: the header names columns, not the airfoil",
         "x/c,y/c\r\n1.0,0.0\r\n0.0,0.0\r\n1.0,-0.001\r\n",
         "CSV",
         "",
         {{1, 0}, {0, 0}, {1, -0.001}},
         {2, 3, 4}},
        {"CSV with a header row and semicolons, three columns",
         "x; yu; yl\n0;0;0\n1;0.01;-0.01\n",
         "CSV",
         "",
         {{1, 0.01}, {0, 0}, {1, -0.01}},
         {3, 2, 3}},
        {"a title with a comma over CSV points is a title",
         "NACA 63,3-418\n1,0\n0,0\n1,0\n",
         "Selig",
         "NACA 63,3-418",
         {{1, 0}, {0, 0}, {1, 0}},
         {2, 3, 4}},
        {"CR CR LF, a UTF-8 byte-order mark and a DOS end-of-file mark",
         "\xEF\xBB\xBFT\r\r\n1 0\r\r\n0 0\r\r\n1 0\r\r\n\x1A",
         "Selig",
         "T",
         {{1, 0}, {0, 0}, {1, 0}},
         {2, 3, 4}},
        {"lone CR line ends, no final line end, title bytes kept",
         "GOE (SCH\x81TTE, 2)\r1 0\r0 0\r1 0",
         "Selig",
         "GOE (SCH\x81TTE, 2)",
         {{1, 0}, {0, 0}, {1, 0}},
         {2, 3, 4}},
    };
    return cases;
}

// Reads each row twice, once with the layout and once without, then turns the question round and
// asks whether the rows met all the layouts there are.
TEST(ReadAirfoil, EveryLayoutReadsInContourOrderWithTheLineOfEachPoint) {
    // Filled from what the reader reported, not from what the rows expect, so a layout counts as
    // covered when a file was really read as it.
    std::set<std::string> layoutsMet;
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.what);
        const Result<AirfoilRead> read = readAirfoilWithLayout(c.bytes, "case");
        // An ASSERT rather than an EXPECT, since the lines below look inside the result. It leaves
        // the whole test, so the rows after a refused one are not run and the coverage check at
        // the end is not reached.
        ASSERT_TRUE(read.ok()) << read.reason();
        EXPECT_EQ(read->layout->name, c.layout);
        EXPECT_EQ(read->airfoil.title, c.title);
        // Exact, but == holds -0.0 and 0.0 to be equal, so the row with y written as -0.000000
        // says nothing about the sign; NegativeZeroStaysAsWritten checks that.
        EXPECT_EQ(read->airfoil.points, c.points);
        EXPECT_EQ(read->airfoil.lines, c.lines);
        // Names repeat, as several rows share a layout; the set keeps each once.
        layoutsMet.insert(std::string(read->layout->name));
        // readAirfoil gives the same airfoil.
        const Result<Airfoil> plain = readAirfoil(c.bytes, "case");
        ASSERT_TRUE(plain.ok());
        EXPECT_EQ(plain->points, c.points);
    }
    // Catches a layout added to the table without a row in readCases. The message gives the name
    // of the layout that no row met.
    for (const AirfoilLayout& layout : airfoilLayouts()) {
        EXPECT_TRUE(layoutsMet.contains(std::string(layout.name))) << layout.name;
    }
}

// Uses std::signbit because a comparison with == could not tell -0.0 from 0.0: a reader that
// dropped the minus sign would still pass the other tests.
TEST(ReadAirfoil, NegativeZeroStaysAsWritten) {
    const Result<Airfoil> read = readAirfoil("T\n1 -0.000000\n0 0\n1 0\n", "z.dat");
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(std::signbit(read->points[0].y));
}

// A file that must not read. It has no layout field: where the reader had settled on a layout
// before refusing, the reason itself says so in its closing "(read as ...)".
struct RefusalCase {
    const char* what;
    // Has to be a std::string with its own length, since some files hold zero bytes; as a plain
    // character pointer they would end at the first of them.
    std::string bytes;
    // The complete text, beginning with the name passed to the reader, here "f". The line number,
    // the quoted piece of the file and the wording are all part of what is checked.
    std::string reason;
};

// Files that are refused: the reason names the file, the line and what stands there, and the
// layout the file was read as.
TEST(ReadAirfoil, FilesOfNoSingleContourOrOfTwoReadingsAreRefusedWithTheLine) {
    using namespace std::string_literals;
    // Files with zero bytes carry the s suffix, which keeps the bytes after the first zero. In
    // "\0001" the escape takes three octal digits and the 1 is a character of its own, so the
    // UTF-16 rows hold a zero byte beside each character. The UTF-32 row starts with the same FF
    // FE as the UTF-16 one and differs by the two zeros that follow. In the row with two readings,
    // the counts 3 2 fit the 5 points below them, while taking 3 2 as a point gives 6.
    const std::vector<RefusalCase> cases = {
        {"empty file", "", "f: The file is empty"},
        {"title only", "T\r\n\r\n", "f: The file holds a title and no points"},
        {"text lines only", "T\nno numbers here\n", "f: The file holds a title and no points"},
        {"UTF-16 with a byte-order mark", "\xFF\xFET\0\n\0001\0 \0000\0\n\0"s,
         "f: The file is UTF-16 text; save it as UTF-8"},
        {"UTF-16 without a byte-order mark", "\0T\0\n\0001\0 \0000\0\n\0000\0 \0000"s,
         "f: The file is UTF-16 text; save it as UTF-8"},
        {"UTF-32", "\xFF\xFE\0\0T\0\0\0"s, "f: The file is UTF-32 text; save it as UTF-8"},
        {"binary data", "T\n1 0\n\0\0\x01\x02 0\n"s,
         "f: Line 3: a zero byte: the file holds binary data, not text"},
        {"a control character among the points, shown escaped", "T\n1 0\n0 0\x1A\n1 0\n",
         "f: Line 3: '0 0\\x1A' where two, x and y, belong: '0\\x1A' is not a number (read as "
         "Selig)"},
        {"decimal commas", "T\n1,0 0,0\n0,05 0,01\n1,0 0,0\n",
         "f: Line 2: '1,0 0,0' reads as 1.0 0.0 with decimal commas, or as the 4 numbers 1, 0, "
         "0, 0 with commas between numbers; save the file with decimal points"},
        {"decimal commas with semicolons", "0,05;0,01\n",
         "f: Line 1: '0,05;0,01' reads as 0.05 0.01 with decimal commas, or as the 4 numbers 0, "
         "05, 0, 01 with commas between numbers; save the file with decimal points"},
        {"decimal commas after the first points", "T\n1 0\n0,5 0,1\n1 0\n",
         "f: Line 3: '0,5 0,1' reads as 0.5 0.1 with decimal commas, or as the 4 numbers 0, 5, "
         "0, 1 with commas between numbers; save the file with decimal points (read as Selig)"},
        {"a Lednicer and a Selig reading that differ",
         "T\n3 2\n0 0\n0.5 0.8\n4 1.9\n0.5 -0.5\n4 1.8\n",
         "f: Line 2: '3 2' reads two ways that give different points: as Lednicer (5 points) "
         "and as Selig (6 points); the file is refused rather than read the wrong way"},
        {"a polar",
         "MAXWELL, free transition\n-0.5 0.4489 0.0373 150000 -0.1420\n"
         "0.0 0.4727 0.0382 150000 -0.1360\n",
         "f: Line 2: a table of 5 columns per line, like a polar, not airfoil coordinates"},
        {"a polar of three columns", "MAXWELL\n0 0.2 0.01\n2 0.4 0.011\n4 0.6 0.013\n",
         "f: Line 2: the first row's y values 0.2 and 0.01 differ, where both surfaces meet at "
         "the leading edge: a table of 3 columns per line, like a polar, not x, y_upper and "
         "y_lower (read as x / y_upper / y_lower table)"},
        {"a table whose upper surface dips below the lower one", "0 0 0\n0.5 0.01 0.02\n1 0 0\n",
         "f: Line 2: y_upper 0.01 lies below y_lower 0.02: a table of 3 columns per line, like "
         "a polar, not x, y_upper and y_lower (read as x / y_upper / y_lower table)"},
        {"one number per line", "T\nsubtitle\n1\n0\n1\n",
         "f: Line 3: one number per line ('1'), not points of two numbers, x and y"},
        {"a count over points without numbers", "NACA\n 3\n1.0 0.0\n0 0\n1 0\n",
         "f: Line 2: '3' stands alone over points of two numbers: neither an .arf file (its "
         "points are numbered) nor a Selig file (it holds no count)"},
        {"two elements one after the other",
         "MAIN\n1 0\n0.5 0.05\n0 0\n0.5 -0.04\n1 0\n\n1.4 -0.1\n1.2 -0.05\n1.1 -0.1\n"
         "1.2 -0.12\n1.4 -0.1\n",
         "f: Line 8: after a blank line a second block of 5 points begins, and the one before it "
         "closes on itself: several elements, not one contour (read as Selig)"},
        {"two elements with a text line between them",
         "MAIN\n1 0\n0 0\n1 0\nFLAP\n1.4 -0.1\n1.1 -0.1\n1.4 -0.1\n",
         "f: Line 6: '1.4 -0.1' after the text on line 5 ('FLAP'): text among the points, or a "
         "second contour (read as Selig)"},
        {"one surface, trailing edge to leading edge", "T\n1 0\n0.5 0.05\n0 0\n",
         "f: Line 4: the points run from the trailing edge to the leading edge and stop there: "
         "one surface, not a contour (read as Selig)"},
        {"one surface, leading edge to trailing edge", "T\n0 0\n0.5 0.05\n1 0\n",
         "f: Line 2: the points run from the leading edge to x = 1 once: one surface, not a "
         "contour (read as Lednicer without counts)"},
        {"a contour that starts at its leading edge",
         "T\n0 0\n0.5 0.05\n1 0.001\n1 -0.001\n0.5 -0.04\n0 0\n",
         "f: Line 2: the points start at the leading edge and come back to it: a contour that "
         "starts at its leading edge, not at a trailing edge as a Selig file does (read as "
         "Lednicer without counts)"},
        {"points that start in the middle", "T\n0.5 0.05\n0 0\n0.5 -0.04\n1 0\n",
         "f: Line 2: the points start at x = 0.5, neither at a trailing edge (Selig) nor at the "
         "leading edge (Lednicer)"},
        {"a first pair far from the points that is no counts line",
         "T\n1.5 7\n0 0\n0.5 0.05\n1 0\n",
         "f: Line 2: '1.5 7' lies far from the points after it, and is no pair of Lednicer point "
         "counts either"},
        {"a point after the notes", "T\n1 0\n0 0\nend of data\n1 0\n",
         "f: Line 5: '1 0' after the text on line 4 ('end of data'): text among the points, or "
         "a second contour (read as Selig)"},
        {"three numbers among the points", "T\n1 0\n0 0 0\n1 0\n",
         "f: Line 3: 3 numbers where two, x and y, belong: '0 0 0' (read as Selig)"},
        {"a point with a remark after it", "T\n1 0\n0 0 LE\n1 0\n",
         "f: Line 3: '0 0 LE' where two, x and y, belong: 'LE' is not a number (read as Selig)"},
        {"a line before the points that begins like one", "T\n2412 airfoil\n1 0\n0 0\n1 0\n",
         "f: Line 2: '2412 airfoil' begins like a point, but 'airfoil' is not a number (read as "
         "Selig)"},
        {"a number too large", "T\n1 0\n0 1e999\n1 0\n",
         "f: Line 3: '0 1e999' where two, x and y, belong: '1e999' is too large (read as Selig)"},
        {"two points", "T\n1 0\n0 0\n",
         "f: The file holds 2 points; a contour needs at least three (read as Selig)"},
        {"Lednicer counts announcing no lower surface", "C\n  84.   0.\n\n0 0\n0.5 0.1\n1 1\n",
         "f: Line 2: the counts 84 0 announce no lower surface: one open curve is not a contour "
         "(read as Lednicer)"},
        {"Lednicer in one block that the counts do not divide", "L\n3 3\n0 0\n1 0.01\n0 0\n1 0\n",
         "f: Line 3: the 4 points after the counts form one block, and the counts 3 3 do not "
         "divide it into two surfaces (read as Lednicer)"},
        {"Lednicer with three blocks", "L\n2 2\n0 0\n1 0\n\n0 0\n1 0\n\n0 0\n1 0\n",
         "f: Line 9: a third block of points begins; a Lednicer file holds two, the upper and "
         "the lower surface (read as Lednicer)"},
        {"Lednicer surface of one point", "L\n2 2\n0 0\n1 0\n\n1 0\n",
         "f: Line 6: the lower surface holds only one point (read as Lednicer)"},
        {"Lednicer surface from the trailing edge", "L\n3 3\n1 0.01\n0 0\n\n0 0\n1 0\n",
         "f: Line 3: the upper surface runs from x = 1 to x = 0, not from the leading edge to "
         "the trailing edge (read as Lednicer)"},
        {"counts and then text", "L\n2 2\nupper surface\n",
         "f: The file holds 1 point; a contour needs at least three (read as Selig)"},
        {"Lednicer counts and then no points", "L\n2 2\n\n",
         "f: The file holds 1 point; a contour needs at least three (read as Selig)"},
        {"OpenFAST AirfoilInfo of tables only",
         "! AirfoilInfo\n\"DEFAULT\" InterpOrd\n 0 NumCoords ! none\n 1 NumTabs\n",
         "f: Line 3: NumCoords 0: an OpenFAST AirfoilInfo file of aerodynamic tables, with no "
         "airfoil coordinates (read as OpenFAST AirfoilInfo)"},
        {"OpenFAST AirfoilInfo whose count disagrees",
         " 5 NumCoords\n! reference\n 0.25 0\n! shape\n1 0\n0 0\n1 0\n",
         "f: Line 1: NumCoords 5 counts the reference point and 4 contour points; the file "
         "holds 4 points after it (read as OpenFAST AirfoilInfo)"},
        {"OpenVSP .af with fewer points than its counts",
         "AF\nN\n0 Sym Flag\n3 Num Pnts Upper\n3 Num Pnts Lower\n0 0\n0.5 0.1\n1 0\n\n0 0\n1 0\n",
         "f: Line 11: the file ends after 5 points, where the counts announce 3 upper and 3 "
         "lower points (read as OpenVSP .af)"},
        {"OpenVSP .af with another Sym Flag", "AF\nN\n2 Sym Flag\n",
         "f: Line 3: Sym Flag 2, where 0 or 1 belongs (read as OpenVSP .af)"},
        {".arf whose title holds an unquoted comma", "NACA 63,3-418\r\n 3 \r\n  1  1.0  0.0\r\n",
         "f: Line 1: the point count '3-418' is not a number (read as .arf)"},
        {".arf whose unquoted title holds a comma before a number",
         "NACA 63,3\r\n 51 \r\n  1  1.0  0.0\r\n  2  0.0  0.0\r\n  3  1.0  0.0\r\n",
         "f: Line 1: the title ends at its comma and '3' after it reads as the point count, "
         "while line 2 holds '51' alone; put the title between double quotes (read as .arf)"},
        {".arf that ends early", "T\r\n 3 \r\n  1  1.0  0.0\r\n  2  0.0  0.0\r\n",
         "f: The file ends before point 3 is complete (read as .arf)"},
    };
    // Uses the plain reader, as the layout of a refused file shows in the reason alone.
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Airfoil> read = readAirfoil(c.bytes, "f");
        // Stops the test at the first file that reads although it should not, because there would
        // be no reason to compare.
        ASSERT_FALSE(read.ok());
        // Compares the whole string, so rewording a message or moving its "(read as ...)" means
        // changing the rows with it.
        EXPECT_EQ(read.reason(), c.reason);
    }
}

// A small contour of five points, from the upper trailing edge round the leading edge.
const std::string kFive = "1 0.001\n0.5 0.05\n0 0\n0.5 -0.04\n1 -0.001\n";

// A line that looks like a point with a fault is refused where it stands: never taken for the
// title, a second title line or the notes, which would drop the point and read the rest.
TEST(ReadAirfoil, APointWithAFaultIsRefusedWhereverItStands) {
    const std::vector<RefusalCase> cases = {
        {"no title, a first point with a remark", "1.00000 0.00000 ! TE upper\n" + kFive,
         "f: Line 1: '1.00000 0.00000 ! TE upper' begins like a point, but '!' is not a number: "
         "a point with a fault, not a title (read as Selig)"},
        {"no title, a first point with a stray third column", "1 0.001 0\n0.5 0.05\n0 0\n1 0\n",
         "f: Line 1: 3 numbers where two, x and y, belong, as on line 2 after it: '1 0.001 0'"},
        {"no title, a letter O for a zero", "1 0.0O1\n" + kFive,
         "f: Line 1: '1 0.0O1' begins like a point, but '0.0O1' is not a number: a point with a "
         "fault, not a title (read as Selig)"},
        {"no title, nan", "nan nan\n" + kFive,
         "f: Line 1: 'nan nan' begins like a point, but 'nan' is not a number: a point with a "
         "fault, not a title (read as Selig)"},
        {"no title, indented with a no-break space in UTF-8",
         "\xC2\xA0"
         "1 0.001\n" +
             kFive,
         "f: Line 1: '\xC2\xA0"
         "1 0.001' begins like a point, but a no-break space (U+00A0) "
         "stands where a blank belongs: a point with a fault, not a title (read as Selig)"},
        {"a second title line that is a point with a fault", "T\n-1.#IND 0.05\n" + kFive,
         "f: Line 2: '-1.#IND 0.05' begins like a point, but '-1.#IND' is not a number (read "
         "as Selig)"},
        {"the last point nan", "T\n" + kFive + "NaN nan\n",
         "f: Line 7: 'NaN nan' where two, x and y, belong: 'NaN' is not a number (read as "
         "Selig)"},
        {"the last point with a letter O before its decimal point", "T\n" + kFive + "O.99 0\n",
         "f: Line 7: 'O.99 0' where two, x and y, belong: 'O.99' is not a number (read as "
         "Selig)"},
        {"the last point indented with a no-break space in Latin-1",
         "T\n" + kFive +
             "\xA0"
             "1 0\n",
         "f: Line 7: '\xA0"
         "1 0' where two, x and y, belong: a no-break space (U+00A0) stands "
         "where a blank belongs (read as Selig)"},
        {"a point in the middle with inf", "T\n1 0.001\ninf 0.05\n0 0\n0.5 -0.04\n1 -0.001\n",
         "f: Line 3: 'inf 0.05' where two, x and y, belong: 'inf' is not a number (read as "
         "Selig)"},
        {"a single word that begins like a number after the points", "T\n" + kFive + "0.0O1\n",
         "f: Line 7: '0.0O1' where two, x and y, belong: '0.0O1' is not a number (read as "
         "Selig)"},
        {"no title, a minus sign of Unicode",
         "1.0 \xE2\x88\x92"
         "0.001\n" +
             kFive,
         "f: Line 1: '1.0 \xE2\x88\x92"
         "0.001' begins like a point, but '\xE2\x88\x92"
         "0.001' is not a number: a point with a fault, not a title (read as Selig)"},
        {"no title, Fortran's exponent letter D in both numbers", "1.0D+00 1.0D-03\n" + kFive,
         "f: Line 1: '1.0D+00 1.0D-03' begins like a point, but '1.0D+00' is not a number: a "
         "point with a fault, not a title (read as Selig)"},
        {"the last point in Fortran's notation", "T\n" + kFive + "1.0D+00 -1.0D-03\n",
         "f: Line 7: '1.0D+00 -1.0D-03' where two, x and y, belong: '1.0D+00' is not a number "
         "(read as Selig)"},
        {"the last point with a minus sign of Unicode first",
         "T\n" + kFive +
             "\xE2\x88\x92"
             "1 0\n",
         "f: Line 7: '\xE2\x88\x92"
         "1 0' where two, x and y, belong: '\xE2\x88\x92"
         "1' is not a number (read as Selig)"},
        {"an OpenFAST contour whose reference point stands last",
         "  6   NumCoords\n! reference and shape\n1 -0.001\n0.5 -0.04\n0 0\n0.5 0.05\n"
         "1 0.001\n0.25 0\n",
         "f: Line 4: the contour after the reference point begins at (0.5, -0.04), inside the "
         "section: a reference point among its points, or missing before them (read as OpenFAST "
         "AirfoilInfo)"},
        {"a count of points that disagrees", "T\n6 points\n" + kFive,
         "f: Line 2: '6 points' announces 6 points, and the file holds 5 points: a point is "
         "missing or the count is wrong (read as Selig)"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Airfoil> read = readAirfoil(c.bytes, "f");
        // The message is built when the assertion fails, which is when the read succeeded, so
        // looking at the points there is valid. Their number helps to tell what happened: 5 points
        // would mean that the faulty line was dropped and kFive read alone.
        ASSERT_FALSE(read.ok()) << read->points.size() << " points read";
        EXPECT_EQ(read.reason(), c.reason);
    }
}

// Columns of other quantities than coordinates, told by their header or by values no section
// has, are refused saying what they look like.
TEST(ReadAirfoil, TablesOfOtherQuantitiesAreRefusedSayingWhatTheyHold) {
    // Pressure coefficients over x, from the trailing edge round the leading edge: Cp = 1 at
    // the stagnation point, down to -0.9 on the upper surface.
    const std::string cp = "1 0.2\n0.5 -0.6\n0.05 -0.9\n0 1\n0.05 0.3\n0.5 0.1\n1 0.2\n";
    const std::vector<RefusalCase> cases = {
        {"XFOIL's Cp output", "#    x        Cp  \n" + cp,
         "f: Line 1: the columns are named 'x        Cp': pressure coefficients, not airfoil "
         "coordinates x and y"},
        {"a CSV file of x and Cp", "x,Cp\n1,0.2\n0.5,-0.6\n0,1\n0.5,0.1\n1,0.2\n",
         "f: Line 1: the columns are named 'x,Cp': pressure coefficients, not airfoil "
         "coordinates x and y"},
        {"a polar of two columns under a comment", "NACA 0012\n! alpha CL\n-4 -0.44\n0 0\n4 0.44\n",
         "f: Line 2: the columns are named 'alpha CL': a polar, not airfoil coordinates x and y"},
        {"skin friction with units", "x/c (-)  Cf [-]\n" + cp,
         "f: Line 1: the columns are named 'x/c (-)  Cf [-]': skin-friction coefficients, not "
         "airfoil coordinates x and y"},
        {"points in space, which would read as x, y_upper and y_lower",
         "x y z\n0 0 0\n0.5 0.05 0\n1 0.001 0\n",
         "f: Line 1: the columns are named 'x y z': points in space, x, y and z, not airfoil "
         "coordinates x and y"},
        {"Cp over x without a header", "E387 Cp at 4 degrees\n" + cp,
         "f: Line 5: y runs from -0.9 on line 4 to 1 on line 5, farther than x runs (from 0 to "
         "1): values no airfoil has; the columns hold something else over x, such as pressure "
         "coefficients (Cp) (read as Selig)"},
        {"an x,Cp CSV file without a header", "1,0.2\n0.5,-0.6\n0,1\n0.5,0.1\n1,0.2\n",
         "f: Line 3: y runs from -0.6 on line 2 to 1 on line 3, farther than x runs (from 0 to "
         "1): values no airfoil has; the columns hold something else over x, such as pressure "
         "coefficients (Cp) (read as Selig)"},
        {"Cp of a thin section: less than the chord, but peaked at the leading edge",
         "1,0.05\n0.5,-0.05\n0.05,-0.1\n0,0.65\n0.05,0.2\n0.5,0.02\n1,0.05\n",
         "f: Line 4: y runs from -0.1 on line 3 to 0.65 on line 4, more than half as far as x runs "
         "(from 0 to 1), and peaks at the leading edge: values no airfoil has; the columns hold "
         "something else over x, such as pressure coefficients (Cp) (read as Selig)"},
    };
    // The reason is compared in full here too, so it has to say which quantity the columns seem to
    // hold, not merely that the file is no airfoil.
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Airfoil> read = readAirfoil(c.bytes, "f");
        ASSERT_FALSE(read.ok()) << read->points.size() << " points read";
        EXPECT_EQ(read.reason(), c.reason);
    }
    // Headers of coordinates, and a circle (as tall as it is long), still read.
    for (const std::string& bytes :
         {std::string("#  x/c   y/c\n") + kFive, std::string("x [mm], y [mm]\n") + kFive,
          std::string("CIRCLE\n1 0\n0.5 0.5\n0 0\n0.5 -0.5\n1 0\n")}) {
        // The other side of the limits above. The circle's y runs from -0.5 to 0.5, a range of 1,
        // which is not farther than x runs; it is more than half of it, but the largest y lies at
        // x = 0.5, not at the leading edge. Tightening either rule would show here first.
        EXPECT_TRUE(readAirfoil(bytes, "f").ok()) << bytes;
    }
}

// A block of points after a blank line goes on with the contour only from near where the one
// before it stopped; a block that starts far off, or closes on itself, is another element.
TEST(ReadAirfoil, ABlockAfterABreakGoesOnWithTheContourOrIsAnotherElement) {
    // A main element whose lower surface ends at a flap's cove, then the flap: 15 points.
    const std::string mainElement = "MAIN AND FLAP\n1 0.03\n0.7 0.08\n0.4 0.1\n0.1 0.05\n0 0\n"
                                    "0.1 -0.03\n0.4 -0.04\n0.7 -0.03\n0.85 -0.02\n\n";
    // The rows need different rules. The main element runs from (1, 0.03) to (0.85, -0.02) and
    // stays open, so it is the flap, ending 0.005 from its start, that gives the second element
    // away. In the next row the new block starts just 0.021 from the last point of kFive, and what
    // counts is that kFive is already closed. In the third neither block closes: the step from
    // (0.97, 0.005) to (0.5, 0.06) is 0.473, against a spacing of about 0.01.
    const std::vector<RefusalCase> cases = {
        {"a flap that closes on itself after a main element with an open trailing edge",
         mainElement + "1.25 -0.09\n1.1 -0.04\n0.9 -0.03\n0.88 -0.05\n1.05 -0.08\n1.25 -0.095\n",
         "f: Line 12: after a blank line a block of 6 points begins that closes on itself: "
         "several elements, not one contour (read as Selig)"},
        {"a small element by the trailing edge after a contour that closes on itself",
         "T\n" + kFive + "\n1.0 0.02\n0.9 0\n1.0 -0.02\n",
         "f: Line 8: after a blank line a second block of 3 points begins, and the one before it "
         "closes on itself: several elements, not one contour (read as Selig)"},
        {"a second block far from where the first stopped",
         "T\n1 0.002\n0.99 0.003\n0.98 0.004\n0.97 0.005\n\n0.5 0.06\n0.49 0.061\n"
         "0.48 0.062\n0 0\n0.5 -0.04\n1 0\n",
         "f: Line 7: after a blank line a second block of 6 points begins 0.473 away from the "
         "last point before it (line 5), where the points lie 0.01 apart: several "
         "elements, not one contour (read as Selig)"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Airfoil> read = readAirfoil(c.bytes, "f");
        // On failure the number of points shows whether the blocks were joined, 15 for the first
        // row, or one of them was left out.
        ASSERT_FALSE(read.ok()) << read->points.size() << " points read";
        EXPECT_EQ(read.reason(), c.reason);
    }
    // The second surface after a blank line at the leading edge, with or without the leading
    // edge again, a stray last point, and a blank line inside a surface of a Lednicer listing
    // go on with the contour: each reads as its points without the break.
    const struct {
        // The file with a blank line inside its contour.
        std::string broken;
        // The same file without that blank line. The Lednicer row keeps the other one, between its
        // surfaces, since there the break has a meaning.
        std::string whole;
    } continued[] = {
        {"T\n1 0.001\n0.5 0.05\n0 0\n\n0 0\n0.5 -0.04\n1 -0.001\n",
         "T\n1 0.001\n0.5 0.05\n0 0\n0 0\n0.5 -0.04\n1 -0.001\n"},
        {"T\n1 0.001\n0.5 0.05\n0 0\n\n0.02 -0.01\n0.5 -0.04\n1 -0.001\n",
         "T\n1 0.001\n0.5 0.05\n0 0\n0.02 -0.01\n0.5 -0.04\n1 -0.001\n"},
        {"T\n1 0.001\n0.5 0.05\n0 0\n0.5 -0.04\n0.99 -0.002\n\n1 -0.001\n",
         "T\n1 0.001\n0.5 0.05\n0 0\n0.5 -0.04\n0.99 -0.002\n1 -0.001\n"},
        {"L\n4. 2.\n0 0\n0.5 0.05\n\n0.6 0.048\n1 0.001\n\n0 0\n1 -0.001\n",
         "L\n4. 2.\n0 0\n0.5 0.05\n0.6 0.048\n1 0.001\n\n0 0\n1 -0.001\n"},
    };
    // These blocks begin near where the one before stopped, or at the place where the contour
    // would go on: in the second row the step over the blank line, from (0, 0) to (0.02, -0.01),
    // is about 0.022.
    for (const auto& c : continued) {
        const Result<Airfoil> read = readAirfoil(c.broken, "f");
        ASSERT_TRUE(read.ok()) << c.broken << read.reason();
        // The expected points come from the reader itself, so this shows that the break makes no
        // difference, not that the points are right; readCases covers the values. A leading edge
        // listed twice is therefore compared as the reader treats it in the unbroken file.
        EXPECT_EQ(read->points, readAirfoil(c.whole, "f")->points) << c.broken;
    }
}

// What the stricter reading keeps reading as before: lines that only begin with a number, a line
// that counts the points, OpenFAST files whatever their reference point.
TEST(ReadAirfoil, LinesThatOnlyBeginWithANumberStillReadAsTheyDid) {
    // Counterparts to the refusals above: "5 Data Points" agrees with the five points of kFive,
    // where "6 points" is refused, and "26/10/2001" begins with digits but is no point with a
    // fault. A change that makes the reader stricter has to pass both tables.
    const struct {
        const char* what;
        std::string bytes;
        const char* layout;
        std::string title;
        // How many points the contour has, which can differ from a count written in the file. The
        // row with "4 points" lists 2 and 2, and the shared leading edge is kept once, so 3 are
        // expected. The OpenFAST row announces 6 and gives 5, as the reference point is left out
        // even though it lies next to the first point of the contour.
        std::size_t points;
    } cases[] = {
        {"notes that begin with a date", "T\n" + kFive + "26/10/2001 http://example.org/x\n",
         "Selig", "T", 5},
        {"notes that begin with a day", "T\n" + kFive + "20 nov 2005\n", "Selig", "T", 5},
        {"a line that counts the points", "T\n5 Data Points\n" + kFive, "Selig", "T", 5},
        {"a count line over a Lednicer listing", "L\n4 points\n2 2\n0 0\n1 0.01\n\n0 0\n1 0\n",
         "Lednicer", "L", 3},
        {"a title that begins like a number", "20-32C AIRFOIL\n" + kFive, "Selig", "20-32C AIRFOIL",
         5},
        {"a title with a percent", "12% JOUKOWSKI AIRFOIL\n" + kFive, "Selig",
         "12% JOUKOWSKI AIRFOIL", 5},
        {"a title of numbers and letters", "74-130 WP2\n" + kFive, "Selig", "74-130 WP2", 5},
        {"a no-break space in a title",
         "NACA\xC2\xA0"
         "0012\n" +
             kFive,
         "Selig",
         "NACA\xC2\xA0"
         "0012",
         5},
        {"a line of no-break spaces among the points",
         "T\n1 0.001\n0.5 0.05\n\xC2\xA0\xC2\xA0\n0 0\n0.5 -0.04\n1 -0.001\n", "Selig", "T", 5},
        {"OpenFAST with its reference point at (1, 0)",
         "  6   NumCoords   ! coordinates\n! reference\n 1.0 0.0\n! shape\n" + kFive,
         "OpenFAST AirfoilInfo", "", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Needs the reader that reports the layout, since a count line above a Lednicer listing
        // must not turn it into a Selig file.
        const Result<AirfoilRead> read = readAirfoilWithLayout(c.bytes, "f");
        ASSERT_TRUE(read.ok()) << read.reason();
        EXPECT_EQ(read->layout->name, c.layout);
        EXPECT_EQ(read->airfoil.title, c.title);
        // The number is enough here: a line wrongly taken for a point would add one, and a point
        // wrongly taken for a title or a note would remove one.
        EXPECT_EQ(read->airfoil.points.size(), c.points);
    }
}

// The notes after the points: the contour ends at the first line of text; what follows is not
// read, as long as no line of it is a point.
TEST(ReadAirfoil, NotesEndTheContourAndHoldNoFurtherPoint) {
    // Three points, the fewest a contour may have, so that a line of the notes read as a point
    // shows in the size.
    const std::string contour = "T\n1 0\n0 0.01\n1 0\n";
    const struct {
        // Added straight after the last point. It starts with a line of text where the notes
        // matter; the first two rows hold nothing or blank lines.
        const char* notes;
        // Whether the whole file still reads. Exactly two numbers on a line after the text make it
        // a point and the file is refused, even for "12 5", which lies far from this contour; one
        // or three numbers do not.
        bool reads;
    } cases[] = {
        {"", true},
        {"\n\n", true},
        {"Designed 2004\n", true},
        {"Designed 2004\n2004\n", true},                    // one number is no point
        {"Designed 2004\n1 2 3\n", true},                   // nor are three
        {"Designed 2004\n25 - flap chord is 25%.\n", true}, // a line of text
        {"Designed 2004\n0,5 0,1\n", true},                 // decimal commas after the notes
        {"Designed 2004\n\n# 1 0\n", true},                 // a comment
        {"Designed 2004\n12 5\n", false},                   // a point
        {"Designed 2004\n\n1.0, 0.0\n", false},
        {"http://x\n1 0\n0 0\n1 0\n", false}, // a second contour
    };
    for (const auto& c : cases) {
        const Result<Airfoil> read = readAirfoil(contour + c.notes, "n");
        EXPECT_EQ(read.ok(), c.reads) << c.notes << read.reason();
        if (read.ok()) {
            // Shows that the notes were left out, not merely tolerated: "2004" and "1 2 3" must
            // add nothing to the three points.
            EXPECT_EQ(read->points.size(), 3u) << c.notes;
        }
    }
}

// Checks the limit from both sides for Selig, then just above it for a Lednicer listing and an
// .arf file, where the number of points is known at different moments.
TEST(ReadAirfoil, CapacityIsAHundredThousandPointsInEveryLayout) {
    // Writes a Selig file of n points under a title. n must be at least 2, as the x values divide
    // by n - 1.
    const auto selig = [](int n) {
        std::ostringstream out;
        out << "BIG\n";
        for (int i = 0; i < n; ++i) {
            // x falls from 1 towards 0 and rises back to 1. For n = 100000, i = 0 gives 1, i =
            // 49999 and i = 50000 both give 1/99999, and i = 99999 gives 1 again. The sign of y
            // changes between those two middle points, so the file describes a real contour with
            // two surfaces and is not refused for its shape.
            out << std::abs(1.0 - 2.0 * i / (n - 1)) << " " << (2 * i < n ? 0.01 : -0.01) << "\n";
        }
        return out.str();
    };
    // Exactly the limit still reads, and with all of its points.
    const Result<Airfoil> largest = readAirfoil(selig(100000), "big.dat");
    ASSERT_TRUE(largest.ok()) << largest.reason();
    EXPECT_EQ(largest->points.size(), 100000u);
    // One point more is refused. The reason gives the number found, so the reader must have
    // counted past the limit.
    EXPECT_EQ(readAirfoil(selig(100001), "big.dat").reason(),
              "big.dat: The file holds 100001 points; at most 100000 can be read (read as Selig)");

    // Lednicer: 50001 + 50001 points with a shared leading edge are 100001 on the contour.
    std::ostringstream lednicer;
    // The counts are written with a decimal point, as Lednicer files have them, and match the
    // blocks that follow.
    lednicer << "L\n50001. 50001.\n";
    for (int surface = 0; surface < 2; ++surface) {
        // The blank line that separates the counts from the upper surface, and the upper surface
        // from the lower one.
        lednicer << "\n";
        for (int i = 0; i <= 50000; ++i) {
            // The factor (i > 0) makes y zero at the leading edge of both surfaces, so the two
            // blocks start at the same point and the contour holds it once. The file lists 100002
            // points, and the limit is applied to the 100001 that remain.
            lednicer << i / 50000.0 << " " << (surface == 0 ? 0.01 : -0.01) * (i > 0) << "\n";
        }
    }
    EXPECT_EQ(
        readAirfoil(lednicer.str(), "big.dat").reason(),
        "big.dat: The file holds 100001 points; at most 100000 can be read (read as Lednicer)");

    std::string arf = "T\r\n 100001 \r\n";
    // The points are really there, as many as announced, so the file is not cut short. They all
    // lie in one place, which does not matter, as the count is to be refused before the shape is
    // looked at.
    for (int i = 1; i <= 100001; ++i) {
        arf += "  " + std::to_string(i) + "  0.5  0.0\r\n";
    }
    EXPECT_EQ(readAirfoil(arf, "big.arf").reason(),
              "big.arf: Line 2: the file announces 100001 points; at most 100000 can be read "
              "(read as .arf)");
}

// A chord in percent or in millimetres is read as it stands; the respacing divides by 100 only
// a list whose first x is exactly 100.
TEST(ReadAirfoil, ChordsInPercentOrMillimetresAreReadAsTheyStand) {
    // The spellings of 100 must all lead to the same answer, so the rule works on the value read
    // and not on the text; the two neighbours, off by 0.00001, show that it has no tolerance.
    const struct {
        const char* first;
        bool percent;
    } cases[] = {{"100", true}, {"100.0", true},     {"100.00000", true},
                 {"1e2", true}, {"99.99999", false}, {"100.00001", false}};
    for (const auto& c : cases) {
        // The last x is 150 in all the rows, so the first x alone decides, not the largest one or
        // the length of the chord.
        const std::string file = std::string("T\n") + c.first + " 5\n0 0\n150 -5\n";
        const Result<Airfoil> read = readAirfoil(file, "p.dat");
        ASSERT_TRUE(read.ok()) << read.reason();
        const double x1 = read->points[0].x;
        // The reader itself must not scale: y is still 5 whether or not the list is taken as
        // percent later.
        EXPECT_EQ(read->points[0].y, 5.0) << c.first;
        const std::vector<Point> chord = pointsInChordUnits(read->points);
        EXPECT_EQ(chord[0].x, c.percent ? x1 / 100 : x1) << c.first;
        EXPECT_EQ(chord[0].y, c.percent ? 0.05 : 5.0) << c.first;
        // The division applies to the whole list once the first x is 100: 150 becomes 1.5. With a
        // first x of 99.99999 it stays 150.
        EXPECT_EQ(chord[2].x, c.percent ? 1.5 : 150.0) << c.first;
    }
}

// The small files in seeds/ (the fuzz targets' seeds for the layouts outside the database) read
// as their names say: the layout, or refused.
TEST(ReadAirfoil, TheSeedFilesReadAsTheirNamesSay) {
    // From the first part of a seed file's name to the layout expected; an empty layout means that
    // the file must be refused. A csv seed has to carry a header row and a lednicer seed has to
    // come without its counts line, or it would be read as another layout than the one given here.
    const std::map<std::string, std::string> layoutOf = {
        {"arf", ".arf"},
        {"selig", "Selig"},
        {"csv", "CSV"},
        {"lednicer", "Lednicer without counts"},
        {"vsp", "OpenVSP .af"},
        {"openfast", "OpenFAST AirfoilInfo"},
        {"xyuyl", "x / y_upper / y_lower table"},
        {"refused", ""},
    };
    const std::filesystem::path seeds = std::filesystem::path(TAVELO_TEST_SOURCE_DIR) / "seeds";
    int files = 0;
    // The order of the files is not specified, so nothing below may depend on it, and the trace
    // has to name the file.
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // Binary, so that CR, CR LF and an end-of-file mark reach the reader as they are on disk
        // on every platform.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        const Result<AirfoilRead> read = readAirfoilWithLayout(bytes, name);
        // The key is the name up to its first '-' or '.': csv-header.csv would give csv. A name
        // with an unknown first part makes at() throw, which fails the test, so a new kind of seed
        // needs an entry in the map.
        const std::string expected = layoutOf.at(name.substr(0, name.find_first_of("-.")));
        if (expected.empty()) {
            EXPECT_FALSE(read.ok());
        } else {
            ASSERT_TRUE(read.ok()) << read.reason();
            EXPECT_EQ(read->layout->name, expected);
        }
        ++files;
    }
    // Guards against a loop that passes because it found nothing, as in an empty folder. It is a
    // lower bound, so adding seeds needs no change here, while removing some may.
    EXPECT_GE(files, 17);
}

// Checks the table without reading a file: what the tests above and the list of file patterns take
// from it must be there for each layout.
TEST(AirfoilLayouts, TheTableNamesEveryLayoutAndItsFileNames) {
    std::set<std::string> names;
    for (const AirfoilLayout& layout : airfoilLayouts()) {
        // insert() reports false for a name already in the set. Names must differ, since the tests
        // tell the layouts apart by name and a repeated one would hide a layout without a case.
        EXPECT_TRUE(names.insert(std::string(layout.name)).second) << layout.name;
        EXPECT_EQ(layout.patterns.substr(0, 2), "*.") << layout.name;
        EXPECT_FALSE(layout.recognised.empty()) << layout.name;
    }
    // The patterns of all the layouts as one list, separated by blanks. There are fewer patterns
    // than layouts, so a pattern that several share appears once. The order is part of the check.
    EXPECT_EQ(airfoilFilePatterns(), "*.arf *.af *.txt *.dat *.csv");
}

} // namespace
