#pragma once

// SIGINT and SIGTERM ask a batch to stop after the files it is writing, instead of killing it
// between two steps of a save. One thread of the tool takes the signals (every other thread
// blocks them), so that whatever a batch waits on, a condition or a pipe that nobody writes
// to, it hears of the stop at once.

#include <functional>

namespace cli {

// From now on SIGINT and SIGTERM go to a thread of their own, unless the process was started
// with them ignored (as a shell starts a command in the background): the first one asks the
// run to stop, a second one ends the process at once, as it would without this. Called before
// the process starts any other thread, which then inherits the blocked signals.
void catchStopSignals();

// The signal that asked the run to stop, or 0.
int stopSignal();

// A descriptor that becomes readable once a stop is asked, for a wait in poll(); -1 before
// catchStopSignals().
int stopDescriptor();

// While one of these lives, a stop calls wake() from the signals' thread, so that a wait on a
// condition whose predicate reads stopSignal() ends. wake() must take no lock that is held
// while a StopNotice is made or dropped.
class StopNotice {
public:
    explicit StopNotice(std::function<void()> wake);
    ~StopNotice();
    StopNotice(const StopNotice&) = delete;
    StopNotice& operator=(const StopNotice&) = delete;

private:
    std::function<void()> wake_;
};

} // namespace cli
