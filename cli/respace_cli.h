#pragma once

#include "core/result.h"
#include "respacing/respace_options.h"

#include <string>
#include <string_view>

// The command-line options that choose the respacing method, the normalization and the quality
// report, and the Calculate step that uses them.

// The lines of the help that these options add, a string literal to join to the rest.
#define RESPACE_CLI_USAGE                                                                          \
    "  --method M   the respacing method: x (the default) spaces the new points by the\n"          \
    "               cosine law along x; contour spaces them by the cosine law in arc\n"            \
    "               length along each surface of a smooth curve through the points\n"              \
    "  --normalize  first move, turn and scale the points so that the leading edge found\n"        \
    "               on the curve lies at (0, 0) and the trailing edge's middle at (1, 0)\n"        \
    "  --report     print one line of key=value fields per file on standard output: the\n"         \
    "               largest distance of a new point from the curve through the points and\n"       \
    "               where, the trailing-edge gap, and the leading edge before and after\n"

namespace respace_cli {

// What these options chose.
struct Choices {
    RespaceOptions options;
    bool report = false;
    bool methodGiven = false;
};

// Whether arg is one of these options.
bool isOption(std::string_view arg);

// Takes the option at argv[i] (and its value, moving i past it) into choices. Returns false with
// a reason in problem for a missing or unknown value or an option given twice.
bool takeOption(int argc, char** argv, int& i, Choices& choices, std::string& problem);

// A refusal in the tool's words: its reason, then what else takes the file, by the tool's
// options.
std::string withRemedy(const Failure& failure);

} // namespace respace_cli
