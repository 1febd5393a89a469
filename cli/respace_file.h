#pragma once

// One file's work, the same in a single run and in a batch: read, respace, report, and the
// bytes to write. Nothing is written here, so that any number of files can be worked on at
// once and written in the order of the inputs.

#include "cli/options.h"

#include <string>
#include <string_view>

namespace cli {

// The files of one input.
struct FileJob {
    std::string input;
    std::string output;
    std::string plot; // the picture, or empty
    const FileFormat* format = &arfFormat();
};

struct FileOutcome {
    // The lines for standard error, each ending in a line feed: a refusal or a warning.
    std::string messages;
    // The report's line with its line end, for standard output once the file is written.
    std::string reportLine;
    // Whether bytes hold the output; false when the file is refused.
    bool respaced = false;
    std::string bytes;
    // The picture, when one was asked for and could be drawn; plotFailed when it could not.
    std::string svg;
    bool plotFailed = false;
};

// A line of the tool on standard error, with its line end: "tavelo-respace: " and the text.
std::string messageLine(std::string_view text);
// The line that refuses file for reason.
std::string failureLine(std::string_view file, std::string_view reason);

// A file refused before it is read.
FileOutcome refused(std::string_view file, std::string_view reason);

// Reads job.input, respaces it as options ask and formats the output (and the picture).
// Anything thrown on the way is this file's refusal.
FileOutcome respaceFile(const FileJob& job, const ToolOptions& options);

} // namespace cli
