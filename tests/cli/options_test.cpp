// The tool's command line, read in one pass from its table of options.

#include "cli/options.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using cli::ToolOptions;

// Puts a program name in front, as main receives it, so a case lists only what a user types after
// it. The list is taken by value because the call changes it and must own the strings until
// parseArguments returns.
Result<ToolOptions> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tavelo-respace");
    std::vector<const char*> argv;
    // The pointers refer to the strings inside args, so the loop takes each by reference and runs
    // after the insert, which moves the strings. A copy in the loop would leave the pointers
    // dangling.
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    // The count includes the program name: two file names give 3. No null pointer closes this
    // array, so the count alone bounds it.
    return cli::parseArguments(static_cast<int>(argv.size()), argv.data());
}

// PrintToString puts quotes around each string, so an empty argument or one with a leading blank
// can be seen in a failure message.
std::string shown(const std::vector<std::string>& args) {
    return ::testing::PrintToString(args);
}

// The outcome of one accepted command line. Cases fill the members by position and leave the rest
// to their defaults, so the order matters: a case with files alone expects no folder and no
// picture.
struct Expected {
    std::vector<std::string> files;
    std::optional<std::string> folder = std::nullopt;
    // Checked apart from plotFile, because a batch with --plot has this set and the name empty. An
    // empty name alone would not tell such a batch from a run without a picture.
    bool plot = false;
    std::string plotFile = {};
};

// Whether --plot takes a name depends on -o, which may come later, so the argument after it cannot
// be settled on sight. In "--plot a.dat -o d b.dat" the files are a.dat and b.dat; without -o,
// "--plot p.svg in.dat out.arf" keeps p.svg out of the files.
TEST(ToolArguments, PlotTakesTheNextArgumentOnlyInASingleRun) {
    const std::vector<std::pair<std::vector<std::string>, Expected>> cases = {
        {{"in.dat", "out.arf"}, {{"in.dat", "out.arf"}}},
        {{"--plot", "p.svg", "in.dat", "out.arf"}, {{"in.dat", "out.arf"}, {}, true, "p.svg"}},
        {{"in.dat", "--plot", "p.svg", "out.arf"}, {{"in.dat", "out.arf"}, {}, true, "p.svg"}},
        {{"in.dat", "out.arf", "--plot", "p.svg"}, {{"in.dat", "out.arf"}, {}, true, "p.svg"}},
        {{"--plot", "-", "in.dat", "out.arf"}, {{"in.dat", "out.arf"}, {}, true, "-"}},
        // In a batch the argument after --plot is an input, whether -o comes before or after.
        {{"-o", "d", "--plot", "a.dat", "b.dat"}, {{"a.dat", "b.dat"}, "d", true, ""}},
        {{"--plot", "a.dat", "-o", "d", "b.dat"}, {{"a.dat", "b.dat"}, "d", true, ""}},
        {{"--plot", "-o", "d", "a.dat"}, {{"a.dat"}, "d", true, ""}},
        // After -- every argument is a file, even one that looks like an option.
        {{"--", "-in.dat", "--plot"}, {{"-in.dat", "--plot"}}},
        {{"-o", "d", "--", "-a.dat", "-o"}, {{"-a.dat", "-o"}, "d"}},
        {{"-", "out.arf"}, {{"-", "out.arf"}}},
    };
    for (const auto& [args, expected] : cases) {
        const Result<ToolOptions> parsed = parse(args);
        // A refused line has no options to look at, so the test stops here before the arrows below
        // read them. The checks after it let the remaining cases run.
        ASSERT_TRUE(parsed.ok()) << shown(args) << ": " << parsed.reason();
        EXPECT_EQ(parsed->files, expected.files) << shown(args);
        EXPECT_EQ(parsed->folder, expected.folder) << shown(args);
        EXPECT_EQ(parsed->plot, expected.plot) << shown(args);
        EXPECT_EQ(parsed->plotFile, expected.plotFile) << shown(args);
    }
}

// Reads one line full of options, then one with none for the defaults, so that an option that
// stores nothing cannot pass by matching its default.
TEST(ToolArguments, EachOptionStoresItsValue) {
    // The line has to be a batch: -f is refused without -o, and with -o both file names are
    // inputs.
    const Result<ToolOptions> all =
        parse({"--method", "contour", "--normalize", "-n", " 60 points", "--report", "-j", "3",
               "-f", "dat", "-o", "out", "a.dat", "b.dat"});
    ASSERT_TRUE(all.ok()) << all.reason();
    EXPECT_EQ(all->request.method, Method::AlongContour);
    EXPECT_TRUE(all->request.normalize);
    // The text is kept exactly as typed, blank and word included, beside the number read from it:
    // " 60 points" gives a count of 60.
    EXPECT_EQ(all->countText, " 60 points");
    EXPECT_EQ(all->request.count, 60.0);
    EXPECT_TRUE(all->report);
    EXPECT_EQ(all->jobs, 3u);
    EXPECT_EQ(all->format->name, "dat");
    EXPECT_EQ(all->folder, "out");
    EXPECT_FALSE(all->help);

    const Result<ToolOptions> none = parse({"in.dat", "out.arf"});
    ASSERT_TRUE(none.ok()) << none.reason();
    EXPECT_EQ(none->request.method, Method::AlongX);
    EXPECT_FALSE(none->request.normalize);
    EXPECT_EQ(none->countText, "51");
    EXPECT_EQ(none->request.count, 51.0);
    EXPECT_FALSE(none->report);
    // Only a missing -j leaves 0 here, since -j itself accepts 1 to 1024 and refuses 0.
    EXPECT_EQ(none->jobs, 0u); // the machine's cores
    EXPECT_EQ(none->format->name, "arf");
    EXPECT_FALSE(none->finishing.trailingEdgeGap);
    EXPECT_FALSE(none->finishing.chord);
    EXPECT_EQ(none->likeFile, "");

    // The choices on the way to the next tool; the blend may come before the gap.
    const Result<ToolOptions> finished =
        parse({"--te-blend", "0.5", "--te-gap", "0.0025", "--chord", "150", "--like", "root.dat",
               "-f", "dxf", "-o", "out", "tip.dat"});
    ASSERT_TRUE(finished.ok()) << finished.reason();
    // Gap and blend share one value that may be absent, so its presence is asserted before the
    // arrows reach into it. The blend was read first here and must survive until the gap arrives.
    ASSERT_TRUE(finished->finishing.trailingEdgeGap);
    EXPECT_EQ(finished->finishing.trailingEdgeGap->gap, 0.0025);
    EXPECT_EQ(finished->finishing.trailingEdgeGap->blend, 0.5);
    EXPECT_EQ(finished->finishing.chord, 150.0);
    EXPECT_EQ(finished->likeFile, "root.dat");
    EXPECT_EQ(finished->format->name, "dxf");
    // A gap of 0 is a request, not the absence of one: the value is present and holds 0, whereas
    // the line without --te-gap above leaves it empty. With no --te-blend the default blend
    // applies.
    const Result<ToolOptions> closed = parse({"--te-gap", "0", "in.dat", "out.dat"});
    ASSERT_TRUE(closed.ok()) << closed.reason();
    EXPECT_EQ(closed->finishing.trailingEdgeGap->gap, 0.0);
    EXPECT_EQ(closed->finishing.trailingEdgeGap->blend, kDefaultTrailingEdgeBlend);

    // A value that begins with a minus is still the option's value.
    const Result<ToolOptions> negative = parse({"-n", "-5", "in.dat", "out.arf"});
    // Reading accepts a count of -5, so parseArguments does not judge the range of -n, unlike that
    // of -j or --te-gap.
    ASSERT_TRUE(negative.ok()) << negative.reason();
    EXPECT_EQ(negative->countText, "-5");

    // The upper end of the range is itself allowed; 1025 is refused in the test of bad arguments
    // below.
    const Result<ToolOptions> most = parse({"-j", "1024", "-o", "d", "a.dat"});
    ASSERT_TRUE(most.ok()) << most.reason();
    EXPECT_EQ(most->jobs, 1024u);
}

// The second and third lines hold an unknown option and a -n without its value after the help
// option. Each would be an error by itself, so success shows that nothing behind the help option
// is judged, nor the number of files.
TEST(ToolArguments, HelpEndsTheReadingWhereverItStands) {
    // The first list names its type because the loop deduces the element type from it; with bare
    // braces throughout this would not compile.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"-h", "--no-such-option"},
                                                 {"a.dat", "--help", "-n"}}) {
        const Result<ToolOptions> parsed = parse(args);
        ASSERT_TRUE(parsed.ok()) << shown(args) << ": " << parsed.reason();
        EXPECT_TRUE(parsed->help) << shown(args);
    }
}

// Covers wrong numbers of files, single bad options and options that exclude each other. An option
// after --plot is not taken as its name, while "--te-gap -0.01" does take the minus value and then
// refuses it. "./a.dat" counts as the input a.dat, so the picture's name is not compared as plain
// text.
TEST(ToolArguments, AnArgumentThatMakesNoRunIsNamed) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "give one input and one output file, or -o DIR and inputs"},
        {{"a.dat"}, "give one input and one output file, or -o DIR and inputs"},
        {{"a.dat", "b.arf", "c.arf"}, "give one input and one output file, or -o DIR and inputs"},
        {{"-x", "a.dat", "b.arf"}, "unknown option -x"},
        {{"a.dat", "b.arf", "-n"}, "-n needs a value"},
        {{"a.dat", "b.arf", "--method"}, "--method needs a value: x or contour"},
        {{"-n", "51", "-n", "52", "a.dat", "b.arf"}, "-n given twice"},
        {{"--report", "--report", "a.dat", "b.arf"}, "--report given twice"},
        {{"--method", "y", "a.dat", "b.arf"}, "--method takes x or contour, not y"},
        {{"a.dat", "b.arf", "--plot"},
         "--plot needs the picture's file name (with -o it takes none)"},
        {{"--plot", "-n", "60", "a.dat", "b.arf"},
         "--plot needs the picture's file name (with -o it takes none)"},
        {{"--plot", "--", "p.svg", "a.dat", "b.arf"},
         "--plot needs the picture's file name (with -o it takes none)"},
        {{"--plot", "a.svg", "--plot", "b.svg", "a.dat", "b.arf"}, "--plot given twice"},
        {{"--plot", "b.arf", "a.dat", "b.arf"}, "--plot names the input or the output file"},
        {{"--plot", "./a.dat", "a.dat", "b.arf"}, "--plot names the input or the output file"},
        {{"-f", "dat", "a.dat", "b.dat"},
         "-f goes with -o; a single OUTPUT takes its format from its name"},
        {{"-f", "xls", "-o", "d", "a.dat"}, "-f takes arf, dat, csv, dxf or svg, not xls"},
        {{"-f", "txt", "-o", "d", "a.dat"}, "-f takes arf, dat, csv, dxf or svg, not txt"},
        {{"-f", "svg", "--plot", "-o", "d", "a.dat"},
         "-f svg and --plot would both write NAME.svg"},
        {{"--te-gap", "-0.01", "a.dat", "b.dat"},
         "--te-gap takes a number of chords from 0 up, not -0.01"},
        {{"--te-gap", "1%", "a.dat", "b.dat"},
         "--te-gap takes a number of chords from 0 up, not 1%"},
        {{"--te-gap", "", "a.dat", "b.dat"}, "--te-gap takes a number of chords from 0 up, not "},
        {{"--te-gap", "0.01", "--te-blend", "1.5", "a.dat", "b.dat"},
         "--te-blend takes a number from 0 to 1, not 1.5"},
        {{"--te-blend", "0.5", "a.dat", "b.dat"}, "--te-blend goes with --te-gap"},
        {{"--chord", "0", "a.dat", "b.dat"}, "--chord takes a length above 0, not 0"},
        {{"--chord", "150mm", "a.dat", "b.dat"}, "--chord takes a length above 0, not 150mm"},
        {{"--like", "r.dat", "-n", "81", "a.dat", "b.dat"},
         "--like takes the count from REF: give -n or --like, not both"},
        {{"--like", "r.dat", "--method", "contour", "a.dat", "b.dat"},
         "--like places the points as REF has them: give --method or --like, not both"},
        {{"-o", "d"}, "-o DIR needs at least one input file"},
        {{"-o", "d", "-o", "e", "a.dat"}, "-o given twice"},
        {{"-j", "0", "-o", "d", "a.dat"}, "-j takes a number of files from 1 to 1024, not 0"},
        {{"-j", "1025", "-o", "d", "a.dat"}, "-j takes a number of files from 1 to 1024, not 1025"},
        {{"-j", "4x", "-o", "d", "a.dat"}, "-j takes a number of files from 1 to 1024, not 4x"},
        {{"-j", "-4", "-o", "d", "a.dat"}, "-j takes a number of files from 1 to 1024, not -4"},
        {{"-j", "", "-o", "d", "a.dat"}, "-j takes a number of files from 1 to 1024, not "},
        {{"-j", "99999999999", "-o", "d", "a.dat"},
         "-j takes a number of files from 1 to 1024, not 99999999999"},
    };
    for (const auto& [args, problem] : cases) {
        const Result<ToolOptions> parsed = parse(args);
        ASSERT_FALSE(parsed.ok()) << shown(args);
        // The whole message is compared, so an empty value must give one that ends in "not" and a
        // blank.
        EXPECT_EQ(parsed.reason(), problem) << shown(args);
    }
}

// Each searched text starts with a line break and two blanks, so it matches an option's own line
// and not a mention elsewhere. The list is kept by hand: a new option is covered only once its
// line is added here.
TEST(ToolArguments, TheHelpHasALineForEveryOption) {
    const std::string help = cli::usageText();
    for (const char* line :
         {"\n  -n TEXT ", "\n  --method M ", "\n  --normalize ", "\n  -o DIR ", "\n  -f FORMAT ",
          "\n  -j N ", "\n  --plot FILE.svg\n", "\n  --te-gap G ", "\n  --te-blend B ",
          "\n  --chord C ", "\n  --like REF ", "\n  --report ", "\n  --help, -h "}) {
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
    // With position 0, rfind can match only at the very start, so the usage line must open the
    // help.
    EXPECT_EQ(help.rfind("Usage: tavelo-respace [-n TEXT] [--plot FILE.svg] INPUT OUTPUT\n", 0),
              0u);
    // Every written format of the table, by its name, its description and its pattern.
    for (const FileFormat& format : fileFormats()) {
        const std::string line = "\n  " + std::string(format.name) + " ";
        // Compares both ways: a written format must have its line, and one that is not written
        // must have none. The blank after the name keeps it from matching a longer name.
        EXPECT_EQ(help.find(line) != std::string::npos, format.written()) << format.name;
        if (format.written()) {
            EXPECT_NE(help.find(std::string(format.description) + " (" + format.pattern() + ")\n"),
                      std::string::npos)
                << format.name;
        }
    }
}

// Remedy::None leaves the reason untouched; the others add a sentence that gives the choice in
// words and the option to type in brackets. The options are spelled out here, so renaming one
// means changing these texts too.
TEST(ToolArguments, ARemedyIsWordedInTheToolsOptions) {
    EXPECT_EQ(cli::withRemedy({"Too far", Remedy::None}), "Too far");
    EXPECT_EQ(cli::withRemedy({"Too far", Remedy::AlongContour}),
              "Too far. Spaced along the contour (--method contour), it can be respaced");
    EXPECT_EQ(cli::withRemedy({"Too far", Remedy::NormalizeOrAlongContour}),
              "Too far. Normalized (--normalize) or spaced along the contour (--method contour), "
              "it can be respaced");
    EXPECT_EQ(cli::withRemedy({"Too far", Remedy::Normalize}),
              "Too far. Normalized (--normalize), it can be respaced");
    EXPECT_EQ(cli::withRemedy({"Too far", Remedy::AlongX}),
              "Too far. Spaced along x (--method x), it can be respaced");
    EXPECT_EQ(cli::withRemedy({"Too far", Remedy::NormalizeOrAlongX}),
              "Too far. Normalized (--normalize) or spaced along x (--method x), it can be "
              "respaced");
    // Both options stand in one pair of brackets because they are needed together. The Or remedies
    // above offer two ways out, each with its own brackets.
    EXPECT_EQ(cli::withRemedy({"Too far", Remedy::NormalizedAlongContour}),
              "Too far. Normalized and spaced along the contour (--normalize --method contour), "
              "it can be respaced");
    EXPECT_EQ(cli::withRemedy({"Too far", Remedy::NormalizedAlongX}),
              "Too far. Normalized and spaced along x (--normalize --method x), it can be "
              "respaced");
}

} // namespace
