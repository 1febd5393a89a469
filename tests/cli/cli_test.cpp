// tavelo-respace run as a process: exit codes, the one line on standard error per failure,
// outputs left alone on failure, and output bytes equal to what the window's Save writes.

#include "core/airfoil_file.h"
#include "core/dat_file.h"
#include "core/module_common.h"
#include "respacing/respacing_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (const char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

std::string airfoil(const std::string& name) {
    return std::string(TAVELO_AIRFOILS_DIR) + "/arf/" + name + ".arf";
}

std::string datFile(const std::string& name) {
    return std::string(TAVELO_AIRFOILS_DIR) + "/dat/" + name + ".dat";
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
    // The lines of standard error.
    std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tavelo-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Outcome run(const std::vector<std::string>& args) {
        std::string command = quoted(TAVELO_RESPACE);
        for (const std::string& arg : args) {
            command += " " + quoted(arg);
        }
        command +=
            " >" + quoted((dir / "stdout").string()) + " 2>" + quoted((dir / "stderr").string());
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw)) << command;
        return {WEXITSTATUS(raw), readFile(dir / "stdout"), readFile(dir / "stderr")};
    }

    // The bytes that the window's Save (or Export .dat) writes after Open (or Import .dat) and
    // Calculate with this text.
    static std::string savedBytes(const std::string& input, const std::string& text,
                                  bool datIn = false, bool datOut = false) {
        using namespace Module_Common;
        resetToProgramStart();
        Form_Load();
        EXPECT_TRUE((datIn ? Read_Dat(input) : Read_Airfoil(input)).ok());
        Olcek = 1.0;
        Loaded = true;
        EXPECT_EQ(Run_Respacing(text).outcome, RunOutcome::Done);
        std::string bytes;
        EXPECT_TRUE((datOut ? formatSelig(bytes) : formatAirfoil(bytes)).ok());
        return bytes;
    }

    fs::path dir;
};

} // namespace

TEST_F(Tool, WritesTheBytesOfTheWindowsSave) {
    for (const char* text : {"51", " 160 points", "40.5"}) {
        const fs::path out = dir / "out.arf";
        std::vector<std::string> args{airfoil("naca4412"), out.string()};
        if (std::string(text) != "51") {
            args.insert(args.begin(), {"-n", text});
        }
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(readFile(out), savedBytes(airfoil("naca4412"), text)) << text;
    }
}

TEST_F(Tool, HelpGoesToStandardOutput) {
    const Outcome outcome = run({"--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.rfind("Usage: tavelo-respace [-n TEXT] INPUT OUTPUT\n", 0), 0u);
    EXPECT_EQ(outcome.err, "");
}

TEST_F(Tool, BadArgumentsGetTheUsageAndExit2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {airfoil("naca4412")},
        {airfoil("naca4412"), "a.arf", "b.arf"},
        {"-x", airfoil("naca4412"), "a.arf"},
        {airfoil("naca4412"), "a.arf", "-n"},
        {"-n", "51", "-n", "52", airfoil("naca4412"), "a.arf"},
        {"-o", dir.string()},
        {"-f", "dat", airfoil("naca4412"), "a.dat"},
        {"-f", "csv", "-o", dir.string(), airfoil("naca4412")},
    };
    for (const auto& args : cases) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(args);
        EXPECT_NE(outcome.err.find("Usage: tavelo-respace"), std::string::npos);
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_FALSE(fs::exists("a.arf"));
}

TEST_F(Tool, AFailureNamesTheFileAndLeavesTheOutputAlone) {
    writeFile(dir / "one-point.arf", "Lonely\r\n 1 \r\n  1  1.00000  0.00000\r\n");
    writeFile(dir / "short.arf", "Short\r\n 5 \r\n  1  1.00000  0.00000\r\n");
    struct Case {
        std::vector<std::string> options;
        std::string input;
        std::string reason;
    };
    const Case cases[] = {
        {{}, (dir / "missing.arf").string(), "Cannot open"},
        {{}, (dir / "short.arf").string(), "The file ends before point 2 is complete"},
        {{},
         (dir / "one-point.arf").string(),
         "the airfoil has 1 point; the respacing takes 2 to 250"},
        {{}, airfoil("HS1430"), "points 62 and 63 have the same angle"},
        {{"-n", "1"}, airfoil("naca4412"), "a single new point cannot be spaced"},
        {{"-n", "5000"}, airfoil("naca4412"), "5000 new points asked for"},
    };
    const fs::path out = dir / "existing.arf";
    for (const Case& c : cases) {
        writeFile(out, "keep me\r\n");
        std::vector<std::string> args = c.options;
        args.push_back(c.input);
        args.push_back(out.string());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 1) << c.input;
        ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
        EXPECT_EQ(outcome.errLines()[0].rfind("tavelo-respace: " + c.input + ": ", 0), 0u)
            << outcome.err;
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
        EXPECT_EQ(readFile(out), "keep me\r\n") << c.input;
    }
}

TEST_F(Tool, AnUnwritableOutputIsNamed) {
    const std::string out = (dir / "no-such-folder" / "out.arf").string();
    const Outcome outcome = run({airfoil("naca4412"), out});
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
    EXPECT_EQ(outcome.errLines()[0].rfind("tavelo-respace: " + out + ": Cannot write", 0), 0u)
        << outcome.err;
}

TEST_F(Tool, ADeviceOrPipeAsOutputIsWrittenInPlaceNeverReplaced) {
    const Outcome toNull = run({airfoil("naca4412"), "/dev/null"});
    EXPECT_EQ(toNull.status, 0) << toNull.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Outcome outcome = run({airfoil("naca4412"), pipe.string()});
    EXPECT_EQ(outcome.status, 1); // nobody reads the pipe
    ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
    EXPECT_EQ(outcome.errLines()[0].rfind("tavelo-respace: " + pipe.string() + ": Cannot write", 0),
              0u);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(Tool, ABatchGoesOnPastAFailureAndSaysSoInItsStatus) {
    const fs::path outDir = dir / "out";
    fs::create_directories(outDir);
    writeFile(outDir / "HS1430.arf", "keep me\r\n");
    const Outcome outcome = run({"-n", "71", "-o", outDir.string(), airfoil("naca2412"),
                                 airfoil("HS1430"), airfoil("clarky")});
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
    EXPECT_EQ(outcome.errLines()[0].rfind("tavelo-respace: " + airfoil("HS1430") + ": ", 0), 0u);
    EXPECT_EQ(readFile(outDir / "naca2412.arf"), savedBytes(airfoil("naca2412"), "71"));
    EXPECT_EQ(readFile(outDir / "clarky.arf"), savedBytes(airfoil("clarky"), "71"));
    EXPECT_EQ(readFile(outDir / "HS1430.arf"), "keep me\r\n");

    const Outcome good = run({"-o", outDir.string(), airfoil("naca2412"), airfoil("clarky")});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(readFile(outDir / "clarky.arf"), savedBytes(airfoil("clarky"), "51"));
}

TEST_F(Tool, EachFileOfABatchStartsFromAFreshProgram) {
    // A contour of one surface, x rising from the leading edge: the leading-edge search finds
    // nothing and would keep the index an earlier file left. Each file starts afresh, so its
    // result is the same after another file as alone.
    writeFile(dir / "rising.arf", "One surface\r\n 4 \r\n  1  0.00000  0.00000\r\n"
                                  "  2  0.25000  0.04000\r\n  3  0.50000  0.05000\r\n"
                                  "  4  1.00000  0.00000\r\n");
    const fs::path alone = dir / "alone.arf";
    ASSERT_EQ(run({(dir / "rising.arf").string(), alone.string()}).status, 0);
    const fs::path outDir = dir / "out";
    fs::create_directories(outDir);
    const Outcome outcome =
        run({"-o", outDir.string(), airfoil("naca4412"), (dir / "rising.arf").string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(readFile(outDir / "rising.arf"), readFile(alone));
}

TEST_F(Tool, TwoInputsOfOneNameInABatchDoNotOverwriteEachOther) {
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "out");
    fs::copy_file(airfoil("naca4412"), dir / "a" / "x.arf");
    fs::copy_file(airfoil("naca2412"), dir / "x.arf");
    const Outcome outcome = run(
        {"-o", (dir / "out").string(), (dir / "a" / "x.arf").string(), (dir / "x.arf").string()});
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find("same base name"), std::string::npos);
    EXPECT_EQ(readFile(dir / "out" / "x.arf"), savedBytes(airfoil("naca4412"), "51"));
}

TEST_F(Tool, AMissingOutputFolderFailsOnce) {
    const std::string missing = (dir / "missing").string();
    const Outcome outcome = run({"-o", missing, airfoil("naca4412"), airfoil("clarky")});
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
    EXPECT_EQ(outcome.errLines()[0], "tavelo-respace: " + missing + ": not a folder");
}

TEST_F(Tool, ReadsDatFilesByTheirContentAndWritesSeligWhenTheOutputEndsInDat) {
    struct Case {
        std::string input;
        std::string output;
        bool datIn, datOut;
    };
    // n0012 is in Lednicer layout, naca4412 in Selig layout; the copy named .arf holds a .dat
    // file's content and reads as one.
    fs::copy_file(datFile("naca4412"), dir / "selig-content.arf");
    const Case cases[] = {
        {datFile("n0012"), "n0012.dat", true, true},
        {datFile("n0012"), "n0012.DAT", true, true},
        {datFile("naca4412"), "naca4412.arf", true, false},
        {(dir / "selig-content.arf").string(), "x.txt", true, false},
        {airfoil("naca4412"), "from-arf.dat", false, true},
    };
    for (const Case& c : cases) {
        const fs::path out = dir / c.output;
        const Outcome outcome = run({"-n", "81", c.input, out.string()});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(readFile(out), savedBytes(c.input, "81", c.datIn, c.datOut)) << c.output;
    }
}

TEST_F(Tool, ARefusedDatFileIsNamedWithTheLineAtFault) {
    const std::string naca1 = std::string(TAVELO_AIRFOILS_DIR) + "/uiuc/naca1.dat";
    writeFile(dir / "out.dat", "keep me\n");
    const Outcome outcome = run({naca1, (dir / "out.dat").string()});
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
    EXPECT_EQ(outcome.errLines()[0].rfind("tavelo-respace: " + naca1 + ": Line 2: ", 0), 0u)
        << outcome.err;
    EXPECT_EQ(readFile(dir / "out.dat"), "keep me\n");
}

TEST_F(Tool, ABatchChoosesItsOutputFormatAndNamesEachOutputAfterItsInput) {
    fs::create_directories(dir / "out");
    const Outcome outcome = run({"-f", "dat", "-o", (dir / "out").string(), datFile("n0012"),
                                 airfoil("naca2412"), datFile("naca2412")});
    EXPECT_EQ(outcome.status, 1); // naca2412.arf and naca2412.dat share a base name
    ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find("same base name"), std::string::npos);
    EXPECT_EQ(readFile(dir / "out" / "n0012.dat"), savedBytes(datFile("n0012"), "51", true, true));
    EXPECT_EQ(readFile(dir / "out" / "naca2412.dat"),
              savedBytes(airfoil("naca2412"), "51", false, true));

    const Outcome arf = run({"-o", (dir / "out").string(), datFile("n0012")});
    EXPECT_EQ(arf.status, 0) << arf.err;
    EXPECT_EQ(readFile(dir / "out" / "n0012.arf"), savedBytes(datFile("n0012"), "51", true));
}

// Standard input ("-" or /dev/stdin) through a pipe reads once, whole, and tells the layout
// from what it read: the same bytes as from the file itself.
TEST_F(Tool, APipedInputReadsAsTheFileDoes) {
    const fs::path s1020 = fs::path(TAVELO_AIRFOILS_DIR) / "dat" / "s1020.dat";
    const struct {
        std::string input;
        bool datIn;
    } inputs[] = {{datFile("s1020"), true},    // a title of two lines
                  {datFile("n0012"), true},    // Lednicer
                  {datFile("naca4412"), true}, // Selig
                  {airfoil("naca4412"), false}};
    for (const auto& c : inputs) {
        for (const char* source : {"-", "/dev/stdin"}) {
            const fs::path out = dir / "out.arf";
            fs::remove(out);
            const std::string command = "cat " + quoted(c.input) + " | " + quoted(TAVELO_RESPACE) +
                                        " " + source + " " + quoted(out.string()) + " 2>" +
                                        quoted((dir / "stderr").string());
            const int raw = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(raw));
            EXPECT_EQ(WEXITSTATUS(raw), 0) << c.input << " " << readFile(dir / "stderr");
            EXPECT_EQ(readFile(out), savedBytes(c.input, "51", c.datIn)) << c.input << source;
        }
    }
}

// The layout is told from the whole file as the readers read it: a .dat file whose title runs
// over two lines reads as the window's Import reads it, and an .arf file whose title is longer
// than any first block of the file still reads as an .arf file.
TEST_F(Tool, TheLayoutCheckAgreesWithTheReaders) {
    const std::string title(5000, 'L');
    std::string arf = readFile(airfoil("naca4412"));
    arf = title + arf.substr(arf.find("\r\n"));
    writeFile(dir / "long-title.arf", arf);
    const struct {
        std::string input;
        bool datIn;
    } cases[] = {{datFile("s1020"), true}, {(dir / "long-title.arf").string(), false}};
    for (const auto& c : cases) {
        const fs::path out = dir / "out.arf";
        const Outcome outcome = run({c.input, out.string()});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(readFile(out), savedBytes(c.input, "51", c.datIn)) << c.input;
    }
}

TEST_F(Tool, AnEndlessOrHugeInputIsRefusedAndTheBatchGoesOn) {
    const fs::path big = dir / "big.dat";
    writeFile(big, "T\n");
    fs::resize_file(big, 200u << 20);
    fs::create_directories(dir / "out");
    const Outcome outcome =
        run({"-o", (dir / "out").string(), "/dev/zero", big.string(), airfoil("naca4412")});
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.errLines().size(), 2u) << outcome.err;
    EXPECT_EQ(outcome.errLines()[0], "tavelo-respace: /dev/zero: Cannot read '/dev/zero': the "
                                     "input is larger than 16 MiB, far more than a coordinate "
                                     "file holds");
    EXPECT_EQ(outcome.errLines()[1].rfind("tavelo-respace: " + big.string() + ": Cannot read", 0),
              0u);
    EXPECT_EQ(readFile(dir / "out" / "naca4412.arf"), savedBytes(airfoil("naca4412"), "51"));
}

// A file-size limit gives a clean failure of that file, not a kill, and leaves nothing behind.
TEST_F(Tool, AFileSizeLimitFailsTheFileAndLeavesNoTemporary) {
    fs::create_directories(dir / "out");
    writeFile(dir / "out" / "naca4412.arf", "keep me\r\n");
    for (const bool batch : {false, true}) {
        const std::string args =
            batch ? "-o " + quoted((dir / "out").string()) + " " + quoted(airfoil("naca4412"))
                  : quoted(airfoil("naca4412")) + " " +
                        quoted((dir / "out" / "naca4412.arf").string());
        const std::string command = "ulimit -f 1; exec " + quoted(TAVELO_RESPACE) + " " + args +
                                    " 2>" + quoted((dir / "stderr").string());
        const int raw = std::system(("bash -c " + quoted(command)).c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << "killed by a signal";
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        EXPECT_NE(readFile(dir / "stderr").find(": File too large"), std::string::npos)
            << readFile(dir / "stderr");
        EXPECT_EQ(readFile(dir / "out" / "naca4412.arf"), "keep me\r\n");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "out")) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"naca4412.arf"});
    }
}
