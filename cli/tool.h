#pragma once

// tavelo-respace: the Open, Calculate and Save commands of the window, run from the command
// line on one file or on many.

namespace cli {

// Runs the tool on its arguments and returns its exit status.
int runTool(int argc, const char* const* argv);

} // namespace cli
