// tavelo-respace: the Open, Calculate and Save commands of the window, run from the command
// line on one file or on many.

#include "core/airfoil_file.h"
#include "core/module_common.h"
#include "respacing/respacing_run.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage: tavelo-respace [-n TEXT] INPUT.arf OUTPUT.arf\n"
    "       tavelo-respace [-n TEXT] -o DIR INPUT.arf...\n"
    "\n"
    "Replaces the points of each airfoil coordinate file by new points spaced by the\n"
    "full-cosine law over the whole contour, as the window's Open, Calculate and Save do.\n"
    "\n"
    "  -n TEXT   the number of new points, read as the window reads its text box\n"
    "            (default \"51\"; \"40.5\" spaces 40 points by a step of 2 pi / 39.5)\n"
    "  -o DIR    write each result under DIR with the file name of its input\n"
    "  --help    print this help and exit\n"
    "\n"
    "Each file starts from the state of a freshly started program. A file that cannot be\n"
    "read, respaced or written is reported on standard error and nothing is written for it;\n"
    "the others go on. Exit status: 0 when every file was written, 1 when any failed,\n"
    "2 for bad arguments.\n";

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void fail(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "tavelo-respace: %s: %s\n", file.c_str(), reason.c_str());
}

int usageError(const std::string& problem) {
    std::fprintf(stderr, "tavelo-respace: %s\n%s", problem.c_str(), kUsage);
    return kExitUsage;
}

// Open, Calculate and Save on a freshly started program. Reports a failure and returns false.
bool respace(const std::string& input, const std::string& output, const std::string& text) {
    using namespace Module_Common;
    resetToProgramStart();
    Form_Load();

    if (Status status = Read_Airfoil(input); !status) {
        fail(input, status.reason());
        return false;
    }
    Olcek = 1.0;
    Loaded = true;

    const RunResult result = Run_Respacing(text);
    if (result.outcome != RunOutcome::Done) {
        fail(input, result.message);
        return false;
    }

    // The writer replaces the file at the path by a new one; a device or a pipe there (say
    // /dev/null) would be replaced by a regular file, so only regular files are written over.
    std::error_code error;
    const auto existing = std::filesystem::status(output, error);
    if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing) &&
        !std::filesystem::is_directory(existing)) {
        fail(output, "not a regular file; the output must be a file that can be replaced");
        return false;
    }
    if (Status status = Write_Airfoil(output); !status) {
        fail(output, status.reason());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string text = "51";
    bool textGiven = false;
    std::string folder;
    bool folderGiven = false;
    std::vector<std::string> files;

    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && (arg == "--help" || arg == "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-n" || arg == "-o")) {
            if (i + 1 >= argc) {
                return usageError(std::string(arg) + " needs a value");
            }
            bool& given = arg == "-n" ? textGiven : folderGiven;
            if (given) {
                return usageError(std::string(arg) + " given twice");
            }
            given = true;
            (arg == "-n" ? text : folder) = argv[++i];
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + std::string(arg));
        } else {
            files.emplace_back(arg);
        }
    }

    if (!folderGiven) {
        if (files.size() != 2) {
            return usageError("give one input and one output file, or -o DIR and inputs");
        }
        return respace(files[0], files[1], text) ? 0 : kExitFailure;
    }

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
    for (const std::string& input : files) {
        const std::string name = std::filesystem::path(input).filename().string();
        if (name.empty()) {
            fail(input, "not a file name");
            allWritten = false;
            continue;
        }
        if (!names.insert(name).second) {
            fail(input, "an earlier input has the same file name; its output would be replaced");
            allWritten = false;
            continue;
        }
        const std::string output = (std::filesystem::path(folder) / name).string();
        allWritten = respace(input, output, text) && allWritten;
    }
    return allWritten ? 0 : kExitFailure;
}
