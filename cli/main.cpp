// tavelo-respace: the Open, Calculate and Save commands of the window, run from the command
// line on one file or on many.

#include "cli/respace_cli.h"
#include "cli/svg_plot.h"
#include "core/airfoil_io.h"
#include "core/atomic_file.h"
#include "core/number_format.h"
#include "respacing/quality_report.h"
#include "respacing/respace.h"

#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage: tavelo-respace [-n TEXT] [--plot FILE.svg] INPUT OUTPUT\n"
    "       tavelo-respace [-n TEXT] [-f arf|dat] [--plot] -o DIR INPUT...\n"
    "\n"
    "Replaces the points of each airfoil coordinate file by new points spaced by the\n"
    "full-cosine law over the whole contour, as the window's Open, Calculate and Save do.\n"
    "An INPUT is an .arf file or a .dat file in Selig or Lednicer layout, told apart by its\n"
    "content; - reads standard input. OUTPUT is written as a Selig .dat file when its name\n"
    "ends in .dat, and as an .arf file otherwise.\n"
    "\n"
    "  -n TEXT   the number of new points, read as the window reads its text box\n"
    "            (default \"51\"; \"40.5\" spaces 40 points by a step of 2 pi / 39.5);\n"
    "            a text that gives fewer than 2 new points is refused\n"
    "  -o DIR    write each result under DIR (made when missing), named after its input:\n"
    "            the input's base name with the extension of the output format\n"
    "  -f FORMAT the output format with -o: arf (the default) or dat (Selig)\n"
    "  --plot FILE.svg\n"
    "            also draw the input points (red) and the new points (blue) to scale\n"
    "            in an SVG picture; with -o, --plot takes no value and draws NAME.svg\n"
    "            beside each output\n"
    "  --help    print this help and exit\n" RESPACE_CLI_USAGE "\n"
    "Each file starts from the state of a freshly started program. A file that cannot be\n"
    "read, respaced or written is reported on standard error and nothing is written for it;\n"
    "the others go on, and a batch ends with one line on standard error telling how many\n"
    "files were written and how many refused. Exit status: 0 when every file was written,\n"
    "1 when any failed, 2 for bad arguments.\n";

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// A batch flushes its outputs to disk together, this many at a time: one flush instead of one
// per file, and few temporary files left should the run be stopped.
constexpr std::size_t kBatchFlush = 128;

void report(const std::string& line) {
    std::fprintf(stderr, "tavelo-respace: %s\n", line.c_str());
}

void fail(const std::string& file, const std::string& reason) {
    report(file + ": " + reason);
}

int usageError(const std::string& problem) {
    std::fprintf(stderr, "tavelo-respace: %s\n%s", problem.c_str(), kUsage);
    return kExitUsage;
}

enum class Format { Arf, Dat };

bool endsWithDat(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return tail == ".dat";
}

// What every file of a run is respaced with: the request and the method's choices.
struct Calculation {
    std::string text = "51";
    Request request;
    bool report = false;
};

// Reads and respaces one file; prints its report line when asked. Reports a failure and
// returns nothing.
std::optional<Respacing> openAndCalculate(const std::string& input,
                                          const Calculation& calculation) {
    const Result<Airfoil> airfoil = readAirfoilFile(input);
    if (!airfoil) {
        report(airfoil.reason());
        return std::nullopt;
    }
    Result<Respacing> respacing = respace(*airfoil, calculation.request);
    if (!respacing) {
        fail(input, respace_cli::withRemedy(respacing.failure()));
        return std::nullopt;
    }
    if (calculation.report) {
        std::printf("%s\n",
                    formatQualityReport(input, qualityReport(*airfoil, calculation.request,
                                                             *respacing))
                        .c_str());
    }
    return std::move(*respacing);
}

// The bytes that Save or Export writes for a respacing.
Result<std::string> formatted(const Respacing& respacing, Format format) {
    return format == Format::Dat ? formatSelig(respacing.respaced)
                                 : formatArf(respacing.respaced, respacing.count);
}

// Runs the work on one file; anything thrown on the way is that file's failure, reported under
// its name, and the other files go on.
template <typename Work> bool guarded(const std::string& input, Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        fail(input, "Not enough memory to process this file");
    } catch (const std::exception& failure) {
        fail(input, failure.what());
    }
    return false;
}

// Open, Calculate and Save. Reports a failure and returns false.
bool respaceFile(const std::string& input, const std::string& output, Format format,
                 const Calculation& calculation, std::optional<Respacing>& last) {
    return guarded(input, [&] {
        const std::optional<Respacing> respacing = openAndCalculate(input, calculation);
        if (!respacing) {
            return false;
        }
        Result<std::string> bytes = formatted(*respacing, format);
        const Status written =
            bytes ? writeFileAtomically(output, *bytes) : Status(bytes.failure());
        if (!written) {
            fail(output, written.reason());
            return false;
        }
        last = *respacing;
        return true;
    });
}

// The picture of the last Calculate as an SVG document. Reports a failure and returns false.
bool drawPlot(const std::string& plotFile, const Respacing& respacing, std::string& svg) {
    if (const Status drawn = formatAirfoilPlot(plotOf(respacing), svg); !drawn) {
        fail(plotFile, drawn.reason());
        return false;
    }
    return true;
}

// Draws the last Calculate into an SVG file. Reports a failure and returns false.
bool writePlot(const std::string& plotFile, const Respacing& respacing) {
    std::string svg;
    if (!drawPlot(plotFile, respacing, svg)) {
        return false;
    }
    if (const Status written = writeFileAtomically(plotFile, svg); !written) {
        fail(plotFile, written.reason());
        return false;
    }
    return true;
}

// What a batch has written so far, for its closing line.
struct BatchTally {
    std::size_t written = 0;     // outputs of respaced files
    std::size_t plotsFailed = 0; // pictures not written beside a respaced file
};

// Plots in a batch are the files named .svg; outputs are named .arf or .dat.
bool isPlot(const std::string& path) {
    return std::filesystem::path(path).extension() == ".svg";
}

// Open and Calculate, then the bytes that Save writes (and the picture, given a plotFile),
// added to a batch of outputs that are flushed to disk together. Reports a failure and returns
// false when the output is not staged.
bool respaceInto(AtomicFileBatch& batch, BatchTally& tally, const std::string& input,
                 const std::string& output, const std::string& plotFile, Format format,
                 const Calculation& calculation) {
    return guarded(input, [&] {
        const std::optional<Respacing> respacing = openAndCalculate(input, calculation);
        if (!respacing) {
            return false;
        }
        Result<std::string> bytes = formatted(*respacing, format);
        Status status = bytes ? batch.add(output, *bytes) : Status(bytes.failure());
        if (!status) {
            fail(output, status.reason());
            return false;
        }
        if (!plotFile.empty()) {
            std::string svg;
            bool plotted = drawPlot(plotFile, *respacing, svg);
            if (plotted) {
                if (const Status staged = batch.add(plotFile, svg); !staged) {
                    fail(plotFile, staged.reason());
                    plotted = false;
                }
            }
            tally.plotsFailed += plotted ? 0 : 1;
        }
        return true;
    });
}

// Flushes and renames the outputs of a batch; reports each that fails.
bool commit(AtomicFileBatch& batch, BatchTally& tally) {
    bool allWritten = true;
    for (const auto& [output, status] : batch.commit()) {
        if (!status) {
            fail(output, status.reason());
            allWritten = false;
            tally.plotsFailed += isPlot(output) ? 1 : 0;
        } else if (!isPlot(output)) {
            ++tally.written;
        }
    }
    return allWritten;
}

// Refuses, before any file is read, a point-count text that gives fewer than 2 new points (its
// whole part, read as the window reads its box): no spacing of fewer than 2 points exists, and
// the run would leave an empty or one-point airfoil to save.
bool pointCountRefused(const std::string& text) {
    const Status count = checkPointCount(pointCountFromText(text), text);
    if (!count) {
        report(count.reason());
    }
    return !count;
}

// Whether the arguments ask for a batch (-o DIR). It decides what --plot means: followed by
// the picture's file name in a single run, alone in a batch, where each picture is named after
// its output.
bool asksForBatch(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            return false;
        }
        if (arg == "-o") {
            return true;
        }
        if (arg == "-n" || arg == "-f" || arg == "--method") {
            ++i;
        }
    }
    return false;
}

// Whether two names reach the same file, as far as can be told without opening it.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    const auto canonicalA = std::filesystem::weakly_canonical(a, error);
    if (error) {
        return a == b;
    }
    const auto canonicalB = std::filesystem::weakly_canonical(b, error);
    return error ? a == b : canonicalA == canonicalB;
}

} // namespace

int runTool(int argc, char** argv) {
    Calculation calculation;
    std::string& text = calculation.text;
    respace_cli::Choices choices;
    std::string folder;
    std::string formatName;
    bool textGiven = false;
    bool folderGiven = false;
    bool formatGiven = false;
    std::string plotFile;
    bool plotGiven = false;
    const bool plotTakesNoName = asksForBatch(argc, argv);
    std::vector<std::string> files;

    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && (arg == "--help" || arg == "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (options && respace_cli::isOption(arg)) {
            if (std::string problem;
                !respace_cli::takeOption(argc, argv, i, choices, problem)) {
                return usageError(problem);
            }
        } else if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-n" || arg == "-o" || arg == "-f")) {
            if (i + 1 >= argc) {
                return usageError(std::string(arg) + " needs a value");
            }
            bool& given = arg == "-n" ? textGiven : (arg == "-o" ? folderGiven : formatGiven);
            if (given) {
                return usageError(std::string(arg) + " given twice");
            }
            given = true;
            (arg == "-n" ? text : (arg == "-o" ? folder : formatName)) = argv[++i];
        } else if (options && arg == "--plot") {
            if (plotGiven) {
                return usageError("--plot given twice");
            }
            plotGiven = true;
            if (!plotTakesNoName) {
                if (i + 1 >= argc) {
                    return usageError(
                        "--plot needs the picture's file name (with -o it takes none)");
                }
                plotFile = argv[++i];
            }
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + std::string(arg));
        } else {
            files.emplace_back(arg);
        }
    }

    calculation.request.method = choices.options.method == RespacingMethod::AlongX
                                     ? Method::AlongX
                                     : Method::AlongContour;
    calculation.request.normalize = choices.options.normalize;
    calculation.request.count = pointCountFromText(text);
    calculation.report = choices.report;

    if (!folderGiven) {
        if (formatGiven) {
            return usageError("-f goes with -o; a single OUTPUT takes its format from its name");
        }
        if (files.size() != 2) {
            return usageError("give one input and one output file, or -o DIR and inputs");
        }
        if (plotGiven && (sameFile(plotFile, files[0]) || sameFile(plotFile, files[1]))) {
            return usageError("--plot names the input or the output file");
        }
        if (pointCountRefused(text)) {
            return kExitFailure;
        }
        const Format format = endsWithDat(files[1]) ? Format::Dat : Format::Arf;
        std::optional<Respacing> respacing;
        if (!respaceFile(files[0], files[1], format, calculation, respacing)) {
            return kExitFailure;
        }
        return plotGiven && !writePlot(plotFile, *respacing) ? kExitFailure : 0;
    }

    if (formatGiven && formatName != "arf" && formatName != "dat") {
        return usageError("-f takes arf or dat, not " + formatName);
    }
    const Format format = formatName == "dat" ? Format::Dat : Format::Arf;
    if (files.empty()) {
        return usageError("-o DIR needs at least one input file");
    }
    if (pointCountRefused(text)) {
        return kExitFailure;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (std::error_code ignored; !std::filesystem::is_directory(folder, ignored)) {
        fail(folder, std::filesystem::exists(folder, ignored)
                         ? "Not a folder"
                         : "Cannot make the folder: " + error.message());
        return kExitFailure;
    }

    bool allWritten = true;
    std::set<std::string> names;
    AtomicFileBatch batch;
    BatchTally tally;
    for (const std::string& input : files) {
        const std::string stem = std::filesystem::path(input).stem().string();
        if (stem.empty()) {
            fail(input, "Not a file name");
            allWritten = false;
            continue;
        }
        const std::string name = stem + (format == Format::Dat ? ".dat" : ".arf");
        if (!names.insert(name).second) {
            fail(input, "An earlier input has the same base name; its output " + name +
                            " would be replaced");
            allWritten = false;
            continue;
        }
        const std::string output = (std::filesystem::path(folder) / name).string();
        const std::string plot =
            plotGiven ? (std::filesystem::path(folder) / (stem + ".svg")).string() : "";
        allWritten =
            respaceInto(batch, tally, input, output, plot, format, calculation) && allWritten;
        if (batch.size() >= kBatchFlush) {
            allWritten = commit(batch, tally) && allWritten;
        }
    }
    allWritten = commit(batch, tally) && allWritten;
    report(counted(tally.written, "file", "files") + " written, " +
           std::to_string(files.size() - tally.written) + " refused" +
           (tally.plotsFailed > 0
                ? ", " + counted(tally.plotsFailed, "plot", "plots") + " not written"
                : ""));
    return allWritten && tally.plotsFailed == 0 ? 0 : kExitFailure;
}

int main(int argc, char** argv) {
    // A file-size limit makes the write fail with "File too large" instead of killing the tool
    // with its outputs half done.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return runTool(argc, argv);
    } catch (const std::bad_alloc&) {
        report("Not enough memory to go on");
    } catch (const std::exception& failure) {
        report(failure.what());
    }
    return kExitFailure;
}
