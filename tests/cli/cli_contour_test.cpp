// tavelo-respace's --method, --normalize and --report, run as a process.

#include "core/airfoil_io.h"
#include "respacing/respace.h"
#include "tool_process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace tool_process;

// Runs the tool as a separate process and judges it by what it leaves behind: exit status,
// standard output, standard error and the files written. Expected coordinates are not stored as
// fixtures; expectedSelig computes them in this process from the same input and count text, so a
// difference in bytes points to the handling of options rather than to the numerics. The remaining
// tests check the report's fields, the refusals and the limit on the count. Outputs go under the
// fixture's folder, and some tests reuse one output name for several runs.
class ToolOptions : public ToolTest {
protected:
    fs::path out(const std::string& name) const { return dir / name; }
};

// The bytes of the Selig file that the engine alone gives for a .dat input.
std::string expectedSelig(const std::string& input, Request request, const std::string& text) {
    // The checks here are EXPECT, since ASSERT needs a function that returns void. Execution
    // therefore goes on after a failure, and each later step has to guard its own dereference.
    const Result<Airfoil> read = readAirfoilFile(input);
    EXPECT_TRUE(read.ok()) << read.reason();
    // The count from the text replaces the one the request came with, so the callers' requests
    // matter only for the method and the normalization.
    request.count = pointCountFromText(text);
    const Result<Respacing> respacing = respace(read ? *read : Airfoil{}, request);
    EXPECT_TRUE(respacing.ok()) << respacing.reason();
    const Result<std::string> bytes =
        respacing ? formatSelig(respacing->respaced) : Result<std::string>::failure("refused");
    EXPECT_TRUE(bytes.ok()) << bytes.reason();
    // An empty string comes back only after one of the checks above has already failed the test.
    return bytes ? *bytes : std::string();
}

TEST_F(ToolOptions, EachOptionGivesTheEnginesBytes) {
    struct Case {
        std::vector<std::string> options;
        Request engine;
    };
    // The first two rows share the default request: leaving --method out and giving x must both
    // produce the engine's default bytes.
    const std::vector<Case> cases = {
        {{}, {}},
        {{"--method", "x"}, {}},
        {{"--method", "contour"}, {51, Method::AlongContour, false}},
        {{"--normalize"}, {51, Method::AlongX, true}},
        {{"--normalize", "--method", "contour"}, {51, Method::AlongContour, true}},
    };
    const std::string input = datFile("e387");
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        // The 81 here and the text passed to expectedSelig below must stay equal, or the two sides
        // would be spaced with different counts.
        args.insert(args.end(), {"-n", "81", input, out("e387.dat").string()});
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, ""); // no report unless asked
        EXPECT_EQ(readFile(out("e387.dat")), expectedSelig(input, c.engine, "81"));
    }
}

TEST_F(ToolOptions, NormalizeChangesNoByteOfAnAlreadyNormalizedFile) {
    const std::string input = datFile("n0012"); // leading edge at (0, 0), trailing edge at (1, 0)
    ASSERT_EQ(run({"-n", "81", input, out("plain.dat").string()}).status, 0);
    ASSERT_EQ(run({"--normalize", "-n", "81", input, out("normalized.dat").string()}).status, 0);
    EXPECT_EQ(readFile(out("plain.dat")), readFile(out("normalized.dat")));
}

TEST_F(ToolOptions, NormalizeLetsMethodOneTakeATrailingEdgeBeyondOne) {
    const std::string input = datFile("naca23012");
    // Without --normalize the same file is refused with status 1, which shows that the option
    // alone makes the second run succeed.
    const Outcome refused = run({input, out("a.dat").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("outside 0 to 1"), std::string::npos) << refused.err;
    const Outcome normalized = run({"--normalize", input, out("a.dat").string()});
    EXPECT_EQ(normalized.status, 0) << normalized.err;
}

// The report: one line per written file, key=value fields, file last.
TEST_F(ToolOptions, ReportLinesForABatch) {
    // The refused file stands between two good ones, so the test also shows that a refusal neither
    // ends the batch nor adds a report line.
    const Outcome o = run({"--report", "--method", "contour", "-n", "61", "-o", dir.string(),
                           datFile("e387"), datFile("naca1"), datFile("n0012")});
    EXPECT_EQ(o.status, 1); // naca1 is one open curve
    std::istringstream lines(o.out);
    std::vector<std::map<std::string, std::string>> reports;
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> fields;
        // The path is cut off before the line is split at blanks, because it may itself hold
        // blanks or equals signs. The marker is six characters long, hence the 6 below.
        const std::size_t file = line.find(" file=");
        ASSERT_NE(file, std::string::npos) << line;
        fields["file"] = line.substr(file + 6);
        std::istringstream words(line.substr(0, file));
        for (std::string word; words >> word;) {
            const std::size_t eq = word.find('=');
            ASSERT_NE(eq, std::string::npos) << word;
            fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        reports.push_back(fields);
    }
    // Must stop the test on failure, since both reports are indexed below.
    ASSERT_EQ(reports.size(), 2U) << o.out;
    const std::vector<std::string> keys = {
        "method",      "normalize",  "points",     "new_points", "max_distance",
        "at_index",    "at_x",       "at_y",       "te_gap",     "le_before_x",
        "le_before_y", "le_after_x", "le_after_y", "poor_fit",   "file"};
    for (const auto& fields : reports) {
        // An equal size together with the presence of every key means exactly these 15 fields; a
        // new field in the report has to be added to the list. Their order is not checked.
        EXPECT_EQ(fields.size(), keys.size());
        for (const std::string& key : keys) {
            EXPECT_TRUE(fields.count(key)) << key;
        }
        EXPECT_EQ(fields.at("method"), "contour");
        EXPECT_EQ(fields.at("normalize"), "no");
        EXPECT_EQ(fields.at("new_points"), "61");
        EXPECT_LT(std::stod(fields.at("max_distance")), 1e-12); // the new points lie on the curve
        EXPECT_EQ(fields.at("poor_fit"), "no"); // the spacing along the contour is not checked
    }
    EXPECT_EQ(reports[0].at("file"), datFile("e387"));
    EXPECT_EQ(reports[1].at("file"), datFile("n0012"));
}

TEST_F(ToolOptions, BadOptionValuesGetOneLineAndExit2) {
    const std::string input = datFile("e387");
    const std::string output = out("x.dat").string();
    // Mistakes in the command line end with status 2, unlike a refused input, which gives 1.
    // Repeating an option is an error even when both values agree.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--method", "y", input, output}, "--method takes x or contour, not y"},
        {{input, output, "--method"}, "--method needs a value: x or contour"},
        {{"--method", "x", "--method", "x", input, output}, "--method given twice"},
        {{"--normalize", "--normalize", input, output}, "--normalize given twice"},
        {{"--report", "--report", input, output}, "--report given twice"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << message;
        EXPECT_EQ(o.err, "tavelo-respace: " + message +
                             "\nTry 'tavelo-respace --help' for more information.\n");
        EXPECT_FALSE(fs::exists(output));
    }
    const Outcome help = run({"--help"});
    EXPECT_NE(help.out.find("--method M"), std::string::npos);
    EXPECT_NE(help.out.find("--normalize"), std::string::npos);
    EXPECT_NE(help.out.find("--report"), std::string::npos);
}

// The most new points the spacing along the contour makes go into every coordinate file, which
// reads back with as many points.
TEST_F(ToolOptions, MethodTwoWritesItsMostNewPoints) {
    for (const std::string name : {"big.dat", "big.arf"}) {
        const Outcome o =
            run({"--method", "contour", "-n", "10000", datFile("e387"), out(name).string()});
        EXPECT_EQ(o.status, 0) << o.err;
        const Result<Airfoil> back = readAirfoilFile(out(name).string());
        // Stops here on a failed read, because the next line dereferences the result.
        ASSERT_TRUE(back.ok()) << back.reason();
        EXPECT_EQ(back->points.size(), 10000U) << name;
    }
}

TEST_F(ToolOptions, MethodTwoRefusesACountOutside2To10000) {
    // 10001 is one more than the count accepted in the test above. It is a well-formed number
    // refused by the chosen method, so the status is 1 and no hint about --help follows.
    const Outcome o =
        run({"--method", "contour", "-n", "10001", datFile("e387"), out("x.dat").string()});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "tavelo-respace: The point-count text \"10001\" gives 10001 new points; the "
                     "spacing along the contour makes at most 10000.\n");
    EXPECT_FALSE(fs::exists(out("x.dat")));
}

} // namespace
