#include "cli/tool.h"

#include "cli/batch.h"
#include "cli/options.h"
#include "cli/respace_file.h"
#include "cli/standard_output.h"
#include "cli/stop_signal.h"
#include "core/atomic_file.h"

#include <string>

namespace cli {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// One line for the problem and one for where to read more, as the shell's tools do.
int usageError(const std::string& problem) {
    writeError(messageLine(problem) + "Try 'tavelo-respace --help' for more information.\n");
    return kExitUsage;
}

// The request of the options, checked once before any file is read: a point-count text whose
// whole part (read as the window reads its box) is outside what the method makes is refused
// here, not once per file.
Result<ToolOptions> checked(const ToolOptions& options) {
    const Result<Request> request =
        requestFrom(options.countText, options.request.method, options.request.normalize);
    if (!request) {
        return request.failure();
    }
    ToolOptions run = options;
    run.request = *request;
    return run;
}

// Writes bytes at path through the safe save, or to standard output for -. Reports a failure
// and returns false.
bool save(const std::string& path, const std::string& bytes, StandardOutput& out) {
    if (path == "-") {
        out.write(bytes);
        return true;
    }
    if (const Status written = writeFileAtomically(path, bytes, IfUnchanged::LeaveAlone);
        !written) {
        writeError(failureLine(path, written.reason()));
        return false;
    }
    return true;
}

// INPUT OUTPUT: Open, Calculate and Save, and the picture after the output.
bool runSingle(const ToolOptions& options, StandardOutput& out) {
    FileJob job;
    job.input = options.files[0];
    job.output = options.files[1];
    job.plot = options.plot ? options.plotFile : "";
    job.format = options.format;
    const FileOutcome outcome = respaceFile(job, options);
    writeError(outcome.messages);
    if (!outcome.respaced || !save(job.output, outcome.bytes, out)) {
        return false;
    }
    out.write(outcome.reportLine);
    return !options.plot || (!outcome.plotFailed && save(job.plot, outcome.svg, out));
}

// What was written to standard output must have reached it.
bool finished(StandardOutput& out) {
    const Status status = out.finish();
    if (!status) {
        writeError(messageLine(status.reason()));
    }
    return status.ok();
}

} // namespace

int runTool(int argc, const char* const* argv) {
    const Result<ToolOptions> parsed = parseArguments(argc, argv);
    if (!parsed) {
        return usageError(parsed.reason());
    }
    StandardOutput out;
    if (parsed->help || parsed->version) {
        out.write(parsed->help ? usageText() : versionText());
        return finished(out) ? 0 : kExitFailure;
    }
    const Result<ToolOptions> run = checked(*parsed);
    if (!run) {
        writeError(messageLine(run.reason()));
        return kExitFailure;
    }
    const ToolOptions& options = *run;
    if (options.folder) {
        // A single run writes one file in one step; a batch, stopped, finishes the files it is
        // writing first.
        catchStopSignals();
        return runBatch(options, out);
    }
    const bool written = runSingle(options, out);
    return finished(out) && written ? 0 : kExitFailure;
}

} // namespace cli
