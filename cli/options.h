#pragma once

// The command line of tavelo-respace: its options, read from one table in one pass, and the
// run they describe.

#include "cli/output_formats.h"
#include "core/result.h"
#include "respacing/respace.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What the arguments ask for.
struct ToolOptions {
    bool help = false;
    bool version = false;
    // The point-count text as given, and the request it makes with the method's choices.
    std::string countText = "51";
    Request request;
    bool report = false;
    // A batch writes into this folder; a single run has none.
    std::optional<std::string> folder;
    // The output format: -f, or for a single run the format OUTPUT's name gives (Selig for
    // OUTPUT -, standard output).
    Format format = Format::Arf;
    bool plot = false;
    std::string plotFile; // a single run's picture; - is standard output
    // The files respaced at once in a batch; 0 is the machine's cores.
    unsigned jobs = 0;
    // INPUT OUTPUT, or the inputs of a batch.
    std::vector<std::string> files;
};

// The usage and the help, with a line for every option of the table.
std::string usageText();

// The first line of --version: the program, the package and its version.
std::string versionText();

// Reads the arguments (argv[1] to argv[argc - 1]) in one pass, as the shell's tools do: an
// option's value follows it as the next argument or in the same one (--method=contour,
// -n81); -- ends the options; - is standard input or, as OUTPUT, standard output. Fails with
// the problem, in words for the one line of a usage error, when the arguments do not make a
// run.
Result<ToolOptions> parseArguments(int argc, const char* const* argv);

// A refusal in the tool's words: its reason, then what else takes the file, by the tool's
// options.
std::string withRemedy(const Failure& failure);

} // namespace cli
