/*
 * Turns the command line into a ToolOptions, and writes the help, the version line and the advice
 * that follows some failures. One table, kOptions, drives both parsing and help: parseArguments
 * looks up each option there and calls its take function, and usageText prints the same rows in
 * order. Parsing first reads the arguments from left to right, then settles the options whose
 * value depends on whether the run is a batch, and last has checkRun judge the combination and
 * choose a single run's format. Problems travel back as a Status or Result carrying the reason,
 * and the first one found ends the parsing.
 */
#include "cli/options.h"

#include "core/number_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>

namespace cli {

namespace {

// The most files a batch respaces at once.
constexpr unsigned kMaxJobs = 1024;

enum class Takes {
    Nothing,          // a flag
    Value,            // the next argument is its value
    ValueInSingleRun, // a flag in a batch (-o DIR); in a single run, the next argument is its value
};

// One row of kOptions. It holds only views of string literals and a plain function pointer, which
// lets the table be constexpr; a take lambda therefore cannot capture anything. take usually runs
// while later arguments are still unread, so a rule that involves two options belongs in checkRun.
struct Option {
    std::string_view name;
    std::string_view alias; // a second name, or empty
    std::string_view value; // the value's name in the help
    Takes takes;
    std::string_view needs; // what a missing value should have been, for the message
    std::string_view help;  // its lines in the help, separated by line feeds
    // Stores the option (and its value, empty for a flag or in a batch) in the run's options.
    // Fails with the problem for a value the option does not take.
    Status (*take)(ToolOptions& options, std::string_view value);
};

// The match is exact, so "X" is refused, and a refusal leaves the method as it was.
Status takeMethod(ToolOptions& options, std::string_view value) {
    if (value == "x") {
        options.request.method = Method::AlongX;
    } else if (value == "contour") {
        options.request.method = Method::AlongContour;
    } else {
        return Status::failure("--method takes x or contour, not " + std::string(value));
    }
    return Status::success();
}

// The names of the formats written, for the help and the messages: formatNames(", ", " or ")
// is "arf, dat, csv, dxf or svg", formatNames("|", "|") is "arf|dat|csv|dxf|svg".
std::string formatNames(std::string_view separator, std::string_view last) {
    std::vector<std::string_view> names;
    for (const FileFormat& format : fileFormats()) {
        if (format.written()) {
            names.push_back(format.name);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            // last goes before the final name and separator before the others: with five names, i
            // = 1 to 3 add separator and i = 4 adds last. A single name gets neither.
            text += i + 1 == names.size() ? last : separator;
        }
        text += names[i];
    }
    return text;
}

// The written format a file name's extension names (in any case), or nullptr.
const FileFormat* writtenFormatNamedBy(std::string_view name) {
    // A format that is known but not written counts as none, so an OUTPUT named with its extension
    // is treated like any other name.
    const FileFormat* format = formatOfName(name);
    return format != nullptr && format->written() ? format : nullptr;
}

Status takeFormat(ToolOptions& options, std::string_view value) {
    const FileFormat* format = formatNamed(value);
    if (format == nullptr || !format->written()) {
        return Status::failure("-f takes " + formatNames(", ", " or ") + ", not " +
                               std::string(value));
    }
    // The pointer into the table is kept, not a copy: chooseFormat compares formats by address.
    options.format = format;
    return Status::success();
}

// A number given whole, as a decimal ("0.0025", "1e-3"), or nothing.
std::optional<double> numberOf(std::string_view value) {
    const ParsedNumber parsed = parseDecimal(value);
    if (parsed.error) {
        return std::nullopt;
    }
    return parsed.value;
}

Status takeGap(ToolOptions& options, std::string_view value) {
    auto& gap = options.finishing.trailingEdgeGap;
    const std::optional<double> number = numberOf(value);
    // The gap is checked on its own, paired with the default blend, because --te-blend may still
    // follow; takeBlend does the same with a gap of 0.
    if (!number || !checkTrailingEdgeGap({*number, kDefaultTrailingEdgeBlend})) {
        return Status::failure("--te-gap takes a number of chords from 0 up, not " +
                               std::string(value));
    }
    // --te-blend may have come first and made the pair already. Replacing it here would lose that
    // blend: --te-blend 0.5 --te-gap 0.01 must give the same as the reverse order.
    if (!gap) {
        gap.emplace();
    }
    gap->gap = *number;
    return Status::success();
}

Status takeBlend(ToolOptions& options, std::string_view value) {
    auto& gap = options.finishing.trailingEdgeGap;
    const std::optional<double> number = numberOf(value);
    if (!number || !checkTrailingEdgeGap({0.0, *number})) {
        return Status::failure("--te-blend takes a number from 0 to 1, not " + std::string(value));
    }
    // This makes the pair even when no gap has been given; checkRun refuses the run if --te-gap
    // never comes.
    if (!gap) {
        gap.emplace();
    }
    gap->blend = *number;
    return Status::success();
}

Status takeChord(ToolOptions& options, std::string_view value) {
    const std::optional<double> number = numberOf(value);
    if (!number || !checkChord(*number)) {
        return Status::failure("--chord takes a length above 0, not " + std::string(value));
    }
    options.finishing.chord = *number;
    return Status::success();
}

Status takeJobs(ToolOptions& options, std::string_view value) {
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
    // from_chars stops at the first character that is no digit, so end must have reached the end
    // of the text: "8x" stops at the x and is refused. A number too large for unsigned sets error,
    // and so does a minus sign. 0 is refused because runBatch reads a jobs of 0 as "not given" and
    // uses the machine's cores.
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || jobs < 1 ||
        jobs > kMaxJobs) {
        return Status::failure("-j takes a number of files from 1 to " + std::to_string(kMaxJobs) +
                               ", not " + std::string(value));
    }
    options.jobs = jobs;
    return Status::success();
}

// Every option of the tool, in the order of the help.
constexpr std::array kOptions{
    Option{"-n", "", "TEXT", Takes::Value, "a value",
           "the number of new points, read as the window reads its text box\n"
           "(default \"51\"; \"40.5\" spaces 40 points by a step of 2 pi / 39.5);\n"
           "a text that gives fewer than 2 new points is refused",
           [](ToolOptions& o, std::string_view v) {
               // Both the text and the count read from it are kept. This step refuses no text: a
               // count that is too small is not reported while the arguments are being parsed.
               o.countText = v;
               o.request.count = pointCountFromText(v);
               return Status::success();
           }},
    Option{"--method", "", "M", Takes::Value, "a value: x or contour",
           "the respacing method: x (the default) spaces the new points by the\n"
           "cosine law along x; contour spaces them by the cosine law in arc\n"
           "length along each surface of a smooth curve through the points",
           takeMethod},
    Option{"--normalize", "", "", Takes::Nothing, "",
           "first move, turn and scale the points so that the leading edge found\n"
           "on the curve lies at (0, 0) and the trailing edge's middle at (1, 0)",
           [](ToolOptions& o, std::string_view) {
               o.request.normalize = true;
               return Status::success();
           }},
    Option{"-o", "", "DIR", Takes::Value, "a value",
           "write each result under DIR (made when missing), named after its input:\n"
           "the input's base name with the extension of the output format",
           [](ToolOptions& o, std::string_view v) {
               // That folder is set is what makes the run a batch: parseArguments and checkRun
               // both test for it, and it may be set after --plot or the inputs have been read.
               o.folder = std::string(v);
               return Status::success();
           }},
    Option{"-f", "", "FORMAT", Takes::Value, "a value",
           "", // the table of formats gives the help: formatHelp()
           takeFormat},
    Option{"-j", "", "N", Takes::Value, "a value",
           "with -o, respace N files at once (default: the machine's cores); the\n"
           "outputs, the messages and their order are those of one file at a time",
           takeJobs},
    Option{"--plot", "", "FILE.svg", Takes::ValueInSingleRun,
           "the picture's file name (with -o it takes none)",
           "also draw the input points (red) and the new points (blue) to scale\n"
           "in an SVG picture (--plot - writes it to standard output); with -o,\n"
           "--plot takes no value and draws NAME.svg beside each output",
           [](ToolOptions& o, std::string_view v) {
               // plot tells that a picture is wanted. In a batch v is empty and so is plotFile,
               // and jobFor derives each picture's name from its input.
               o.plot = true;
               o.plotFile = v;
               return Status::success();
           }},
    Option{"--te-gap", "", "G", Takes::Value, "a value",
           "set the trailing-edge gap of the new points to G chords (0 closes it)\n"
           "by XFOIL's TGAP law, blended towards the leading edge",
           takeGap},
    Option{"--te-blend", "", "B", Takes::Value, "a value",
           "with --te-gap, XFOIL's blending distance/c, 0 to 1 (default 0.8):\n"
           "0 moves the trailing-edge points only, 1 adds a wedge",
           takeBlend},
    Option{"--chord", "", "C", Takes::Value, "a value",
           "write the points scaled by C about the origin (150 for a section of\n"
           "150 mm); a .svg file then measures in mm",
           takeChord},
    Option{"--like", "", "REF", Takes::Value, "a value",
           "give each input as many points on each surface as the section in REF,\n"
           "at the same shares of each surface's arc length, so that sections\n"
           "loft point for point (instead of -n and --method)",
           [](ToolOptions& o, std::string_view v) {
               o.likeFile = v;
               return Status::success();
           }},
    Option{"--report", "", "", Takes::Nothing, "",
           "print one line of key=value fields per written file on standard output:\n"
           "the largest distance of a new point from the curve through the points\n"
           "and where, the trailing-edge gap, and the leading edge before and after",
           [](ToolOptions& o, std::string_view) {
               o.report = true;
               return Status::success();
           }},
    Option{"--help", "-h", "", Takes::Nothing, "", "print this help and exit",
           [](ToolOptions& o, std::string_view) {
               o.help = true;
               return Status::success();
           }},
    Option{"--version", "", "", Takes::Nothing, "", "print the version and exit",
           [](ToolOptions& o, std::string_view) {
               o.version = true;
               return Status::success();
           }},
};

// -f's lines in the help: one per format of the table, and how a single OUTPUT's name goes
// with it.
std::string formatHelp() {
    std::string help = "the output format, from the table of formats:";
    for (const FileFormat& format : fileFormats()) {
        if (format.written()) {
            std::string name(format.name);
            // Pads the name to five columns with at least one space after it: "arf" gets two
            // spaces, a name of five letters gets one.
            name.resize(std::max<std::size_t>(name.size() + 1, 5), ' ');
            // The two spaces after the line feed add to the indent usageText gives each line, so
            // the formats stand at column 18 while the rest of the help stands at 16.
            help += "\n  " + name + std::string(format.extension) + ", " +
                    std::string(format.description);
        }
    }
    // formatNamed("dat") is dereferenced directly, so a format of that name has to stay in the
    // table; chooseFormat relies on it too.
    return help +
           "\na single OUTPUT named with a format's extension is written in that\n"
           "format, which -f must agree with, and another name takes -f's format;\n"
           "without -f a batch writes " +
           std::string(arfFormat().name) + ", OUTPUT - " + std::string(formatNamed("dat")->name) +
           " and any other OUTPUT " + std::string(arfFormat().name);
}

// Names match whole, without abbreviations: --norm is unknown. The pointer returned leads into
// kOptions itself, which lets parseArguments turn it into a place in its array of options seen.
const Option* optionNamed(std::string_view arg) {
    const auto found = std::find_if(kOptions.begin(), kOptions.end(), [&](const Option& option) {
        return arg == option.name || (!option.alias.empty() && arg == option.alias);
    });
    return found == kOptions.end() ? nullptr : &*found;
}

// Whether two names reach the same file, as far as can be told without opening it: the same
// path once links, "." and ".." are resolved, whether the file exists or not.
bool sameFile(const std::string& a, const std::string& b) {
    // Set when either name could not be resolved. The names are then compared as they were typed,
    // since a path left half resolved could differ from the other for no real reason.
    bool failed = false;
    const auto resolved = [&](const std::string& name) {
        std::error_code error;
        std::filesystem::path path = std::filesystem::absolute(name, error);
        // Made absolute first, because weakly_canonical can leave a relative name relative when no
        // part of it exists. With both steps "./a.svg" and "a.svg" give the same path even before
        // the file is made.
        if (!error) {
            path = std::filesystem::weakly_canonical(path, error);
        }
        failed = failed || error;
        return path;
    };
    const auto resolvedA = resolved(a);
    const auto resolvedB = resolved(b);
    return failed ? a == b : resolvedA == resolvedB;
}

// What a single run writes to standard output, for a message on two of them at once.
std::vector<std::string> standardOutputWriters(const ToolOptions& options) {
    std::vector<std::string> writers;
    // Needs files[1], so checkRun calls this only after it has found exactly two files. The order
    // of the tests is the order in the message, which names the first two writers: with OUTPUT -,
    // --plot - and --report all given, --report goes unmentioned.
    if (options.files[1] == "-") {
        writers.emplace_back("OUTPUT -");
    }
    if (options.plot && options.plotFile == "-") {
        writers.emplace_back("--plot -");
    }
    if (options.report) {
        writers.emplace_back("--report");
    }
    return writers;
}

// A single run's format: -f when given, which a name with a format's extension must agree
// with; else the name's; else Selig for standard output and .arf for any other name.
Status chooseFormat(ToolOptions& options, bool formatGiven) {
    const std::string& output = options.files[1];
    // Standard output has no extension that could disagree, so OUTPUT - goes with whatever -f
    // names.
    const FileFormat* named = output == "-" ? nullptr : writtenFormatNamedBy(output);
    // A name that asks for no written format cannot disagree either: -f csv with out.svg is
    // refused, while -f csv with out.xyz writes CSV under that name.
    if (formatGiven && named != nullptr && named != options.format) {
        return Status::failure("-f " + std::string(options.format->name) +
                               " does not agree with the output " + output +
                               ", whose name asks for " + std::string(named->name));
    }
    if (!formatGiven) {
        options.format = named != nullptr ? named
                         : output == "-"  ? formatNamed("dat")
                                          : &arfFormat();
    }
    return Status::success();
}

// Whether the option named name was given.
struct Given {
    // A reference to the array in parseArguments, which must outlive this object; it does, as the
    // object is made for the call of checkRun alone.
    const std::array<bool, kOptions.size()>& given;
    bool operator()(std::string_view name) const {
        const auto found = std::find_if(kOptions.begin(), kOptions.end(),
                                        [&](const Option& option) { return option.name == name; });
        // name must be the first name of a row in kOptions, not an alias. A name that is not found
        // would give an index one past the end of the array, so renaming an option means changing
        // the calls in checkRun as well.
        return given[static_cast<std::size_t>(found - kOptions.begin())];
    }
};

// The checks of a whole command line, once every argument has been read.
Status checkRun(ToolOptions& options, const Given& given, bool plotNamed) {
    // takeBlend has by now made a trailing-edge pair whose gap nobody gave; without this check
    // that gap would count as asked for.
    if (given("--te-blend") && !given("--te-gap")) {
        return Status::failure("--te-blend goes with --te-gap");
    }
    if (given("--like") && given("-n")) {
        return Status::failure("--like takes the count from REF: give -n or --like, not both");
    }
    if (given("--like") && given("--method")) {
        return Status::failure(
            "--like places the points as REF has them: give --method or --like, not both");
    }
    const bool formatGiven = given("-f");
    // A batch returns from within this block and so never reaches chooseFormat: its one format
    // holds for all its inputs, whatever their names end in.
    if (options.folder) {
        if (options.files.empty()) {
            return Status::failure("-o DIR needs at least one input file");
        }
        // Only --plot=FILE is caught here. In "--plot a.svg -o DIR b.dat" the word a.svg is simply
        // the first input, as --plot takes no value in a batch.
        if (plotNamed) {
            return Status::failure("--plot takes no file name with -o: each picture is NAME.svg "
                                   "beside its output");
        }
        // jobFor names the output by the base name and the format's extension, and the picture by
        // the same base name and .svg, so both would be one path. options.format is read here even
        // without -f, so it has to point to a format from the start.
        if (options.plot && options.format->extension == ".svg") {
            return Status::failure("-f svg and --plot would both write NAME.svg");
        }
        return Status::success();
    }
    // From here on files[0] is the input and files[1] the output, which the checks below and
    // chooseFormat rely on.
    if (options.files.size() != 2) {
        return Status::failure("give one input and one output file, or -o DIR and inputs");
    }
    // Two results mixed in one stream could not be told apart by whoever reads it.
    if (const std::vector<std::string> writers = standardOutputWriters(options);
        writers.size() > 1) {
        return Status::failure(writers[0] + " and " + writers[1] +
                               " would both write to standard output");
    }
    // Writing the picture would replace the points read or the result just written. A "-" for the
    // picture or the output is left out of the comparison, as it stands for standard output and
    // not for a path.
    if (options.plot && options.plotFile != "-" &&
        (sameFile(options.plotFile, options.files[0]) ||
         (options.files[1] != "-" && sameFile(options.plotFile, options.files[1])))) {
        return Status::failure("--plot names the input or the output file");
    }
    // Chosen last, when the output's name is certain and -f may have stood anywhere on the line.
    return chooseFormat(options, formatGiven);
}

} // namespace

std::string usageText() {
    const std::string formats = "[-f " + formatNames("|", "|") + "]";
    std::string text =
        "Usage: tavelo-respace [-n TEXT] " + formats + " [--plot FILE.svg] INPUT OUTPUT\n" +
        "       tavelo-respace [-n TEXT] " + formats + " [-j N] [--plot] -o DIR INPUT...\n" +
        "\n"
        "Replaces the points of each airfoil coordinate file by new points spaced by the\n"
        "full-cosine law over the whole contour (or along the contour, --method contour),\n"
        "as the window's Open, Calculate and Save do.\n"
        "An INPUT is a coordinate file in any layout met in practice (.arf, Selig or Lednicer\n"
        ".dat, OpenVSP .af, OpenFAST coordinates, x/y_upper/y_lower tables, CSV), told apart\n"
        "by its content; - reads standard input. OUTPUT is written in the format whose\n"
        "extension its name ends in (in any case; see -f), as an .arf file otherwise, and -\n"
        "writes it to standard output.\n"
        "An option's value follows it or is joined to it: -n 81, -n81, --method=contour.\n"
        "\n";
    constexpr std::size_t kColumn = 16;
    for (const Option& option : kOptions) {
        std::string head = "  " + std::string(option.name);
        if (!option.alias.empty()) {
            head += ", " + std::string(option.alias);
        }
        if (!option.value.empty()) {
            head += " " + std::string(option.value);
        }
        // Brings the help to column 16, or to the next line when the head leaves no room: "  -j N"
        // is 6 long and gets 10 spaces, "  --plot FILE.svg" is 17 long and gets a line feed and 16
        // spaces. A head of exactly 16 moves down too, as the help would otherwise touch it.
        head += head.size() < kColumn ? std::string(kColumn - head.size(), ' ')
                                      : "\n" + std::string(kColumn, ' ');
        // An empty help marks the row of -f, whose text is built from the table of formats at run
        // time and so cannot stand in a constexpr row. lines owns the text that the view help
        // walks over, so it must live until the row is appended.
        const std::string lines = option.help.empty() ? formatHelp() : std::string(option.help);
        std::string_view help = lines;
        // Each pass moves one line and its line feed from help to head and indents the next. The
        // last line has no line feed and is appended after the loop, as is the whole of a one-line
        // help.
        for (std::size_t end = help.find('\n'); end != std::string_view::npos;
             end = help.find('\n')) {
            head += std::string(help.substr(0, end)) + "\n" + std::string(kColumn, ' ');
            help.remove_prefix(end + 1);
        }
        text += head + std::string(help) + "\n";
    }
    text +=
        "\n"
        "Each file starts from the state of a freshly started program. A file that cannot be\n"
        "read, respaced or written is reported on standard error and nothing is written for it;\n"
        "the others go on, and a batch ends with one line on standard error telling how many\n"
        "files were written and how many refused. A batch never replaces one of its inputs, nor\n"
        "the output of an earlier input: two outputs whose names differ only in case are one\n"
        "file in a folder that does not tell case apart, and the second is refused. An output\n"
        "whose bytes are already those of the file it would replace is left as it is.\n"
        "When the new points of the spacing along x leave the curve through the input points\n"
        "far enough to make poor panels, one warning line names the place.\n"
        "Exit status: 0 when every file was written, 1 when any failed, 2 for bad arguments,\n"
        "130 or 143 when SIGINT or SIGTERM stopped the run after the files being written.\n";
    return text;
}

std::string versionText() {
    // TAVELO_VERSION must be defined as a string literal, since it is joined to its neighbours
    // when compiled.
    return "tavelo-respace (Tavelo) " TAVELO_VERSION "\n";
}

Result<ToolOptions> parseArguments(int argc, const char* const* argv) {
    ToolOptions options;
    // One flag per row of kOptions, in the same order. checkRun reads it through Given, because
    // the options alone do not tell a default from the same value given by hand.
    std::array<bool, kOptions.size()> given{};
    // The arguments that are no option, each with its place among the arguments.
    std::vector<std::pair<int, std::string>> operands;
    // Options that take a value only in a single run, each with the place of that value.
    std::vector<std::pair<const Option*, int>> deferred;
    bool plotNamed = false; // --plot=FILE: a value given in the same argument

    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only the first "--" ends the options; a later one is an operand, as is a name such as
        // -a.dat after it.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is an operand, standing for standard input or output; so is an empty
        // argument.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.emplace_back(i, arg);
            continue;
        }
        // --name=value, or -xvalue for an option of one letter.
        const bool isLong = arg[1] == '-';
        // "--method=contour" splits at 8, with the value from 9 on; "-n81" splits at 2, with the
        // value from 2 on. Without a "=", find gives npos: the name is then the whole argument and
        // nothing is attached.
        const std::size_t split = isLong ? arg.find('=') : 2;
        const std::string_view name = arg.substr(0, split);
        // An attached value can be empty without being absent: "--te-gap=" gives an empty text,
        // which is passed on to takeGap, whereas "--te-gap" takes the next argument.
        const std::optional<std::string_view> attached =
            split < arg.size() ? std::optional(arg.substr(split + (isLong ? 1 : 0))) : std::nullopt;
        const Option* option = optionNamed(name);
        if (option == nullptr) {
            return Result<ToolOptions>::failure("unknown option " + std::string(name));
        }
        bool& seen = given[static_cast<std::size_t>(option - kOptions.data())];
        if (seen) {
            return Result<ToolOptions>::failure(std::string(name) + " given twice");
        }
        seen = true;
        if (option->takes == Takes::Nothing && attached) {
            return Result<ToolOptions>::failure(std::string(name) + " takes no value");
        }
        // The next argument is not consumed, only its place noted, since -o may still come and
        // make it an input. The loop goes on to read it like any other argument.
        if (option->takes == Takes::ValueInSingleRun && !attached) {
            deferred.emplace_back(option, i + 1);
            continue;
        }
        std::string_view value;
        if (attached) {
            value = *attached;
            // Only a value joined to the option shows that a file was named for certain; a
            // separate one can be told from an input only once the run's kind is known.
            plotNamed = plotNamed || option->takes == Takes::ValueInSingleRun;
            if (value.empty() && option->takes == Takes::ValueInSingleRun) {
                return Result<ToolOptions>::failure(std::string(name) + " needs " +
                                                    std::string(option->needs));
            }
        } else if (option->takes == Takes::Value) {
            if (i + 1 >= argc) {
                return Result<ToolOptions>::failure(std::string(name) + " needs " +
                                                    std::string(option->needs));
            }
            // The next argument is the value whatever it begins with, so "--te-gap -1" reaches
            // takeGap and is refused there with its own message, not as an unknown option.
            // Advancing i keeps the loop from reading it again.
            value = argv[++i];
        }
        if (Status taken = option->take(options, value); !taken) {
            return taken.failure();
        }
        // Returns before the remaining arguments are read and before checkRun, so --help works
        // without any file. A mistake ahead of it on the line is still reported; one after it is
        // not.
        if (options.help || options.version) {
            return options;
        }
    }

    // Whether a run is a batch is known only now: in a single run such an option's value is the
    // argument right after it, which was read as an operand.
    for (const auto& [option, at] : deferred) {
        // Stays empty in a batch, where the argument after the option remains among the inputs.
        std::string value;
        if (!options.folder) {
            // Looks the value up by its place on the line, not by its order among the operands. In
            // "--plot -n 81 a.dat b.dat" place 2 holds an option, so no operand is found and
            // --plot lacks its value, though two operands follow.
            const auto operand = std::find_if(operands.begin(), operands.end(),
                                              [at = at](const auto& o) { return o.first == at; });
            if (operand == operands.end()) {
                return Result<ToolOptions>::failure(std::string(option->name) + " needs " +
                                                    std::string(option->needs));
            }
            // Copied before erase destroys the operand. Once it is gone, "--plot p.svg a.dat
            // b.dat" leaves just the two files that checkRun expects.
            value = operand->second;
            operands.erase(operand);
        }
        if (Status taken = option->take(options, value); !taken) {
            return taken.failure();
        }
    }
    // The operands keep the order of the command line, which tells input from output in a single
    // run and sets the order of the messages in a batch.
    for (auto& operand : operands) {
        options.files.push_back(std::move(operand.second));
    }
    // Runs last, as it needs the final list of files; in a single run it also sets options.format.
    if (Status checked = checkRun(options, Given{given}, plotNamed); !checked) {
        return checked.failure();
    }
    return options;
}

// Joins the reason and the advice with ". ", so a reason must come without a closing full stop;
// the result has none either, whichever case applies. Remedy::None leaves the switch and gives the
// bare reason. The advice names options of kOptions, so the two must change together.
std::string withRemedy(const Failure& failure) {
    switch (failure.remedy) {
    case Remedy::None:
        break;
    case Remedy::AlongContour:
        return failure.reason + ". Spaced along the contour (--method contour), it can be respaced";
    case Remedy::NormalizeOrAlongContour:
        return failure.reason + ". Normalized (--normalize) or spaced along the contour "
                                "(--method contour), it can be respaced";
    case Remedy::Normalize:
        return failure.reason + ". Normalized (--normalize), it can be respaced";
    case Remedy::AlongX:
        return failure.reason + ". Spaced along x (--method x), it can be respaced";
    case Remedy::NormalizeOrAlongX:
        return failure.reason + ". Normalized (--normalize) or spaced along x (--method x), it "
                                "can be respaced";
    case Remedy::NormalizedAlongContour:
        return failure.reason + ". Normalized and spaced along the contour (--normalize "
                                "--method contour), it can be respaced";
    case Remedy::NormalizedAlongX:
        return failure.reason + ". Normalized and spaced along x (--normalize --method x), it "
                                "can be respaced";
    }
    return failure.reason;
}

} // namespace cli
