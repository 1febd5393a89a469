#pragma once

// The command line of tavelo-respace: its options, read from one table in one pass, and the
// run they describe.

#include "core/airfoil.h"
#include "core/file_formats.h"
#include "core/result.h"
#include "respacing/finishing.h"
#include "respacing/respace.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What the arguments ask for.
struct ToolOptions {
    bool help = false;
    // The point-count text as given, and the request it makes with the method's choices.
    std::string countText = "51";
    Request request;
    // What is done to the new points on their way out: the trailing-edge gap, the chord.
    Finishing finishing;
    // --like REF: the reference section's file, and the section once read (by runTool, before
    // any input).
    std::string likeFile;
    std::optional<Airfoil> like;
    bool report = false;
    // A batch writes into this folder; a single run has none.
    std::optional<std::string> folder;
    // The output format of a batch (-f); a single run takes it from OUTPUT's name.
    const FileFormat* format = &arfFormat();
    bool plot = false;
    std::string plotFile; // a single run's picture
    // The files respaced at once in a batch; 0 is the machine's cores.
    unsigned jobs = 0;
    // INPUT OUTPUT, or the inputs of a batch.
    std::vector<std::string> files;
};

// The usage and the help, with a line for every option of the table.
std::string usageText();

// Reads the arguments (argv[1] to argv[argc - 1]) in one pass. Fails with the problem, in
// words for the usage message, when the arguments do not make a run.
Result<ToolOptions> parseArguments(int argc, const char* const* argv);

// A refusal in the tool's words: its reason, then what else takes the file, by the tool's
// options.
std::string withRemedy(const Failure& failure);

} // namespace cli
