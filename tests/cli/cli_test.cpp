// tavelo-respace run as a process: exit codes, the one line on standard error per failure,
// outputs left alone on failure, and output bytes equal to what the window's Save writes.

#include "core/airfoil_io.h"
#include "respacing/respace.h"
#include "tool_process.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace tool_process;

// The engine's read and respacing with this text, in this process: what the window's Open and
// Calculate run too.
Respacing openAndCalculate(const std::string& input, const std::string& text) {
    const Result<Airfoil> read = readAirfoilFile(input);
    EXPECT_TRUE(read.ok()) << read.reason();
    Result<Respacing> respacing = respace(read ? *read : Airfoil{}, {pointCountFromText(text)});
    EXPECT_TRUE(respacing.ok()) << respacing.reason();
    return respacing ? std::move(*respacing) : Respacing{};
}

class Tool : public ToolTest {
protected:
    // The bytes that the window's Save (or Export as .dat) writes after Open (or Import .dat) and
    // Calculate with this text.
    static std::string savedBytes(const std::string& input, const std::string& text,
                                  bool /*datIn*/ = false, bool datOut = false) {
        const Respacing respacing = openAndCalculate(input, text);
        const Result<std::string> bytes = datOut ? formatSelig(respacing.respaced)
                                                 : formatArf(respacing.respaced, respacing.count);
        EXPECT_TRUE(bytes.ok()) << bytes.reason();
        return bytes ? *bytes : std::string();
    }
};

} // namespace

TEST_F(Tool, WritesTheBytesOfTheWindowsSave) {
    // At 160 points a new point near the nose lies just beyond the distance that makes poor
    // panels: a warning, and the same bytes.
    const struct {
        const char* text;
        bool warned;
    } cases[] = {{"51", false}, {" 160 points", true}, {"40.5", false}};
    for (const auto& c : cases) {
        const fs::path out = dir / "out.arf";
        std::vector<std::string> args{airfoil("naca4412"), out.string()};
        if (std::string(c.text) != "51") {
            args.insert(args.begin(), {"-n", c.text});
        }
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.errLines().size(), c.warned ? 1u : 0u) << outcome.err;
        EXPECT_EQ(outcome.err.find(": warning: ") != std::string::npos, c.warned) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(readFile(out), savedBytes(airfoil("naca4412"), c.text)) << c.text;
    }
}

TEST_F(Tool, HelpGoesToStandardOutput) {
    const Outcome outcome = run({"--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(
        outcome.out.rfind("Usage: tavelo-respace [-n TEXT] [--plot FILE.svg] INPUT OUTPUT\n", 0),
        0u);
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
        {"-f", "xls", "-o", dir.string(), airfoil("naca4412")},
        {airfoil("naca4412"), "a.arf", "--plot"},
        {"--plot", "a.svg", "--plot", "b.svg", airfoil("naca4412"), "a.arf"},
        {"--plot", "-o", dir.string(), "--plot", airfoil("naca4412")},
        {"--plot", "a.arf", airfoil("naca4412"), "a.arf"},
        {"--plot", airfoil("naca4412"), airfoil("naca4412"), "a.arf"},
    };
    for (const auto& args : cases) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(args);
        EXPECT_NE(outcome.err.find("Usage: tavelo-respace"), std::string::npos);
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_FALSE(fs::exists("a.arf"));
    EXPECT_FALSE(fs::exists("a.svg"));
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
         "The airfoil has 1 point; the respacing along x takes 2 to 250"},
        {{}, airfoil("HS1430"), "Points 62 and 63 (lines 64 and 65) lie one above the other"},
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
    ASSERT_EQ(outcome.errLines().size(), 2u) << outcome.err;
    EXPECT_EQ(outcome.errLines()[0].rfind("tavelo-respace: " + airfoil("HS1430") + ": ", 0), 0u);
    EXPECT_EQ(outcome.errLines()[1], "tavelo-respace: 2 files written, 1 refused");
    EXPECT_EQ(readFile(outDir / "naca2412.arf"), savedBytes(airfoil("naca2412"), "71"));
    EXPECT_EQ(readFile(outDir / "clarky.arf"), savedBytes(airfoil("clarky"), "71"));
    EXPECT_EQ(readFile(outDir / "HS1430.arf"), "keep me\r\n");

    const Outcome good = run({"-o", outDir.string(), airfoil("naca2412"), airfoil("clarky")});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.err, "tavelo-respace: 2 files written, 0 refused\n");
    EXPECT_EQ(readFile(outDir / "clarky.arf"), savedBytes(airfoil("clarky"), "51"));
}

TEST_F(Tool, EachFileOfABatchStartsFromAFreshProgram) {
    // Trailing edges short of x = 1 and more new points than the file has: every new point
    // comes from this file alone, not from what the earlier file left in the point tables.
    // Each file starts afresh, so its result is the same after another file as alone.
    writeFile(dir / "rising.arf", "Short chord\r\n 5 \r\n  1  0.99000  0.00100\r\n"
                                  "  2  0.50000  0.05000\r\n  3  0.00000  0.00000\r\n"
                                  "  4  0.50000  -0.04000\r\n  5  0.99000  -0.00100\r\n");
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
    ASSERT_EQ(outcome.errLines().size(), 2u) << outcome.err;
    EXPECT_NE(outcome.errLines()[0].find("same base name"), std::string::npos);
    EXPECT_EQ(outcome.errLines()[1], "tavelo-respace: 1 file written, 1 refused");
    EXPECT_EQ(readFile(dir / "out" / "x.arf"), savedBytes(airfoil("naca4412"), "51"));
}

TEST_F(Tool, AMissingOutputFolderIsMadeWithItsParents) {
    for (const fs::path& folder : {dir / "missing", dir / "a" / "b" / "c", dir / "d" / "e" / ""}) {
        const Outcome outcome =
            run({"-o", folder.string(), airfoil("naca4412"), airfoil("clarky")});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "tavelo-respace: 2 files written, 0 refused\n");
        EXPECT_EQ(readFile(folder / "naca4412.arf"), savedBytes(airfoil("naca4412"), "51"));
        EXPECT_EQ(readFile(folder / "clarky.arf"), savedBytes(airfoil("clarky"), "51"));
    }
}

TEST_F(Tool, AnOutputFolderThatCannotBeMadeFailsOnce) {
    writeFile(dir / "file", "keep me\n");
    struct Case {
        fs::path folder;
        std::string reason;
    };
    const Case cases[] = {
        {dir / "file", "Not a folder"},
        {dir / "file" / "sub", "Cannot make the folder: Not a directory"},
    };
    for (const Case& c : cases) {
        const Outcome outcome =
            run({"-o", c.folder.string(), airfoil("naca4412"), airfoil("clarky")});
        EXPECT_EQ(outcome.status, 1);
        ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
        EXPECT_EQ(outcome.errLines()[0], "tavelo-respace: " + c.folder.string() + ": " + c.reason);
    }
    EXPECT_EQ(readFile(dir / "file"), "keep me\n");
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
    ASSERT_EQ(outcome.errLines().size(), 2u) << outcome.err;
    EXPECT_NE(outcome.err.find("same base name"), std::string::npos);
    EXPECT_EQ(readFile(dir / "out" / "n0012.dat"), savedBytes(datFile("n0012"), "51", true, true));
    EXPECT_EQ(readFile(dir / "out" / "naca2412.dat"),
              savedBytes(airfoil("naca2412"), "51", false, true));

    const Outcome arf = run({"-o", (dir / "out").string(), datFile("n0012")});
    EXPECT_EQ(arf.status, 0) << arf.err;
    EXPECT_EQ(readFile(dir / "out" / "n0012.arf"), savedBytes(datFile("n0012"), "51", true));
}

TEST_F(Tool, APointCountOutsideTheMethodsLimitsIsRefusedBeforeAnyFileIsRead) {
    struct Case {
        std::string text;
        std::string gives;
    };
    const std::string tooFew = "; ask for at least 2 new points.";
    const std::string tooMany = "; the respacing along x makes at most 1000.";
    // The whole part of the number the text begins with, as the window reads its box.
    const Case cases[] = {
        {"abc", "no new points" + tooFew},
        {"", "no new points" + tooFew},
        {"0", "no new points" + tooFew},
        {"-5", "no new points" + tooFew},
        {"0.99", "no new points" + tooFew},
        {"-1e999", "no new points" + tooFew},
        {"1", "a single new point" + tooFew},
        {"1.5", "a single new point" + tooFew},
        {" 1 point", "a single new point" + tooFew},
        {"1.99,5", "a single new point" + tooFew},
        {"1001", "1001 new points" + tooMany},
        {"5000", "5000 new points" + tooMany},
        {"1e999", "more new points than can be counted" + tooMany},
    };
    // The input does not exist: a message about it would show that a file was read first.
    const std::string input = (dir / "missing.arf").string();
    const fs::path out = dir / "existing.arf";
    const fs::path folder = dir / "new-folder";
    for (const Case& c : cases) {
        const std::string expected =
            "tavelo-respace: The point-count text \"" + c.text + "\" gives " + c.gives;
        writeFile(out, "keep me\r\n");
        const Outcome single =
            run({"-n", c.text, "--plot", (dir / "p.svg").string(), input, out.string()});
        EXPECT_EQ(single.status, 1) << c.text;
        EXPECT_EQ(single.errLines(), std::vector<std::string>{expected}) << c.text;
        EXPECT_EQ(readFile(out), "keep me\r\n") << c.text;
        EXPECT_FALSE(fs::exists(dir / "p.svg")) << c.text;

        const Outcome batch = run({"-n", c.text, "--plot", "-o", folder.string(), input});
        EXPECT_EQ(batch.status, 1) << c.text;
        EXPECT_EQ(batch.errLines(), std::vector<std::string>{expected}) << c.text;
        EXPECT_FALSE(fs::exists(folder)) << c.text;
    }

    // A batch of several files that exist says it once, not once per file.
    const Outcome batch =
        run({"-n", "1001", "-o", folder.string(), airfoil("naca4412"), airfoil("naca2412")});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.errLines(), std::vector<std::string>{"tavelo-respace: The point-count text "
                                                         "\"1001\" gives 1001 new points" +
                                                         tooMany});
    EXPECT_FALSE(fs::exists(folder));

    // The smallest count that is taken, and the largest.
    const Outcome most = run({"-n", "1000", airfoil("naca4412"), out.string()});
    EXPECT_EQ(most.status, 0) << most.err;
    EXPECT_EQ(readFile(out), savedBytes(airfoil("naca4412"), "1000"));
    const Outcome two = run({"-n", "2", airfoil("naca4412"), out.string()});
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(readFile(out), savedBytes(airfoil("naca4412"), "2"));
}

namespace {

// The points and title that a picture of a respacing must show, taken from the shared state
// after the window's Open (or Import .dat) and Calculate.
struct ExpectedPlot {
    std::string title;
    std::vector<std::pair<double, double>> input;
    std::vector<std::pair<double, double>> respaced;
};

ExpectedPlot expectedPlot(const std::string& input, const std::string& text, bool /*datIn*/) {
    const Respacing respacing = openAndCalculate(input, text);
    ExpectedPlot plot;
    plot.title = respacing.worked.title;
    for (const Point& p : respacing.worked.points) {
        plot.input.emplace_back(p.x, p.y);
    }
    for (const Point& p : respacing.respaced.points) {
        plot.respaced.emplace_back(p.x, p.y);
    }
    return plot;
}

// The value of an attribute in an element's text.
double attribute(const std::string& element, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const std::size_t start = element.find(key);
    EXPECT_NE(start, std::string::npos) << name << " in " << element;
    return start == std::string::npos ? 0.0 : std::stod(element.substr(start + key.size()));
}

// The elements <tag .../> inside the group of this id, in order.
std::vector<std::string> elementsOf(const std::string& svg, const std::string& id,
                                    const std::string& tag) {
    std::vector<std::string> elements;
    const std::size_t group = svg.find("<g id=\"" + id + "\"");
    if (group == std::string::npos) {
        return elements;
    }
    const std::size_t end = svg.find("</g>", group);
    for (std::size_t at = svg.find("<" + tag + " ", group); at < end;
         at = svg.find("<" + tag + " ", at + 1)) {
        elements.push_back(svg.substr(at, svg.find("/>", at) - at));
    }
    return elements;
}

} // namespace

class Plot : public Tool {
protected:
    void SetUp() override {
        Tool::SetUp();
        ASSERT_EQ(shell("command -v xmllint").status, 0)
            << "xmllint (Debian package libxml2-utils) is needed to check the pictures";
    }

    // xmllint's answer to an XPath expression over the file. SVG elements are in the SVG
    // namespace, so they are matched by local name.
    std::string xpath(const fs::path& file, const std::string& expression) {
        const Outcome outcome =
            shell("xmllint --xpath " + quoted(expression) + " " + quoted(file.string()));
        EXPECT_EQ(outcome.status, 0) << expression << ": " << outcome.err;
        // xmllint ends its answer with a line feed of its own.
        return outcome.out.ends_with('\n') ? outcome.out.substr(0, outcome.out.size() - 1)
                                           : outcome.out;
    }
    std::size_t count(const fs::path& file, const std::string& group) {
        return std::stoul(xpath(file, "count(//*[local-name()='g'][@id='" + group +
                                          "']/*[local-name()='circle'])"));
    }

    // Checks a picture against the points it must show: well-formed, one circle per point of
    // each set, the title and the counts, and every circle where the chord axis puts it, with
    // one scale across and up.
    void expectPicture(const fs::path& svgFile, const ExpectedPlot& expected,
                       const std::string& title) {
        const Outcome lint = shell("xmllint --noout " + quoted(svgFile.string()));
        EXPECT_EQ(lint.status, 0) << svgFile << ": " << lint.err;
        EXPECT_EQ(lint.err, "");
        EXPECT_EQ(count(svgFile, "input-points"), expected.input.size()) << svgFile;
        EXPECT_EQ(count(svgFile, "new-points"), expected.respaced.size()) << svgFile;
        EXPECT_EQ(xpath(svgFile, "string(/*[local-name()='svg']/*[local-name()='title'])"), title);
        EXPECT_EQ(xpath(svgFile, "string(/*[local-name()='svg']/*[local-name()='text'][1])"),
                  title);
        EXPECT_EQ(xpath(svgFile, "string(/*[local-name()='svg']/*[local-name()='text'][2])"),
                  std::to_string(expected.input.size()) + " input points (red), " +
                      std::to_string(expected.respaced.size()) + " new points (blue)");

        const std::string svg = readFile(svgFile);
        const std::vector<std::string> axis = elementsOf(svg, "chord-axis", "line");
        ASSERT_FALSE(axis.empty()) << svgFile;
        const double left = attribute(axis[0], "x1");
        const double axisRow = attribute(axis[0], "y1");
        const double chord = attribute(axis[0], "x2") - left;
        EXPECT_EQ(attribute(axis[0], "y2"), axisRow);
        EXPECT_GT(chord, 100.0);
        const auto expectAt = [&](const char* group, const auto& points) {
            const std::vector<std::string> circles = elementsOf(svg, group, "circle");
            ASSERT_EQ(circles.size(), points.size()) << group;
            for (std::size_t i = 0; i < points.size(); ++i) {
                EXPECT_NEAR(attribute(circles[i], "cx"), left + points[i].first * chord, 2e-3)
                    << group << " point " << i + 1;
                EXPECT_NEAR(attribute(circles[i], "cy"), axisRow - points[i].second * chord, 2e-3)
                    << group << " point " << i + 1;
            }
        };
        expectAt("input-points", expected.input);
        expectAt("new-points", expected.respaced);
    }
};

TEST_F(Plot, APictureHoldsOneCirclePerPointToScaleUnderTheTitle) {
    // A title with the characters XML escapes, a Latin-1 letter (0xE9, e acute) and a stray byte
    // of an older code page (0x81) that no encoding of XML can hold as it is.
    const std::string oddTitle = "Wing & tail <root> caf\xE9 SCH\x81TTE";
    const std::string oddShown = "Wing & tail <root> caf\xC3\xA9 SCH\xEF\xBF\xBDTTE";
    {
        std::string arf = readFile(airfoil("naca4412"));
        writeFile(dir / "odd.arf", oddTitle + arf.substr(arf.find('\r')));
        std::string dat = readFile(datFile("naca4412"));
        writeFile(dir / "odd-selig.dat", oddTitle + dat.substr(dat.find_first_of("\r\n")));
    }
    struct Case {
        std::string input;
        bool datIn;
        std::string text;
        std::string title;
    };
    const Case cases[] = {
        {airfoil("naca4412"), false, "60", "NACA 4412"},
        {datFile("n0012"), true, "81", ""}, // Lednicer layout
        {(dir / "odd.arf").string(), false, "40.5", oddShown},
        {(dir / "odd-selig.dat").string(), true, "51", oddShown},
        {airfoil("e387"), false, "250", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const ExpectedPlot expected = expectedPlot(c.input, c.text, c.datIn);
        const std::string title = c.title.empty() ? expected.title : c.title;

        const fs::path svg = dir / "single.svg";
        const Outcome single =
            run({"-n", c.text, "--plot", svg.string(), c.input, (dir / "single.arf").string()});
        EXPECT_EQ(single.status, 0) << single.err;
        EXPECT_EQ(single.err, "");
        expectPicture(svg, expected, title);

        const fs::path folder = dir / "batch";
        const Outcome batch =
            run({"-n", c.text, "-f", "dat", "--plot", "-o", folder.string(), c.input});
        EXPECT_EQ(batch.status, 0) << batch.err;
        const std::string stem = fs::path(c.input).stem().string();
        EXPECT_TRUE(fs::exists(folder / (stem + ".dat")));
        expectPicture(folder / (stem + ".svg"), expected, title);
        fs::remove_all(folder);
    }
}

TEST_F(Plot, APictureIsWrittenOnlyForARespacingThatSucceeded) {
    writeFile(dir / "p.svg", "keep me\n");
    const Outcome single =
        run({"--plot", (dir / "p.svg").string(), airfoil("HS1430"), (dir / "o.arf").string()});
    EXPECT_EQ(single.status, 1);
    EXPECT_EQ(single.errLines().size(), 1u) << single.err;
    EXPECT_EQ(readFile(dir / "p.svg"), "keep me\n");
    EXPECT_FALSE(fs::exists(dir / "o.arf"));

    const fs::path folder = dir / "out";
    const Outcome batch =
        run({"--plot", "-o", folder.string(), airfoil("HS1430"), airfoil("clarky")});
    EXPECT_EQ(batch.status, 1);
    ASSERT_EQ(batch.errLines().size(), 2u) << batch.err;
    EXPECT_EQ(batch.errLines()[1], "tavelo-respace: 1 file written, 1 refused");
    EXPECT_FALSE(fs::exists(folder / "HS1430.svg"));
    EXPECT_FALSE(fs::exists(folder / "HS1430.arf"));
    EXPECT_TRUE(fs::exists(folder / "clarky.svg"));
    EXPECT_TRUE(fs::exists(folder / "clarky.arf"));
}

TEST_F(Plot, APictureThatCannotBeWrittenIsNamedAndCounted) {
    const std::string svg = (dir / "no-such-folder" / "p.svg").string();
    const Outcome single = run({"--plot", svg, airfoil("naca4412"), (dir / "o.arf").string()});
    EXPECT_EQ(single.status, 1);
    ASSERT_EQ(single.errLines().size(), 1u) << single.err;
    EXPECT_EQ(single.errLines()[0].rfind("tavelo-respace: " + svg + ": Cannot write", 0), 0u);
    EXPECT_EQ(readFile(dir / "o.arf"), savedBytes(airfoil("naca4412"), "51"));

    // A folder where the picture would go cannot be replaced by it.
    const fs::path folder = dir / "out";
    fs::create_directories(folder / "clarky.svg");
    const Outcome batch =
        run({"--plot", "-o", folder.string(), airfoil("naca4412"), airfoil("clarky")});
    EXPECT_EQ(batch.status, 1);
    ASSERT_EQ(batch.errLines().size(), 2u) << batch.err;
    EXPECT_EQ(batch.errLines()[0].rfind("tavelo-respace: " + (folder / "clarky.svg").string(), 0),
              0u);
    EXPECT_EQ(batch.errLines()[1],
              "tavelo-respace: 2 files written, 0 refused, 1 plot not written");
    EXPECT_EQ(readFile(folder / "clarky.arf"), savedBytes(airfoil("clarky"), "51"));
    EXPECT_TRUE(fs::exists(folder / "naca4412.svg"));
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
    ASSERT_EQ(outcome.errLines().size(), 3u) << outcome.err;
    EXPECT_EQ(outcome.errLines()[2], "tavelo-respace: 1 file written, 2 refused");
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

namespace {

// The fields of a report line, file last.
std::map<std::string, std::string> reportFields(const std::string& line) {
    std::map<std::string, std::string> fields;
    const std::size_t file = line.find(" file=");
    fields["file"] = file == std::string::npos ? "" : line.substr(file + 6);
    std::istringstream words(line.substr(0, file));
    for (std::string word; words >> word;) {
        const std::size_t eq = word.find('=');
        fields[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
    }
    return fields;
}

std::string sixDigits(const std::string& number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", std::stod(number));
    return text;
}

} // namespace

// Method 1 takes the data point of smallest x for the leading edge. Where the curve through
// the points has its nose between two data points (NACA 4418 of the database, sampled at 1.25 %
// steps: the curve's nose lies ahead of and above the point at (0, 0)), its new points there
// leave the curve by more than a panel code takes: one warning names the place and the method
// that follows the curve, and the bytes and the exit status stay those of a good run. A nose
// that is a data point (NACA 0012) gets none, nor does the spacing along the contour.
TEST_F(Tool, AnUnevenNoseOfTheSpacingAlongXIsWarnedOf) {
    const std::string uneven = std::string(TAVELO_AIRFOILS_DIR) + "/uiuc/naca4418.dat";
    const fs::path out = dir / "out.arf";
    const Outcome warned = run({"--report", uneven, out.string()});
    EXPECT_EQ(warned.status, 0) << warned.err;
    const auto report = reportFields(warned.out.substr(0, warned.out.find('\n')));
    ASSERT_GT(std::stod(report.at("max_distance")), 1e-3);
    EXPECT_EQ(warned.errLines(),
              std::vector<std::string>{
                  "tavelo-respace: " + uneven + ": warning: new point " + report.at("at_index") +
                  " (x = " + sixDigits(report.at("at_x")) + ", y = " +
                  sixDigits(report.at("at_y")) + ") lies " + sixDigits(report.at("max_distance")) +
                  " from the curve through the input points, a poor panel "
                  "for a panel code; the spacing along the contour "
                  "(--method contour) follows the curve"});
    EXPECT_LT(std::stod(report.at("at_x")), 0.01); // at the nose
    EXPECT_EQ(readFile(out), savedBytes(uneven, "51", true));

    const Outcome even = run({"--report", datFile("n0012"), out.string()});
    EXPECT_EQ(even.status, 0) << even.err;
    EXPECT_EQ(even.err, "");
    EXPECT_LT(std::stod(reportFields(even.out).at("max_distance")), 1e-3);
    const Outcome contour = run({"--method", "contour", uneven, out.string()});
    EXPECT_EQ(contour.status, 0) << contour.err;
    EXPECT_EQ(contour.err, "");

    // In a batch the warning names its file among the others, and the count is unchanged.
    const Outcome batch =
        run({"-o", (dir / "batch").string(), datFile("n0012"), uneven, airfoil("clarky")});
    EXPECT_EQ(batch.status, 0) << batch.err;
    ASSERT_EQ(batch.errLines().size(), 2u) << batch.err;
    EXPECT_EQ(batch.errLines()[0], warned.errLines()[0]);
    EXPECT_EQ(batch.errLines()[1], "tavelo-respace: 3 files written, 0 refused");
    EXPECT_EQ(readFile(dir / "batch" / "naca4418.arf"), savedBytes(uneven, "51", true));
}
