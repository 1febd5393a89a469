// The .arf layout through the value readers and writers: the field reader's semantics, the
// written form byte for byte, and saving through the safe save.
#include "core/airfoil_io.h"
#include "core/airfoil_layouts.h"
#include "core/atomic_file.h"
#include "tests/point_printer.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The .arf reader on its own, whether or not the file's content would pick it.
Result<layouts::Reading> readArf(const std::string& bytes) {
    const Result<layouts::Text> text = layouts::splitText(bytes);
    if (!text) {
        return text.failure();
    }
    return layouts::readArf(*text);
}

// Binary mode keeps every \r\n as it stands, which the byte-for-byte comparisons need. A file that
// cannot be opened gives an empty string rather than an error, so a missing file shows up as a
// mismatch with the expected content.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the bytes are flushed and the file closed by the end of the
// statement, and the next line of a test can already read or replace the file. Existing content is
// truncated.
void spit(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Without a count the header announces the number of points; with one, the count is written as
// given, even when negative or fractional. A refused write is recorded as a failure without ending
// the test, because a fatal assertion cannot stand in a function that returns a value; the caller
// then goes on with an empty string.
std::string written(const Airfoil& airfoil, std::optional<double> count = std::nullopt) {
    const Result<std::string> bytes = formatArf(airfoil, count);
    EXPECT_TRUE(bytes.ok()) << bytes.reason();
    return bytes.ok() ? *bytes : std::string();
}

Airfoil airfoilOf(std::string title, std::vector<Point> points) {
    return {std::move(title), std::move(points), {}};
}

// Gives each test a folder of its own, so that a test can list the folder and prove that a write
// left nothing beside the expected files.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that go on at the same time apart, and the test's name
        // keeps the tests within one process apart.
        folder = fs::temp_directory_path() /
                 ("tavelo-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left; a folder that does
        // not exist is no error here.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // A test may take away the folder's write permission, without which its entries cannot be
        // deleted. The owner's bits are added back first, and the others stay as they are.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    // Names starting with a dot are listed too, so a forgotten temporary file cannot hide. The
    // order is unspecified, so only lists of at most one name can be compared directly; a test
    // with two files compares the size instead.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }
    fs::path folder;
};

} // namespace

TEST(ArfFile, ReadsTheTitleAndThePointsWithTheirLines) {
    const std::string bytes =
        "NACA 2412\r\n 3 \r\n  1  1.00000  0.00130\r\n  2  0.00000  0.00000\r\n"
        "  3  1.00000  -0.00130\r\n";
    const Result<AirfoilRead> read = readAirfoilWithLayout(bytes, "n.arf");
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(read->layout->name, ".arf");
    EXPECT_EQ(read->airfoil.title, "NACA 2412");
    EXPECT_EQ(read->airfoil.points, (std::vector<Point>{{1, 0.0013}, {0, 0}, {1, -0.0013}}));
    EXPECT_EQ(read->airfoil.lines, (std::vector<long>{3, 4, 5}));
}

TEST(ArfFile, SeparatorsAndLineEndsReadTheSame) {
    const std::vector<Point> expected{{1, 0.5}, {0, -0.25}};
    // Each entry spells the same two points. In "T,2,1,1,0.5,2,0,-0.25" the fields are the title,
    // the count 2, then number, x and y for each point, all on one line. CR, LF, CR LF and CR CR
    // LF each end one line; if CR CR LF were taken as two ends, a blank line would appear and be
    // read as an empty field.
    const char* files[] = {
        "T\r\n2\r\n1 1 0.5\r\n2 0 -0.25\r\n",
        "T\n2\n1 1 0.5\n2 0 -0.25",
        "T\r2\r1 1 0.5\r2 0 -0.25\r",
        "T\r\r\n2\r\r\n1 1 0.5\r\r\n2 0 -0.25\r\r\n",
        "T\r\n2\r\n1,1,0.5\r\n2,0,-0.25\r\n",
        "T\r\n2\r\n1 , 1 ,  0.5\r\n2 ,0, -0.25\r\n",
        "T\r\n2\r\n\t1\t1\t0.5\t\r\n2\t0\t-0.25\r\n",
        "T,2,1,1,0.5,2,0,-0.25",
        "  T\r\n   2   \r\n1 1 0.5 2 0 -0.25\r\n",
        "T\r\n2\r\n0 1 0.5\r\n7 0 -0.25\r\n",                  // point numbers are never used
        "T\r\n2\r\n1 1 0.5\r\n2 0 -0.25\r\nDesigned 1938\r\n", // text after the points
        "T\r\n2\r\nx 1 0.5\r\n\"y\" 0 -0.25\r\n",
    };
    for (const char* file : files) {
        const Result<layouts::Reading> read = readArf(file);
        ASSERT_TRUE(read.ok()) << file << ": " << read.reason();
        EXPECT_EQ(read->airfoil.title, "T") << file;
        EXPECT_EQ(read->airfoil.points, expected) << file;
    }
}

TEST(ArfFile, Titles) {
    const struct {
        const char* file;
        const char* title;
        std::size_t count;
    } cases[] = {
        {"NACA 0012   \r\n1\r\n1 0 0\r\n", "NACA 0012", 1}, // trailing blanks dropped
        {"\"NACA 63,3-418\"\r\n1\r\n1 0 0\r\n", "NACA 63,3-418", 1},
        {"\"two\r\nlines\"\r\n1\r\n1 0 0\r\n", "two\r\nlines", 1},
        {"\"T\" 1\r\n2\r\n1 0 0\r\n2 1 0\r\n", "T", 2}, // skipped to the line end
        {"\"T\" (mod), 1\r\n1 0 0\r\n", "T", 1},        // and to the comma
        {"\"T\", 1\r\n1 0 0\r\n", "T", 1},
        {"a\"b\"c\r\n1\r\n1 0 0\r\n", "a\"b\"c", 1},
        {"\xc7\x81 \xff\r\n1\r\n1 0 0\r\n", "\xc7\x81 \xff", 1}, // bytes kept as read
        {"T, 1\r\n1 0 0\r\n", "T", 1},
    };
    for (const auto& c : cases) {
        const Result<layouts::Reading> read = readArf(c.file);
        ASSERT_TRUE(read.ok()) << c.file;
        EXPECT_EQ(read->airfoil.title, c.title) << c.file;
        EXPECT_EQ(read->airfoil.points.size(), c.count) << c.file;
    }
}

// A blank line is one empty field, read as 0.
TEST(ArfFile, EmptyFieldsReadAsZero) {
    // The first blank line is the empty title and the second the count, read as 0, so the file is
    // whole with no points.
    Result<layouts::Reading> read = readArf("\r\n\r\n");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->airfoil.title, "");
    EXPECT_TRUE(read->airfoil.points.empty());

    // The title is empty before the first comma and the count is 1. The point then has the number
    // 1, an empty x read as 0, and y 0.5.
    read = readArf(",1\r\n1,,0.5\r\n");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->airfoil.title, "");
    EXPECT_EQ(read->airfoil.points, (std::vector<Point>{{0, 0.5}}));
}

// A point whose fields do not stand on one line, and point lines beyond the count, show a
// damaged file: the field reading would shift every later field or drop points unread. The file
// is refused, naming the count or the line where the fields and the lines part.
TEST(ArfFile, ADamagedFileIsRefusedWhereItsFieldsAndLinesPart) {
    // A file of numbered point lines under a count.
    const auto numbered = [](const std::string& count, int lines) {
        // The count is passed as text, apart from the number of lines, so that the two can
        // disagree. Point i stands on line i + 2.
        std::string file = "E\r\n " + count + " \r\n";
        for (int i = 1; i <= lines; ++i) {
            file += "  " + std::to_string(i) + "  0.5  0." + std::to_string(i) + "\r\n";
        }
        return file;
    };
    std::string blanks = numbered("35", 35);
    for (const int at : {30, 20, 10}) { // three blank lines among the points
        std::size_t line = 0;
        for (int i = 0; i < at + 2; ++i) {
            line = blanks.find("\r\n", line) + 2;
        }
        blanks.insert(line, "\r\n");
    }
    const struct {
        const char* what;
        std::string file;
        const char* reason;
    } cases[] = {
        {"a count smaller than the point lines", numbered("31", 35),
         "Line 2: the count 31 announces 31 points, while 35 point lines follow (lines 3 to "
         "37): the lines go on past point 31 at line 34"},
        {"three blank lines among the points", blanks,
         "Line 13: a blank line among the points, where point 11 would begin and end on line "
         "14: the field reading would shift every later field"},
        {"a blank line before the first point", "T\r\n2\r\n\r\n1 1 0.1\r\n2 0.5 0.2\r\n",
         "Line 3: a blank line among the points, where point 1 would begin and end on line 4: "
         "the field reading would shift every later field"},
        {"a point without its number", "T\r\n3\r\n1 1 0.1\r\n0.5 0.2\r\n3 0 0\r\n",
         "Line 4: '0.5 0.2' holds 2 fields where three, the point number, x and y, belong: "
         "point 2 begins here and ends on line 5: the field reading would shift every later "
         "field"},
        {"a point with an extra field", "T\r\n2\r\n1 1 0.1 9\r\n2 0.5 0.2\r\n",
         "Line 3: '1 1 0.1 9' holds 4 fields where three, the point number, x and y, belong: "
         "point 2 begins here and ends on line 4: the field reading would shift every later "
         "field"},
        {"a comma at the end of each point line", "T\r\n2\r\n1,1,0.1,\r\n2,0.5,0.2,\r\n",
         "Line 3: '1,1,0.1,' ends with a comma, which begins point 2 as an empty field, and "
         "the point ends on line 4: the field reading would shift every later field"},
        {"a blank line where the count belongs", "T\r\n\r\n 2 \r\n1 1 0.1\r\n2 0.5 0.2\r\n",
         "Line 2: the empty count of its blank line announces no points, while 2 point lines "
         "follow (lines 4 to 5): none of them is read"},
        {"a count of 0 over points", "T\r\n0\r\n1 1 0.1\r\n",
         "Line 2: the count 0 announces no points, while 1 point line follows (line 3): it is "
         "not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<layouts::Reading> read = readArf(c.file);
        // The message is built only when the read has wrongly succeeded, so there is a reading to
        // take the size from.
        ASSERT_FALSE(read.ok()) << read->airfoil.points.size() << " points read";
        EXPECT_EQ(read.reason(), c.reason);
    }
    // The same file whole reads, every point from its own line.
    const Result<layouts::Reading> whole = readArf(numbered("35", 35));
    ASSERT_TRUE(whole.ok()) << whole.reason();
    EXPECT_EQ(whole->airfoil.points.size(), 35u);
    EXPECT_EQ(whole->airfoil.points[34], (Point{0.5, 0.35}));
    EXPECT_EQ(whole->airfoil.lines[34], 37);
}

TEST(ArfFile, FailuresComeWithAReason) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"", "The file is empty"},
        {"   ", "The file is empty"},
        {"T\r\n", "The file ends before the point count"},
        {"T\r\nabc\r\n", "Line 2: the point count 'abc' is not a number"},
        {"NACA 63,3-418\r\n 97 \r\n", "Line 1: the point count '3-418' is not a number"},
        {"T\r\n1e999\r\n", "Line 2: the point count '1e999' is too large"},
        {"T\r\n3\r\n1 0 0\r\n2 1 0\r\n", "The file ends before point 3 is complete"},
        {"T\r\n2\r\n1 0 0\r\n2 1", "The file ends before point 2 is complete"},
        {"T\r\n2\r\n1 0 0\r\n2 1 \r\n", "The file ends before point 2 is complete"},
        {"T\r\n2\r\n1 0 0\r\n2 a 0\r\n", "Line 4: the x of point 2 'a' is not a number"},
        {"T\r\n2\r\n1 0 0\r\n2 0 1,5\r\n", nullptr}, // the comma ends y at 1
        {"T\r\n2\r\n1 0 0\r\n2 0 0.1.2\r\n", "Line 4: the y of point 2 '0.1.2' is not a number"},
        {"T\r\n1\r\n1 0 -1e-400\r\n", nullptr}, // too small for a double: read as 0
        {"T\r\n1\r\n1 0 -1e400\r\n", "Line 3: the y of point 1 '-1e400' is too large"},
        {"T\r\n1\r\n1 0 \x1A\x01\r\n", "Line 3: the y of point 1 '\\x1A\\x01' is not a number"},
    };
    for (const auto& c : cases) {
        const Result<layouts::Reading> read = readArf(c.file);
        if (c.reason == nullptr) {
            EXPECT_TRUE(read.ok()) << c.file << ": " << read.reason();
        } else {
            EXPECT_EQ(read.reason(), c.reason) << c.file;
        }
    }
}

TEST(ArfFile, AHundredThousandPointsReadAndOneMoreIsRefused) {
    auto fileOf = [](int count, int lines) {
        std::string file = "T\r\n " + std::to_string(count) + " \r\n";
        for (int i = 1; i <= lines; ++i) {
            file += "  " + std::to_string(i) + "  " + std::to_string(i) + ".00000  0.50000\r\n";
        }
        return file;
    };
    const Result<Airfoil> read = readAirfoil(fileOf(100000, 100000), "t.arf");
    ASSERT_TRUE(read.ok());
    // Each x equals its point's number, so the size together with a last x of 100000 shows that
    // the points were read through to the end.
    EXPECT_EQ(read->points.size(), 100000u);
    EXPECT_EQ(read->points.back().x, 100000.0);
    EXPECT_EQ(readAirfoil(fileOf(100001, 100001), "t.arf").reason(),
              "t.arf: Line 2: the file announces 100001 points; at most 100000 can be read (read "
              "as .arf)");
}

// The reader takes the points as they stand; the percent rule (a first x of exactly 100) is the
// respacing's (pointsInChordUnits).
TEST(ArfFile, PercentPointsAreReadAsTheyStand) {
    const Result<Airfoil> read = readAirfoil("T\r\n3\r\n1 100 5\r\n2 0 0\r\n3 150 -5\r\n", "p");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->points, (std::vector<Point>{{100, 5}, {0, 0}, {150, -5}}));
}

TEST(ArfFile, WrittenFormByteForByte) {
    EXPECT_EQ(written(Airfoil{}), "\r\n 0 \r\n"); // nothing at all

    const Airfoil two = airfoilOf("NACA 2412(tavelo)", {{1, 0.0013}, {0.95106, -0.00487}});
    EXPECT_EQ(written(two),
              "NACA 2412(tavelo)\r\n 2 \r\n  1  1.00000  0.00130\r\n  2  0.95106  -0.00487\r\n");

    const struct {
        // The sign takes the place of the leading space, so -5 gives "-5 " where 51 gives " 51 ".
        // A fractional count is written in full, but only its whole part counts points: 40.5 goes
        // with 40 lines.
        double count;
        const char* header;
        std::size_t pointLines;
    } counts[] = {{51, " 51 ", 51},
                  {-5, "-5 ", 0},
                  {40.5, " 40.5 ", 40},
                  {0, " 0 ", 0},
                  {1000, " 1000 ", 1000},
                  {1000.9, " 1000.9 ", 1000}}; // the whole part of the count is what is written
    for (const auto& c : counts) {
        // Converting a negative double to an unsigned type is undefined, so a negative count is
        // turned into 0 before the cast.
        const auto whole = static_cast<std::size_t>(c.count < 0 ? 0 : c.count);
        const Airfoil airfoil = airfoilOf("T", std::vector<Point>(whole, {0.5, 0}));
        const std::string bytes = written(airfoil, c.count);
        const std::string second = bytes.substr(bytes.find("\r\n") + 2);
        EXPECT_EQ(second.substr(0, second.find("\r\n")), c.header);
        std::size_t lines = 0;
        // Steps past each line end it finds. The total is the title line, the count line and one
        // line per point, hence the 2 added below.
        for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) {
            ++lines;
        }
        EXPECT_EQ(lines, 2 + c.pointLines) << c.count;
    }
    // The writer takes as many points as the readers read back, and no more.
    const std::vector<Point> most(limits::kMaxInputPoints, {0.5, 0});
    // The whole part of 100000.9 is 100000, still within the limit, so the fraction must not tip
    // it over.
    EXPECT_TRUE(formatArf(airfoilOf("T", most), 100000.9).ok());
    std::vector<Point> tooMany = most;
    tooMany.push_back({0.5, 0});
    EXPECT_EQ(formatArf(airfoilOf("T", tooMany)).reason(),
              "There are 100001 new points; at most 100000 can be written");
    EXPECT_EQ(formatArf(airfoilOf("T", tooMany), 100001.0).reason(),
              "There are 100001 new points; at most 100000 can be written");
}

TEST(ArfFile, AWriteOfPointsAsReadWritesThemAsRead) {
    const Result<Airfoil> read = readAirfoil("P\r\n2\r\n1 100 3\r\n2 0 0\r\n", "p.arf");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(written(airfoilOf("", read->points)),
              "\r\n 2 \r\n  1  100.00000  3.00000\r\n  2  0.00000  0.00000\r\n");
}

TEST(ArfFile, TitlesWithACommaOrALineEndAreQuotedSoTheyReadBack) {
    for (const char* title : {"NACA 63,3-418(tavelo)", "two\r\nlines"}) {
        const std::string bytes = written(airfoilOf(title, {{0.5, 0.25}}));
        // The search starts at 1 to pass over the opening quote, so the part compared runs to the
        // closing quote and takes in a line end inside the title.
        EXPECT_EQ(bytes.substr(0, bytes.find("\"", 1) + 1), std::string("\"") + title + "\"");
        const Result<AirfoilRead> read = readAirfoilWithLayout(bytes, "q.arf");
        ASSERT_TRUE(read.ok()) << read.reason();
        EXPECT_EQ(read->layout->name, ".arf");
        EXPECT_EQ(read->airfoil.title, title);
        EXPECT_EQ(read->airfoil.points, (std::vector<Point>{{0.5, 0.25}}));
    }
}

// A written file reads back as .arf, whatever its title: numbered point lines are no
// x / y_upper / y_lower table, and a title of numbers no count.
TEST(ArfFile, AWrittenFileReadsBackAsArf) {
    const std::vector<Point> points = {{0, 0}, {0, 0}, {1, -0.00019}};
    // The titles imitate counts, point lines, comments, table headings and byte order marks, which
    // could draw the choice of layout elsewhere. The literal before "CA" is split because C and A
    // are hex digits and would otherwise be read as part of the \xFF escape. The title itself is
    // not compared here.
    for (const char* title :
         {"", "3", "1 0 0", "1.0 0.0", "# T", "x,y",
          "\xFE\xFF"
          "CA",
          "\xFF\xFET", "\xEF\xBB\xBFT", "two\r\n  0.9\n\r1 lines", "CR CR LF\r\r\n 5",
          "D7\r\r\n 000. 090\r\n 81 07\r\r\n 000. 090\r\n 81 00031\r\n$"}) {
        const std::string bytes = written(airfoilOf(title, points));
        const Result<AirfoilRead> read = readAirfoilWithLayout(bytes, "w.arf");
        ASSERT_TRUE(read.ok()) << title << ": " << read.reason();
        EXPECT_EQ(read->layout->name, ".arf") << title;
        EXPECT_EQ(read->airfoil.points, (std::vector<Point>{{0, 0}, {0, 0}, {1, -0.00019}}));
    }
}

// Every real airfoil reads, and written back with its title gives the file again byte for
// byte: the files hold five decimals, as the writer does.
TEST(ArfFile, RealAirfoilsRoundTripByteForByte) {
    std::size_t checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TAVELO_AIRFOILS_DIR) / "arf")) {
        const std::string name = entry.path().filename().string();
        const Result<Airfoil> read = readAirfoilFile(entry.path().string());
        if (name == "naca633418.arf") { // its title holds a comma but is not quoted
            EXPECT_NE(read.reason().find("the point count '3-418' is not a number"),
                      std::string::npos);
            continue;
        }
        ASSERT_TRUE(read.ok()) << name << ": " << read.reason();
        EXPECT_EQ(written(*read), slurp(entry.path())) << name;
        ++checked;
    }
    // Without this count the test would pass on a folder with no files in it. The skipped file is
    // not included.
    EXPECT_EQ(checked, 43u);
}

TEST_F(TempFolder, ReadFailsWithTheSystemsReason) {
    const std::string missing = (folder / "x.arf").string();
    // The path appears twice: once as the prefix naming the file, and once within the reason for
    // the failed opening.
    EXPECT_EQ(readAirfoilFile(missing).reason(),
              missing + ": Cannot open '" + missing + "': No such file or directory");
    EXPECT_EQ(readAirfoilFile(folder.string()).reason(),
              folder.string() + ": Cannot open '" + folder.string() + "': Is a directory");
}

TEST_F(TempFolder, WriteReplacesTheFileAndKeepsItsPermissions) {
    const fs::path target = folder / "out.arf";
    spit(target, "old");
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(writeArf(target.string(), airfoilOf("", {{0.25, 0}})).ok());
    EXPECT_EQ(slurp(target), "\r\n 1 \r\n  1  0.25000  0.00000\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask leaves out the file type bits that st_mode also holds. A new file put in place of
    // the old one has to be given the mode 0640 set above.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"out.arf"});
}

TEST_F(TempFolder, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const fs::path target = folder / "keep.arf";
    spit(target, "precious");
    // Written out, this takes 77 bytes: 3 for the title line, 5 for the count line and 23 for each
    // of the three points. That is well above the 20-byte limit set below.
    const Airfoil three = airfoilOf("T", {{1, 0}, {0, 0}, {1, 0}});

    // too many points: refused before anything is written
    EXPECT_EQ(
        writeArf(target.string(), airfoilOf("T", std::vector<Point>(100001, {0.5, 0}))).reason(),
        "There are 100001 new points; at most 100000 can be written");

    EXPECT_EQ(writeArf((folder / "no" / "such.arf").string(), three).reason(),
              "Cannot write '" + (folder / "no" / "such.arf").string() +
                  "': No such file or directory");
    EXPECT_FALSE(writeArf(folder.string(), three).ok());
    EXPECT_FALSE(writeArf("", three).ok());

    // A full disk, made by a file-size limit below the size of the file.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with "File too large" instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit stays as it was, so the old value can be
    // restored without privileges.
    struct rlimit small = old;
    small.rlim_cur = 20;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The status is kept and checked only after the limit and the signal handling are back, so
    // that the test's own output is not held to 20 bytes.
    const Status full = writeArf(target.string(), three);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(full.reason(), "Cannot write '" + target.string() + "': File too large");

    if (::geteuid() != 0) { // root writes anywhere
        ::chmod(folder.c_str(), 0500);
        // The folder can be entered but takes no new entries, though the target itself is still
        // writable.
        EXPECT_FALSE(writeArf(target.string(), three).ok());
        ::chmod(folder.c_str(), 0700);
        ::chmod(target.c_str(), 0400);
        // Now the folder is writable and only the file is read-only. Renaming a new file over it
        // would need just the folder's permission, so the refusal has to come from respecting the
        // file's own mode.
        EXPECT_FALSE(writeArf(target.string(), three).ok());
        ::chmod(target.c_str(), 0600);
    }

    // One check at the end covers all the failures above: none of them may have touched the
    // content or left another file behind.
    EXPECT_EQ(slurp(target), "precious");
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.arf"});
}

TEST_F(TempFolder, ASavedFileReadsBackToFiveDecimals) {
    // At five decimals -0.000004 becomes zero, 0.123456789 becomes 0.12346 and -0.0123456 becomes
    // -0.01235, which are the values expected back.
    const Airfoil round =
        airfoilOf("Round(tavelo)", {{0, 0}, {1, -0.000004}, {0.123456789, -0.0123456}});
    const fs::path target = folder / "round.arf";
    ASSERT_TRUE(writeArf(target.string(), round).ok());
    const Result<Airfoil> read = readAirfoilFile(target.string());
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(read->title, "Round(tavelo)");
    EXPECT_EQ(read->points, (std::vector<Point>{{0, 0}, {1, 0}, {0.12346, -0.01235}}));
}

TEST_F(TempFolder, ADeviceOrAPipeIsWrittenInPlaceNeverReplaced) {
    const Airfoil one = airfoilOf("", {{0.5, 0}});
    ASSERT_TRUE(writeArf("/dev/null", one).ok());
    // A save that renames a new file over its target would have left a regular file here.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing without a reader would block for ever in the ordinary mode; this
    // error is what a non-blocking open gives, so the save returns instead of hanging.
    EXPECT_EQ(writeArf(pipe.string(), one).reason(),
              "Cannot write '" + pipe.string() + "': No such device or address"); // no reader
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(entries(), std::vector<std::string>{"pipe"});
}

TEST_F(TempFolder, ABatchReplacesItsFilesOnlyWhenCommitted) {
    spit(folder / "a.arf", "old a");
    {
        AtomicFileBatch batch;
        ASSERT_TRUE(batch.add((folder / "a.arf").string(), "new a").ok());
        ASSERT_TRUE(batch.add((folder / "b.arf").string(), "new b").ok());
        // A file that cannot be prepared is refused at once and does not join the batch: the size
        // stays 2, and the two files added before it are kept.
        EXPECT_FALSE(batch.add((folder / "no" / "c.arf").string(), "c").ok());
        EXPECT_EQ(batch.size(), 2u);
        EXPECT_EQ(slurp(folder / "a.arf"), "old a");
        EXPECT_EQ(entries(), std::vector<std::string>{"a.arf"}); // the new files have no name yet
    } // not committed: the temporaries go, the old file stays
    EXPECT_EQ(entries(), std::vector<std::string>{"a.arf"});
    EXPECT_EQ(slurp(folder / "a.arf"), "old a");

    AtomicFileBatch batch;
    ASSERT_TRUE(batch.add((folder / "a.arf").string(), "new a").ok());
    ASSERT_TRUE(batch.add((folder / "b.arf").string(), "new b").ok());
    // The outcomes pair each path with its own status, in the order the files were added, so a
    // caller can tell which file failed.
    const auto outcomes = batch.commit();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].first, (folder / "b.arf").string());
    EXPECT_TRUE(outcomes[0].second.ok() && outcomes[1].second.ok());
    EXPECT_EQ(slurp(folder / "a.arf"), "new a");
    EXPECT_EQ(slurp(folder / "b.arf"), "new b");
    // Committing empties the batch, so its files are no longer pending.
    EXPECT_EQ(batch.size(), 0u);
    EXPECT_EQ(entries().size(), 2u);
}
