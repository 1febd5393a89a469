#pragma once

#include <csignal>

// SIGINT and SIGTERM ask a run to stop after the files it is writing, instead of killing it
// between two steps of a save.

namespace cli {

// Catches SIGINT and SIGTERM from now on, unless the process was started with them ignored
// (as a shell starts a command in the background). A second signal of either kind ends the
// process at once, as it would without this.
void catchStopSignals();

// The signal that asked the run to stop, or 0.
int stopSignal();

// While one of these lives, the calling thread does not take SIGINT or SIGTERM; threads it
// starts meanwhile inherit that, so that the signal goes to the thread that writes.
class StopSignalsBlocked {
public:
    StopSignalsBlocked();
    ~StopSignalsBlocked();
    StopSignalsBlocked(const StopSignalsBlocked&) = delete;
    StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

private:
    sigset_t saved_; // the thread's signal mask before
};

} // namespace cli
