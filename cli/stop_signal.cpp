#include "cli/stop_signal.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace cli {

namespace {

// What the signals' thread shares with the run. Made once and never freed: the thread lives
// until the process ends, and a signal may come while the process is ending.
struct Watch {
    std::atomic<int> requested{0};
    int wakeRead = -1;
    int wakeWrite = -1;
    sigset_t caught{};
    std::mutex noticesMutex;
    std::vector<const std::function<void()>*> notices;
};

Watch& watch() {
    static Watch* const state = new Watch;
    return *state;
}

// A second signal takes the default action: the process ends by that signal.
[[noreturn]] void endBy(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal); // not reached
}

void takeSignals() {
    Watch& state = watch();
    for (;;) {
        int signal = 0;
        if (::sigwait(&state.caught, &signal) != 0) {
            continue;
        }
        if (state.requested.load() != 0) {
            endBy(signal);
        }
        state.requested.store(signal);
        (void)!::write(state.wakeWrite, "", 1);
        const std::lock_guard lock(state.noticesMutex);
        for (const std::function<void()>* wake : state.notices) {
            (*wake)();
        }
    }
}

} // namespace

void catchStopSignals() {
    Watch& state = watch();
    sigemptyset(&state.caught);
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaddset(&state.caught, signal);
        }
    }
    int wake[2];
    if (sigisemptyset(&state.caught) || ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    state.wakeRead = wake[0];
    state.wakeWrite = wake[1];
    ::pthread_sigmask(SIG_BLOCK, &state.caught, nullptr);
    try {
        std::thread(takeSignals).detach();
    } catch (const std::system_error&) {
        // No thread to take them: the signals end the process as they would without this.
        ::pthread_sigmask(SIG_UNBLOCK, &state.caught, nullptr);
    }
}

int stopSignal() {
    return watch().requested.load();
}

int stopDescriptor() {
    return watch().wakeRead;
}

StopNotice::StopNotice(std::function<void()> wake) : wake_(std::move(wake)) {
    Watch& state = watch();
    const std::lock_guard lock(state.noticesMutex);
    state.notices.push_back(&wake_);
}

StopNotice::~StopNotice() {
    Watch& state = watch();
    const std::lock_guard lock(state.noticesMutex);
    state.notices.erase(std::find(state.notices.begin(), state.notices.end(), &wake_));
}

} // namespace cli
