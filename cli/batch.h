#pragma once

// A batch (-o DIR): every input respaced into the folder, many at once, with the bytes, the
// messages and their order of one file at a time.

#include "cli/options.h"
#include "cli/standard_output.h"

namespace cli {

// Runs the batch and returns the exit status: 0 when every file was written, 1 when any was
// not, 128 + the signal when SIGINT or SIGTERM stopped it.
int runBatch(const ToolOptions& options, StandardOutput& out);

// The files a batch respaces at once when -j is not given: the cores this process may run on.
unsigned machineCores();

} // namespace cli
