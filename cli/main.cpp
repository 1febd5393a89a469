// tavelo-respace: the Open, Calculate and Save commands of the window, run from the command
// line on one file or on many.

#include "cli/respace_cli.h"
#include "core/airfoil_file.h"
#include "core/atomic_file.h"
#include "core/dat_file.h"
#include "core/input_file.h"
#include "core/module_common.h"
#include "respacing/respacing_run.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage: tavelo-respace [-n TEXT] INPUT OUTPUT\n"
    "       tavelo-respace [-n TEXT] [-f arf|dat] -o DIR INPUT...\n"
    "\n"
    "Replaces the points of each airfoil coordinate file by new points spaced by the\n"
    "full-cosine law over the whole contour, as the window's Open, Calculate and Save do.\n"
    "An INPUT is an .arf file or a .dat file in Selig or Lednicer layout, told apart by its\n"
    "content. OUTPUT is written as a Selig .dat file when its name ends in .dat, and as an\n"
    ".arf file otherwise.\n"
    "\n"
    "  -n TEXT   the number of new points, read as the window reads its text box\n"
    "            (default \"51\"; \"40.5\" spaces 40 points by a step of 2 pi / 39.5)\n"
    "  -o DIR    write each result under DIR, named after its input: the input's base\n"
    "            name with the extension of the output format\n"
    "  -f FORMAT the output format with -o: arf (the default) or dat (Selig)\n"
    "  --help    print this help and exit\n" RESPACE_CLI_USAGE "\n"
    "Each file starts from the state of a freshly started program. A file that cannot be\n"
    "read, respaced or written is reported on standard error and nothing is written for it;\n"
    "the others go on. Exit status: 0 when every file was written, 1 when any failed,\n"
    "2 for bad arguments.\n";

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

// Reads an .arf or a .dat file, told apart by its first lines. A failure's reason starts with
// the file's name.
Status readInput(const std::string& input) {
    std::ifstream in;
    if (Status status = openInputFile(input, in); !status) {
        return Status::failure(input + ": " + status.reason());
    }
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    in.clear();
    in.seekg(0);
    if (!looksLikeArf(head)) {
        return Read_Dat(in, input);
    }
    if (Status status = Read_Airfoil(in); !status) {
        return Status::failure(input + ": " + status.reason());
    }
    return Status::success();
}

// Open and Calculate on a freshly started program. Reports a failure and returns false.
bool openAndCalculate(const std::string& input, const std::string& text) {
    using namespace Module_Common;
    resetToProgramStart();
    Form_Load();

    if (Status status = readInput(input); !status) {
        report(status.reason());
        return false;
    }
    Olcek = 1.0;
    Loaded = true;

    const RunResult result = respace_cli::calculate(input, text);
    if (result.outcome != RunOutcome::Done) {
        fail(input, result.message);
        return false;
    }
    return true;
}

// Open, Calculate and Save. Reports a failure and returns false.
bool respace(const std::string& input, const std::string& output, Format format,
             const std::string& text) {
    if (!openAndCalculate(input, text)) {
        return false;
    }
    const Status written = format == Format::Dat ? Write_Selig(output) : Write_Airfoil(output);
    if (!written) {
        fail(output, written.reason());
        return false;
    }
    return true;
}

// Open and Calculate, then the bytes that Save writes, added to a batch of outputs that are
// flushed to disk together. Reports a failure and returns false.
bool respaceInto(AtomicFileBatch& batch, const std::string& input, const std::string& output,
                 Format format, const std::string& text) {
    if (!openAndCalculate(input, text)) {
        return false;
    }
    std::string bytes;
    Status status = format == Format::Dat ? formatSelig(bytes) : formatAirfoil(bytes);
    if (status) {
        status = batch.add(output, bytes);
    }
    if (!status) {
        fail(output, status.reason());
        return false;
    }
    return true;
}

// Flushes and renames the outputs of a batch; reports each that fails.
bool commit(AtomicFileBatch& batch) {
    bool allWritten = true;
    for (const auto& [output, status] : batch.commit()) {
        if (!status) {
            fail(output, status.reason());
            allWritten = false;
        }
    }
    return allWritten;
}

} // namespace

int main(int argc, char** argv) {
    std::string text = "51";
    std::string folder;
    std::string formatName;
    bool textGiven = false;
    bool folderGiven = false;
    bool formatGiven = false;
    std::vector<std::string> files;

    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && (arg == "--help" || arg == "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (options && respace_cli::isOption(arg)) {
            if (std::string problem; !respace_cli::takeOption(argc, argv, i, problem)) {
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
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + std::string(arg));
        } else {
            files.emplace_back(arg);
        }
    }

    if (!folderGiven) {
        if (formatGiven) {
            return usageError("-f goes with -o; a single OUTPUT takes its format from its name");
        }
        if (files.size() != 2) {
            return usageError("give one input and one output file, or -o DIR and inputs");
        }
        const Format format = endsWithDat(files[1]) ? Format::Dat : Format::Arf;
        return respace(files[0], files[1], format, text) ? 0 : kExitFailure;
    }

    if (formatGiven && formatName != "arf" && formatName != "dat") {
        return usageError("-f takes arf or dat, not " + formatName);
    }
    const Format format = formatName == "dat" ? Format::Dat : Format::Arf;
    if (files.empty()) {
        return usageError("-o DIR needs at least one input file");
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        fail(folder, "not a folder");
        return kExitFailure;
    }

    bool allWritten = true;
    std::set<std::string> names;
    AtomicFileBatch batch;
    for (const std::string& input : files) {
        const std::string stem = std::filesystem::path(input).stem().string();
        if (stem.empty()) {
            fail(input, "not a file name");
            allWritten = false;
            continue;
        }
        const std::string name = stem + (format == Format::Dat ? ".dat" : ".arf");
        if (!names.insert(name).second) {
            fail(input, "an earlier input has the same base name; its output " + name +
                            " would be replaced");
            allWritten = false;
            continue;
        }
        const std::string output = (std::filesystem::path(folder) / name).string();
        allWritten = respaceInto(batch, input, output, format, text) && allWritten;
        if (batch.size() >= kBatchFlush) {
            allWritten = commit(batch) && allWritten;
        }
    }
    allWritten = commit(batch) && allWritten;
    return allWritten ? 0 : kExitFailure;
}
