// tavelo-respace for the next tool: the format told by OUTPUT's name or -f, the trailing-edge
// gap and the chord, matched sections in a batch, the warning on a Selig file larger than XFOIL
// takes, and the refusals, each compared with what the engine makes in this process.

#include "core/airfoil_io.h"
#include "core/file_formats.h"
#include "respacing/finishing.h"
#include "respacing/matched_sections.h"
#include "tool_process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace tool_process;

// A failed read is recorded with EXPECT, which does not stop the test, and an empty Airfoil is
// returned, so the caller never dereferences a failed Result and the test still ends as failed.
Airfoil readOrFail(const std::string& path) {
    Result<Airfoil> read = readAirfoilFile(path);
    EXPECT_TRUE(read.ok()) << read.reason();
    return read ? std::move(*read) : Airfoil{};
}

// The bytes the engine writes for input with these choices, in format.
std::string engineBytes(const std::string& input, const Request& request,
                        const Finishing& finishing, const FileFormat& format,
                        const Airfoil* like = nullptr) {
    // A null like means no reference section, the counterpart of running the tool without --like.
    const Result<Section> section = respaceSection(readOrFail(input), request, finishing, like);
    EXPECT_TRUE(section.ok()) << section.reason();
    // EXPECT lets execution go on, and ASSERT cannot be used in a function that returns a value,
    // so this return is what keeps section-> below from touching a failed Result.
    if (!section) {
        return {};
    }
    // The writer is also told the point count and whether a chord was given; the chord flag must
    // follow finishing, or the expected bytes would differ from the tool's.
    const Result<std::string> bytes =
        format.format(section->written, {section->respacing.count, finishing.chord.has_value()});
    EXPECT_TRUE(bytes.ok()) << bytes.reason();
    return bytes ? *bytes : std::string();
}

using ToolExport = ToolTest;

} // namespace

TEST_F(ToolExport, WritesTheFormatOfOutputsNameWithTheGapAndTheChord) {
    // These arguments and the request and finishing below state the same choices twice, once for
    // the process and once for the engine; change them together.
    const std::vector<std::string> choices = {"--method", "contour", "--normalize", "-n", "81",
                                              "--te-gap", "0",       "--chord",     "150"};
    const Request request{81, Method::AlongContour, true};
    // No --te-blend is passed, so the default blend is expected. A gap of 0 is a gap that was
    // asked for, unlike an absent one, which leaves the input's own.
    const Finishing finishing{TrailingEdgeGap{0.0, kDefaultTrailingEdgeBlend}, 150.0};
    for (const char* name :
         {"e387.arf", "e387.dat", "e387.csv", "e387.dxf", "e387.svg", "E387.DXF", "e387.out"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> args = choices;
        args.push_back(datFile("e387"));
        args.push_back((dir / name).string());
        const Outcome outcome = run(args);
        // ASSERT ends the test here, before a missing or stale output is compared.
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(readFile(dir / name),
                  engineBytes(datFile("e387"), request, finishing, writtenFormatOfName(name)));
    }
    // The SVG measures in mm with --chord and has no size of its own without.
    EXPECT_NE(readFile(dir / "e387.svg").find("mm\" height=\""), std::string::npos);
    // The same input without --chord, as the counterpart for the size check.
    ASSERT_EQ(run({datFile("e387"), (dir / "plain.svg").string()}).status, 0);
    EXPECT_EQ(readFile(dir / "plain.svg").find("mm\""), std::string::npos);
}

TEST_F(ToolExport, GivesEveryInputOfABatchThePointsOfTheReference) {
    const std::string reference = datFile("naca23012");
    // Read once and passed by address to engineBytes for each input, so it has to outlive the
    // loop.
    const Airfoil ref = readOrFail(reference);
    const Outcome outcome =
        run({"--like", reference, "--te-gap", "0.002", "--te-blend", "0.5", "-f", "csv", "-o",
             (dir / "like").string(), datFile("e387"), datFile("clarky"), airfoil("naca4412")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "tavelo-respace: 3 files written, 0 refused\n");
    const Finishing finishing{TrailingEdgeGap{0.002, 0.5}, std::nullopt};
    // Only the first pair spells out its type; the list takes its element type from it and the
    // other braces convert to that.
    for (const auto& [input, name] : {std::pair{datFile("e387"), "e387.csv"},
                                      {datFile("clarky"), "clarky.csv"},
                                      {airfoil("naca4412"), "naca4412.csv"}}) {
        SCOPED_TRACE(name);
        const std::string written = readFile(dir / "like" / name);
        // The empty request stands for a command line without -n or --method; the reference is
        // passed as &ref instead.
        EXPECT_EQ(written, engineBytes(input, {}, finishing, *formatNamed("csv"), &ref));
        // Reading the file back checks the point count against the reference itself, independently
        // of the engine's bytes compared above.
        const Result<Airfoil> back = readAirfoil(written, name);
        ASSERT_TRUE(back.ok()) << back.reason();
        EXPECT_EQ(back->points.size(), ref.points.size());
    }
}

TEST_F(ToolExport, ReportsTheGapItSet) {
    const Outcome outcome =
        run({"--report", "--te-gap", "0.0025", datFile("n0012"), (dir / "out.dat").string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The spaces on both sides make the match exact: without the trailing one, 0.00252 would also
    // pass as 0.0025.
    EXPECT_NE(outcome.out.find(" te_gap=0.0025 "), std::string::npos) << outcome.out;
    // Without --te-gap the report gives 0.00252 for the same input, so the 0.0025 above can only
    // come from the option.
    const Outcome plain = run({"--report", datFile("n0012"), (dir / "plain.dat").string()});
    EXPECT_NE(plain.out.find(" te_gap=0.00252 "), std::string::npos) << plain.out;
}

TEST_F(ToolExport, WarnsOfASeligFileLargerThanXfoilTakes) {
    // Both sides of the limit: 365 points pass silently and 366 warn, while the same 366 points
    // written as .arf do not, so the warning depends on the format as well as the count.
    const struct {
        const char* count;
        const char* name;
        bool warned;
    } cases[] = {{"365", "n365.dat", false}, {"366", "n366.dat", true}, {"366", "n366.arf", false}};
    for (const auto& c : cases) {
        const std::string output = (dir / c.name).string();
        const Outcome outcome =
            run({"--method", "contour", "-n", c.count, datFile("n0012"), output});
        // The warning is no failure: the status stays 0 and the file is written.
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_TRUE(fs::exists(output));
        // The message holds 366 as fixed text, so a warned case with another count would need it
        // built from c.count.
        EXPECT_EQ(outcome.err, c.warned ? "tavelo-respace: " + output +
                                              ": warning: 366 points in a Selig file; XFOIL 6.99 "
                                              "takes at most 365 points as its panel nodes and "
                                              "above that ends without a polar\n"
                                        : "")
            << c.name;
    }
}

TEST_F(ToolExport, RefusesAReferenceOnceAndAGapThatCrosses) {
    // A reference that cannot be read or measured is refused once, before any input.
    writeFile(dir / "line.dat", "a line\n1 0\n0.5 0\n0 0\n");
    // The first path is never created, so the read fails; the second has three points, all at y =
    // 0, and so encloses no area.
    for (const std::string& reference :
         {(dir / "missing.dat").string(), (dir / "line.dat").string()}) {
        const Outcome outcome = run({"--like", reference, "-o", (dir / "out").string(),
                                     datFile("e387"), datFile("clarky")});
        EXPECT_EQ(outcome.status, 1);
        // Two inputs but a single line: the refusal is not repeated per input, and no batch
        // summary follows it.
        ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
        // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
        // reason after it open.
        EXPECT_EQ(outcome.err.rfind("tavelo-respace: --like: " + reference + ": ", 0), 0u)
            << outcome.err;
        // The output folder is not even made when the reference is refused.
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
    // A gap the surfaces cannot take is this file's refusal.
    writeFile(dir / "flared.dat", "flared\n1 0.02\n0.9 0.01\n0.8 0.005\n0.5 0.005\n0.2 0.004\n"
                                  "0 0\n0.2 -0.004\n0.5 -0.005\n0.8 -0.005\n0.9 -0.01\n1 -0.02\n");
    // The surfaces are 0.04 apart at x = 1 (0.02 to -0.02) but only 0.01 apart at x = 0.8. Closing
    // the end takes off the full 0.04, and a blending distance of 1 carries the change forward to
    // where there is less thickness to give.
    const Outcome crossed = run({"--method", "contour", "-n", "41", "--te-gap", "0", "--te-blend",
                                 "1", (dir / "flared.dat").string(), (dir / "f.dat").string()});
    EXPECT_EQ(crossed.status, 1);
    // The text stops before the point numbers, so the test does not depend on where the crossing
    // is found.
    EXPECT_NE(crossed.err.find(": A trailing-edge gap of 0 (blending distance 1) would make the "
                               "surfaces cross, between points "),
              std::string::npos)
        << crossed.err;
    EXPECT_FALSE(fs::exists(dir / "f.dat"));
}
