// The tool's command line, read in one pass from its table of options.

#include "cli/options.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using cli::Format;
using cli::ToolOptions;

Result<ToolOptions> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tavelo-respace");
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    return cli::parseArguments(static_cast<int>(argv.size()), argv.data());
}

std::string shown(const std::vector<std::string>& args) {
    return ::testing::PrintToString(args);
}

struct Expected {
    std::vector<std::string> files;
    std::optional<std::string> folder = std::nullopt;
    bool plot = false;
    std::string plotFile = {};
};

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
        ASSERT_TRUE(parsed.ok()) << shown(args) << ": " << parsed.reason();
        EXPECT_EQ(parsed->files, expected.files) << shown(args);
        EXPECT_EQ(parsed->folder, expected.folder) << shown(args);
        EXPECT_EQ(parsed->plot, expected.plot) << shown(args);
        EXPECT_EQ(parsed->plotFile, expected.plotFile) << shown(args);
    }
}

TEST(ToolArguments, EachOptionStoresItsValue) {
    const Result<ToolOptions> all =
        parse({"--method", "contour", "--normalize", "-n", " 60 points", "--report", "-j", "3",
               "-f", "dat", "-o", "out", "a.dat", "b.dat"});
    ASSERT_TRUE(all.ok()) << all.reason();
    EXPECT_EQ(all->request.method, Method::AlongContour);
    EXPECT_TRUE(all->request.normalize);
    EXPECT_EQ(all->countText, " 60 points");
    EXPECT_EQ(all->request.count, 60.0);
    EXPECT_TRUE(all->report);
    EXPECT_EQ(all->jobs, 3u);
    EXPECT_EQ(all->format, Format::Dat);
    EXPECT_EQ(all->folder, "out");
    EXPECT_FALSE(all->help);

    const Result<ToolOptions> none = parse({"in.dat", "out.arf"});
    ASSERT_TRUE(none.ok()) << none.reason();
    EXPECT_EQ(none->request.method, Method::AlongX);
    EXPECT_FALSE(none->request.normalize);
    EXPECT_EQ(none->countText, "51");
    EXPECT_EQ(none->request.count, 51.0);
    EXPECT_FALSE(none->report);
    EXPECT_EQ(none->jobs, 0u); // the machine's cores
    EXPECT_EQ(none->format, Format::Arf);

    // A value that begins with a minus is still the option's value.
    const Result<ToolOptions> negative = parse({"-n", "-5", "in.dat", "out.arf"});
    ASSERT_TRUE(negative.ok()) << negative.reason();
    EXPECT_EQ(negative->countText, "-5");

    const Result<ToolOptions> most = parse({"-j", "1024", "-o", "d", "a.dat"});
    ASSERT_TRUE(most.ok()) << most.reason();
    EXPECT_EQ(most->jobs, 1024u);
}

TEST(ToolArguments, HelpOrVersionEndsTheReadingWhereverItStands) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"-h", "--no-such-option"},
                                                 {"a.dat", "--help", "-n"}}) {
        const Result<ToolOptions> parsed = parse(args);
        ASSERT_TRUE(parsed.ok()) << shown(args) << ": " << parsed.reason();
        EXPECT_TRUE(parsed->help) << shown(args);
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"a.dat", "--version", "--no-such-option"}}) {
        const Result<ToolOptions> parsed = parse(args);
        ASSERT_TRUE(parsed.ok()) << shown(args) << ": " << parsed.reason();
        EXPECT_TRUE(parsed->version) << shown(args);
        EXPECT_FALSE(parsed->help) << shown(args);
    }
}

// A value joined to its option reads as the same value given as the next argument.
TEST(ToolArguments, AValueJoinedToItsOptionIsTaken) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"-n81", "a.dat", "b.arf"}, {"-n", "81", "a.dat", "b.arf"}},
        {{"-n-5", "a.dat", "b.arf"}, {"-n", "-5", "a.dat", "b.arf"}},
        {{"--method=contour", "a.dat", "b.arf"}, {"--method", "contour", "a.dat", "b.arf"}},
        {{"-j4", "-fdat", "-od", "a.dat"}, {"-j", "4", "-f", "dat", "-o", "d", "a.dat"}},
        {{"--plot=p.svg", "a.dat", "b.arf"}, {"--plot", "p.svg", "a.dat", "b.arf"}},
        {{"a.dat", "--plot=-", "b.arf"}, {"--plot", "-", "a.dat", "b.arf"}},
        // = belongs to the value of a short option, as getopt reads it
        {{"-n=81", "a.dat", "b.arf"}, {"-n", "=81", "a.dat", "b.arf"}},
    };
    for (const auto& [joined, apart] : cases) {
        const Result<ToolOptions> a = parse(joined);
        const Result<ToolOptions> b = parse(apart);
        ASSERT_TRUE(a.ok()) << shown(joined) << ": " << a.reason();
        ASSERT_TRUE(b.ok()) << shown(apart) << ": " << b.reason();
        EXPECT_EQ(a->countText, b->countText) << shown(joined);
        EXPECT_EQ(a->request.count, b->request.count) << shown(joined);
        EXPECT_EQ(a->request.method, b->request.method) << shown(joined);
        EXPECT_EQ(a->jobs, b->jobs) << shown(joined);
        EXPECT_EQ(a->format, b->format) << shown(joined);
        EXPECT_EQ(a->folder, b->folder) << shown(joined);
        EXPECT_EQ(a->plot, b->plot) << shown(joined);
        EXPECT_EQ(a->plotFile, b->plotFile) << shown(joined);
        EXPECT_EQ(a->files, b->files) << shown(joined);
    }
}

// A single run writes -f's format, which a name ending in a format's extension must agree
// with; without -f the name decides, and standard output (-) is a Selig file.
TEST(ToolArguments, ASingleOutputsFormatComesFromFOrItsName) {
    const std::vector<std::pair<std::vector<std::string>, Format>> cases = {
        {{"a.arf", "b.dat"}, Format::Dat},
        {{"a.dat", "b.DAT"}, Format::Dat},
        {{"a.dat", "b.arf"}, Format::Arf},
        {{"a.dat", "b.txt"}, Format::Arf},
        {{"a.dat", "b"}, Format::Arf},
        {{"a.dat", "-"}, Format::Dat},
        {{"-f", "arf", "a.dat", "-"}, Format::Arf},
        {{"-f", "dat", "a.dat", "b.dat"}, Format::Dat},
        {{"-f", "arf", "a.dat", "b.ARF"}, Format::Arf},
        {{"-f", "dat", "a.dat", "b.txt"}, Format::Dat},
        {{"-f", "dat", "a.dat", "/dev/stdout"}, Format::Dat},
        {{"-f", "arf", "a.dat", "b"}, Format::Arf},
    };
    for (const auto& [args, format] : cases) {
        const Result<ToolOptions> parsed = parse(args);
        ASSERT_TRUE(parsed.ok()) << shown(args) << ": " << parsed.reason();
        EXPECT_EQ(parsed->format, format) << shown(args);
    }
}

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
        {{"-f", "arf", "a.dat", "b.dat"},
         "-f arf does not agree with the output b.dat, whose name asks for dat"},
        {{"a.dat", "x/b.Arf", "-fdat"},
         "-f dat does not agree with the output x/b.Arf, whose name asks for arf"},
        {{"-f", "csv", "-o", "d", "a.dat"}, "-f takes arf or dat, not csv"},
        {{"-x5", "a.dat", "b.arf"}, "unknown option -x"},
        {{"--mthod=x", "a.dat", "b.arf"}, "unknown option --mthod"},
        {{"--normalize=yes", "a.dat", "b.arf"}, "--normalize takes no value"},
        {{"--method=y", "a.dat", "b.arf"}, "--method takes x or contour, not y"},
        {{"-n81", "-n", "82", "a.dat", "b.arf"}, "-n given twice"},
        {{"--plot=", "a.dat", "b.arf"},
         "--plot needs the picture's file name (with -o it takes none)"},
        {{"--plot=p.svg", "-o", "d", "a.dat"},
         "--plot takes no file name with -o: each picture is NAME.svg beside its output"},
        {{"--report", "a.dat", "-"}, "OUTPUT - and --report would both write to standard output"},
        {{"--plot", "-", "a.dat", "-"},
         "OUTPUT - and --plot - would both write to standard output"},
        {{"--plot", "-", "--report", "a.dat", "b.arf"},
         "--plot - and --report would both write to standard output"},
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
        EXPECT_EQ(parsed.reason(), problem) << shown(args);
    }
}

TEST(ToolArguments, TheHelpHasALineForEveryOption) {
    const std::string help = cli::usageText();
    for (const char* line : {"\n  -n TEXT ", "\n  --method M ", "\n  --normalize ", "\n  -o DIR ",
                             "\n  -f FORMAT ", "\n  -j N ", "\n  --plot FILE.svg\n",
                             "\n  --report ", "\n  --help, -h ", "\n  --version "}) {
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
    // -f's lines name every format of the table.
    for (const cli::OutputFormat& format : cli::outputFormats()) {
        EXPECT_NE(help.find("\n                  " + std::string(format.name) + " "),
                  std::string::npos)
            << format.name;
    }
    EXPECT_EQ(help.rfind("Usage: tavelo-respace [-n TEXT] [-f arf|dat] [--plot FILE.svg] INPUT "
                         "OUTPUT\n",
                         0),
              0u);
}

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
    EXPECT_EQ(cli::withRemedy({"Too far", Remedy::NormalizedAlongContour}),
              "Too far. Normalized and spaced along the contour (--normalize --method contour), "
              "it can be respaced");
    EXPECT_EQ(cli::withRemedy({"Too far", Remedy::NormalizedAlongX}),
              "Too far. Normalized and spaced along x (--normalize --method x), it can be "
              "respaced");
}

TEST(ToolArguments, AnOutputsExtensionNamesItsFormat) {
    EXPECT_EQ(cli::formatOfName("out.dat"), Format::Dat);
    EXPECT_EQ(cli::formatOfName("OUT.DAT"), Format::Dat);
    EXPECT_EQ(cli::formatOfName("dir.dat/out.arf"), Format::Arf);
    EXPECT_EQ(cli::formatOfName("out"), std::nullopt);
    EXPECT_EQ(cli::formatOfName("dat"), std::nullopt);
    EXPECT_EQ(cli::formatOfName("out.dat.txt"), std::nullopt);
    EXPECT_EQ(cli::formatNamed("dat"), Format::Dat);
    EXPECT_EQ(cli::formatNamed("DAT"), std::nullopt);
}

} // namespace
