#include "cli/stop_signal.h"

#include <csignal>
#include <initializer_list>
#include <pthread.h>

namespace cli {

namespace {

// Written by the handler, read by the run: the only state the handler touches.
volatile std::sig_atomic_t requested = 0;

extern "C" void noteStopSignal(int signal) {
    requested = signal;
}

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

void catchStopSignals() {
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = noteStopSignal;
        sigemptyset(&action.sa_mask);
        // Interrupted reads and writes go on; the second signal takes the default action.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

int stopSignal() {
    return requested;
}

StopSignalsBlocked::StopSignalsBlocked() : saved_() {
    const sigset_t block = stopSignals();
    ::pthread_sigmask(SIG_BLOCK, &block, &saved_);
}

StopSignalsBlocked::~StopSignalsBlocked() {
    ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

} // namespace cli
