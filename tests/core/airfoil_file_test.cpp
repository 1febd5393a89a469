#include "core/airfoil_file.h"
#include "core/atomic_file.h"
#include "core/module_common.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace Module_Common;

namespace {

Status readBytes(const std::string& bytes) {
    std::istringstream in(bytes);
    return Read_Airfoil(in);
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spit(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string written() {
    std::string bytes;
    EXPECT_TRUE(formatAirfoil(bytes).ok());
    return bytes;
}

struct Point {
    double x, y;
    bool operator==(const Point&) const = default;
};

std::vector<Point> inputPoints() {
    std::vector<Point> points;
    for (long i = 1; i <= N; ++i) {
        points.push_back({X(i), Y(i)});
    }
    return points;
}

class AirfoilFile : public ::testing::Test {
protected:
    void SetUp() override { resetToProgramStart(); }
};

class TempFolder : public AirfoilFile {
protected:
    void SetUp() override {
        AirfoilFile::SetUp();
        folder = fs::temp_directory_path() /
                 ("tavelo-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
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

TEST_F(AirfoilFile, ReadsTheFileIntoTheSharedStateAndMakesTheNewPointSetACopy) {
    ASSERT_TRUE(readBytes("NACA 2412\r\n 3 \r\n  1  1.00000  0.00130\r\n  2  0.00000  0.00000\r\n"
                          "  3  1.00000  -0.00130\r\n")
                    .ok());
    EXPECT_EQ(Title.get(), "NACA 2412");
    EXPECT_EQ(N.get(), 3);
    EXPECT_EQ(inputPoints(), (std::vector<Point>{{1, 0.0013}, {0, 0}, {1, -0.0013}}));
    EXPECT_EQ(NI.get(), 3);
    EXPECT_EQ(XI(3), 1.0);
    EXPECT_EQ(YI(3), -0.0013);
    EXPECT_FALSE(Loaded.isSet());
    EXPECT_FALSE(NewTitle.isSet());
}

TEST_F(AirfoilFile, SeparatorsAndLineEndsReadTheSame) {
    const std::vector<Point> expected{{1, 0.5}, {0, -0.25}};
    const char* files[] = {
        "T\r\n2\r\n1 1 0.5\r\n2 0 -0.25\r\n",
        "T\n2\n1 1 0.5\n2 0 -0.25",
        "T\r2\r1 1 0.5\r2 0 -0.25\r",
        "T\r\n2\r\n1,1,0.5\r\n2,0,-0.25\r\n",
        "T\r\n2\r\n1 , 1 ,  0.5\r\n2 ,0, -0.25\r\n",
        "T\r\n2\r\n\t1\t1\t0.5\t\r\n2\t0\t-0.25\r\n",
        "T,2,1,1,0.5,2,0,-0.25",
        "  T\r\n   2   \r\n1 1 0.5 2 0 -0.25\r\n",
        "T\r\n2\r\n0 1 0.5\r\n7 0 -0.25\r\n",                       // point numbers are never used
        "T\r\n2\r\n1 1 0.5\r\n2 0 -0.25\r\n3 0.5 0.1\r\n4 1 0\r\n", // lines beyond N are ignored
        "T\r\n2\r\nx 1 0.5\r\n\"y\" 0 -0.25\r\n",
    };
    for (const char* file : files) {
        resetToProgramStart();
        ASSERT_TRUE(readBytes(file).ok()) << file;
        EXPECT_EQ(Title.get(), "T") << file;
        EXPECT_EQ(inputPoints(), expected) << file;
    }
}

TEST_F(AirfoilFile, Titles) {
    const struct {
        const char* file;
        const char* title;
        double count;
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
        resetToProgramStart();
        ASSERT_TRUE(readBytes(c.file).ok()) << c.file;
        EXPECT_EQ(Title.get(), c.title) << c.file;
        EXPECT_EQ(N.get(), c.count) << c.file;
    }
}

TEST_F(AirfoilFile, EmptyFieldsStoreUnsetValues) {
    ASSERT_TRUE(readBytes("\r\n\r\n").ok());
    EXPECT_FALSE(Title.isSet());
    EXPECT_FALSE(N.isSet());
    EXPECT_FALSE(NI.isSet());

    X(1) = 9;
    ASSERT_TRUE(readBytes(",1\r\n1,,0.5\r\n").ok());
    EXPECT_FALSE(Title.isSet());
    EXPECT_EQ(X(1), 0.0);
    EXPECT_EQ(Y(1), 0.5);
}

TEST_F(AirfoilFile, AMissingOrExtraFieldShiftsEveryLaterField) {
    // Point 2 lacks its number: its x is taken as the number, its y as x, point 3's number as y.
    Status status = readBytes("T\r\n3\r\n1 1 0.1\r\n0.5 0.2\r\n3 0 0\r\n");
    EXPECT_EQ(status.reason(), "The file ends before point 3 is complete");
    EXPECT_EQ(X(2), 0.2);
    EXPECT_EQ(Y(2), 3.0);
    EXPECT_EQ(X(3), 0.0);

    // A blank line is one empty field: it takes the place of point 2's number.
    resetToProgramStart();
    ASSERT_TRUE(readBytes("T\r\n2\r\n1 1 0.1\r\n\r\n2 0.5 0.2\r\n").ok());
    EXPECT_EQ(X(2), 2.0);
    EXPECT_EQ(Y(2), 0.5);

    // An extra field shifts the other way.
    resetToProgramStart();
    ASSERT_TRUE(readBytes("T\r\n2\r\n1 1 0.1 9\r\n2 0.5 0.2\r\n").ok());
    EXPECT_EQ(X(2), 2.0);
    EXPECT_EQ(Y(2), 0.5);
}

TEST_F(AirfoilFile, FailuresComeWithAReason) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"", "The file is empty"},
        {"   ", "The file is empty"},
        {"T\r\n", "The file ends before the point count"},
        {"T\r\nabc\r\n", "The point count 'abc' is not a number"},
        {"NACA 63,3-418\r\n 97 \r\n", "The point count '3-418' is not a number"},
        {"T\r\n1e999\r\n", "The point count '1e999' is too large"},
        {"T\r\n3\r\n1 0 0\r\n2 1 0\r\n", "The file ends before point 3 is complete"},
        {"T\r\n2\r\n1 0 0\r\n2 1", "The file ends before point 2 is complete"},
        {"T\r\n2\r\n1 0 0\r\n2 1 \r\n", "The file ends before point 2 is complete"},
        {"T\r\n2\r\n1 0 0\r\n2 a 0\r\n", "The x of point 2 'a' is not a number"},
        {"T\r\n2\r\n1 0 0\r\n2 0 1,5\r\n", nullptr}, // the comma ends y at 1
        {"T\r\n2\r\n1 0 0\r\n2 0 0.1.2\r\n", "The y of point 2 '0.1.2' is not a number"},
        {"T\r\n1\r\n1 0 -1e-400\r\n", nullptr}, // too small for a double: read as 0
        {"T\r\n1\r\n1 0 -1e400\r\n", "The y of point 1 '-1e400' is too large"},
    };
    for (const auto& c : cases) {
        resetToProgramStart();
        const Status status = readBytes(c.file);
        if (c.reason == nullptr) {
            EXPECT_TRUE(status.ok()) << c.file << ": " << status.reason();
        } else {
            EXPECT_EQ(status.reason(), c.reason) << c.file;
        }
    }
}

TEST_F(AirfoilFile, AThousandPointsReadAndOneMoreFailsAfterStoringThem) {
    auto fileOf = [](int count, int lines) {
        std::string file = "T\r\n " + std::to_string(count) + " \r\n";
        for (int i = 1; i <= lines; ++i) {
            file += "  " + std::to_string(i) + "  " + std::to_string(i) + ".00000  0.50000\r\n";
        }
        return file;
    };
    ASSERT_TRUE(readBytes(fileOf(1000, 1000)).ok());
    EXPECT_EQ(NI.get(), 1000);
    EXPECT_EQ(XI(1000), 1000.0);

    resetToProgramStart();
    NI = 7;
    const Status status = readBytes(fileOf(1001, 1001));
    EXPECT_EQ(status.reason(), "The file announces 1001 points; at most 1000 can be read");
    EXPECT_EQ(N.get(), 1001);
    EXPECT_EQ(X(1000), 1000.0);
    EXPECT_EQ(NI.get(), 7);
    EXPECT_EQ(XI(1000), 0.0);
}

TEST_F(AirfoilFile, APartialFailureKeepsWhatWasStoredAndLeavesTheNewPointSet) {
    ASSERT_TRUE(readBytes("First\r\n3\r\n1 1 0.1\r\n2 0 0\r\n3 1 -0.1\r\n").ok());
    Loaded = true;
    const Status status = readBytes("Second\r\n3\r\n1 0.9 0.2\r\n2 0.1 ");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(Title.get(), "Second");
    EXPECT_EQ(inputPoints(), (std::vector<Point>{{0.9, 0.2}, {0.1, 0}, {1, -0.1}}));
    EXPECT_EQ(NI.get(), 3);
    EXPECT_EQ(XI(1), 1.0);
    EXPECT_EQ(YI(2), 0.0);
    EXPECT_TRUE(Loaded);
}

TEST_F(AirfoilFile, PercentRescaleOnlyWhenTheFirstXIsExactly100) {
    const struct {
        const char* first;
        bool rescaled;
    } cases[] = {{"100", true}, {"100.0", true},     {"100.00000", true},
                 {"1e2", true}, {"99.99999", false}, {"100.00001", false}};
    for (const auto& c : cases) {
        resetToProgramStart();
        const std::string file =
            std::string("T\r\n3\r\n1 ") + c.first + " 5\r\n2 0 0\r\n3 150 -5\r\n";
        ASSERT_TRUE(readBytes(file).ok());
        const double x1 = XI(1);
        EXPECT_EQ(X(1), c.rescaled ? x1 / 100 : x1) << c.first;
        EXPECT_EQ(Y(1), c.rescaled ? 0.05 : 5.0) << c.first;
        EXPECT_EQ(X(3), c.rescaled ? 1.5 : 150.0) << c.first;
        EXPECT_EQ(YI(1), 5.0) << c.first;
        EXPECT_EQ(XI(3), 150.0) << c.first;
    }
}

TEST_F(AirfoilFile, WrittenFormByteForByte) {
    EXPECT_EQ(written(), "\r\n\r\n"); // nothing read, nothing calculated

    NewTitle = std::string("NACA 2412(tavelo)");
    NI = 2;
    XI(1) = 1;
    YI(1) = 0.0013;
    XI(2) = 0.95106;
    YI(2) = -0.00487;
    EXPECT_EQ(written(),
              "NACA 2412(tavelo)\r\n 2 \r\n  1  1.00000  0.00130\r\n  2  0.95106  -0.00487\r\n");

    const struct {
        double count;
        const char* header;
        std::size_t pointLines;
    } counts[] = {{51, " 51 ", 51},
                  {-5, "-5 ", 0},
                  {40.5, " 40.5 ", 40},
                  {0, " 0 ", 0},
                  {1000, " 1000 ", 1000}};
    for (const auto& c : counts) {
        NI = c.count;
        const std::string bytes = written();
        const std::string second = bytes.substr(bytes.find("\r\n") + 2);
        EXPECT_EQ(second.substr(0, second.find("\r\n")), c.header);
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) {
            ++lines;
        }
        EXPECT_EQ(lines, 2 + c.pointLines) << c.count;
    }
    NI = 1200;
    std::string bytes;
    EXPECT_EQ(formatAirfoil(bytes).reason(),
              "There are 1200 new points; at most 1000 can be written");
}

TEST_F(AirfoilFile, AWriteAfterAReadWithoutCalculatingWritesThePointsAsRead) {
    ASSERT_TRUE(readBytes("P\r\n2\r\n1 100 3\r\n2 0 0\r\n").ok());
    EXPECT_EQ(written(), "\r\n 2 \r\n  1  100.00000  3.00000\r\n  2  0.00000  0.00000\r\n");
}

TEST_F(AirfoilFile, TitlesWithACommaOrALineEndAreQuotedSoTheyReadBack) {
    for (const char* title : {"NACA 63,3-418(tavelo)", "two\r\nlines"}) {
        resetToProgramStart();
        NewTitle = std::string(title);
        NI = 1;
        XI(1) = 0.5;
        YI(1) = 0.25;
        const std::string bytes = written();
        EXPECT_EQ(bytes.substr(0, bytes.find("\"", 1) + 1), std::string("\"") + title + "\"");
        resetToProgramStart();
        ASSERT_TRUE(readBytes(bytes).ok());
        EXPECT_EQ(Title.get(), title);
        EXPECT_EQ(X(1), 0.5);
    }
}

// Every real airfoil reads, and written back (with its title as the output title) gives the
// file again byte for byte: the files hold five decimals, as the writer does.
TEST_F(AirfoilFile, RealAirfoilsRoundTripByteForByte) {
    std::size_t checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TAVELO_AIRFOILS_DIR) / "arf")) {
        const std::string name = entry.path().filename().string();
        resetToProgramStart();
        const Status status = Read_Airfoil(entry.path().string());
        if (name == "naca633418.arf") { // its title holds a comma but is not quoted
            EXPECT_EQ(status.reason(), "The point count '3-418' is not a number");
            continue;
        }
        ASSERT_TRUE(status.ok()) << name << ": " << status.reason();
        NewTitle = Title.get();
        EXPECT_EQ(written(), slurp(entry.path())) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 43u);
}

TEST_F(TempFolder, ReadFailsWithTheSystemsReason) {
    EXPECT_EQ(Read_Airfoil((folder / "x.arf").string()).reason(),
              "Cannot open '" + (folder / "x.arf").string() + "': No such file or directory");
    EXPECT_EQ(Read_Airfoil(folder.string()).reason(),
              "Cannot open '" + folder.string() + "': Is a directory");
    EXPECT_EQ(Read_Airfoil("").reason(), "Cannot open '': no file name given");
}

TEST_F(TempFolder, WriteReplacesTheFileAndKeepsItsPermissions) {
    const fs::path target = folder / "out.arf";
    spit(target, "old");
    ::chmod(target.c_str(), 0640);
    NI = 1;
    XI(1) = 0.25;
    ASSERT_TRUE(Write_Airfoil(target.string()).ok());
    EXPECT_EQ(slurp(target), "\r\n 1 \r\n  1  0.25000  0.00000\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"out.arf"});
}

TEST_F(TempFolder, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const fs::path target = folder / "keep.arf";
    spit(target, "precious");
    NI = 3;

    NI = 1001; // too many points: refused before anything is written
    EXPECT_EQ(Write_Airfoil(target.string()).reason(),
              "There are 1001 new points; at most 1000 can be written");

    NI = 3;
    EXPECT_EQ(Write_Airfoil((folder / "no" / "such.arf").string()).reason(),
              "Cannot write '" + (folder / "no" / "such.arf").string() +
                  "': No such file or directory");
    EXPECT_FALSE(Write_Airfoil(folder.string()).ok());
    EXPECT_FALSE(Write_Airfoil("").ok());

    // A full disk, made by a file-size limit below the size of the file.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 20;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const Status full = Write_Airfoil(target.string());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(full.reason(), "Cannot write '" + target.string() + "': File too large");

    if (::geteuid() != 0) { // root writes anywhere
        ::chmod(folder.c_str(), 0500);
        EXPECT_FALSE(Write_Airfoil(target.string()).ok());
        ::chmod(folder.c_str(), 0700);
        ::chmod(target.c_str(), 0400);
        EXPECT_FALSE(Write_Airfoil(target.string()).ok());
        ::chmod(target.c_str(), 0600);
    }

    EXPECT_EQ(slurp(target), "precious");
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.arf"});
}

TEST_F(TempFolder, ASavedFileReadsBackToFiveDecimals) {
    NewTitle = std::string("Round(tavelo)");
    NI = 3;
    const double xs[] = {0, 1, 0.123456789};
    const double ys[] = {0, -0.000004, -0.0123456};
    for (int i = 1; i <= 3; ++i) {
        XI(i) = xs[i - 1];
        YI(i) = ys[i - 1];
    }
    const fs::path target = folder / "round.arf";
    ASSERT_TRUE(Write_Airfoil(target.string()).ok());
    resetToProgramStart();
    ASSERT_TRUE(Read_Airfoil(target.string()).ok());
    EXPECT_EQ(Title.get(), "Round(tavelo)");
    EXPECT_EQ(N.get(), 3);
    EXPECT_EQ(inputPoints(), (std::vector<Point>{{0, 0}, {1, 0}, {0.12346, -0.01235}}));
}

TEST_F(TempFolder, ADeviceOrAPipeIsWrittenInPlaceNeverReplaced) {
    NI = 1;
    ASSERT_TRUE(Write_Airfoil("/dev/null").ok());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(Write_Airfoil(pipe.string()).reason(),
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
    const auto outcomes = batch.commit();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].first, (folder / "b.arf").string());
    EXPECT_TRUE(outcomes[0].second.ok() && outcomes[1].second.ok());
    EXPECT_EQ(slurp(folder / "a.arf"), "new a");
    EXPECT_EQ(slurp(folder / "b.arf"), "new b");
    EXPECT_EQ(batch.size(), 0u);
    EXPECT_EQ(entries().size(), 2u);
}
