// tavelo-respace: the Open, Calculate and Save commands of the window, run from the command
// line on one file or on many.

#include "cli/respace_file.h"
#include "cli/standard_output.h"
#include "cli/tool.h"

#include <csignal>
#include <exception>
#include <new>

int main(int argc, char** argv) {
    // A file-size limit makes the write fail with "File too large" instead of killing the tool
    // with its outputs half done; a closed pipe on standard output (| head -1) fails the write
    // with "Broken pipe", which the run names at its end, after every file is written.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    cli::guardStandardDescriptors();
    try {
        return cli::runTool(argc, argv);
    } catch (const std::bad_alloc&) {
        cli::writeError(cli::messageLine("Not enough memory to go on"));
    } catch (const std::exception& failure) {
        cli::writeError(cli::messageLine(failure.what()));
    }
    return 1;
}
