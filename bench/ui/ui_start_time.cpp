// ui_start_time [RUNS]
//
// Starts the program's window RUNS times (default 20), each in a fresh process, and reports the
// time from the spawn of the process to the window shown (exposed and painted), and the peak
// resident memory of a process that then opens a 250-point airfoil and calculates 1000 points.
// The platform is Qt's default for the environment (xcb under a display, e.g. xvfb-run), or
// offscreen when there is no display.
#include "ui/form_tavelo7.h"
#include "ui/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child: shows the window, prints the time it was shown and the peak memory then and after
// a Calculate of 1000 points.
int child(int argc, char** argv) {
    QApplication app(argc, argv);
    ScriptedDialogs dialogs(QStringLiteral(TAVELO_AIRFOILS_DIR "/arf/TSAGI_R3A.arf"));
    Form_Tavelo7 window(dialogs);
    window.show();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QApplication::processEvents(); // the first paint
    const long long shown = nowNs();
    const long shownKiB = peakKiB();

    window.findChild<QLineEdit*>(QStringLiteral("Text_NI"))->setText(QStringLiteral("1000"));
    window.findChild<QAction*>(QStringLiteral("Mn_Open"))->trigger();
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QApplication::processEvents();
    std::printf("%lld %ld %ld\n", shown, shownKiB, peakKiB());
    return dialogs.failed ? 1 : 0;
}

struct Run {
    double startMs;
    long shownKiB;
    long calculatedKiB;
};

bool spawnOnce(const char* self, Run& run) {
    int out[2];
    if (pipe(out) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char childFlag[] = "--child";
    char* args[] = {const_cast<char*>(self), childFlag, nullptr};
    pid_t pid = 0;
    const long long spawned = nowNs();
    const int failed = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long shown = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lld %ld %ld", &shown, &run.shownKiB, &run.calculatedKiB) != 3) {
        return false;
    }
    run.startMs = static_cast<double>(shown - spawned) / 1e6;
    return true;
}
} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        return child(argc, argv);
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) {
        Run run{};
        if (!spawnOnce("/proc/self/exe", run)) {
            std::fprintf(stderr, "ui_start_time: run %d failed\n", i + 1);
            return 1;
        }
        results.push_back(run);
    }
    std::vector<double> ms;
    long shownKiB = 0;
    long calculatedKiB = 0;
    for (const Run& r : results) {
        ms.push_back(r.startMs);
        shownKiB = std::max(shownKiB, r.shownKiB);
        calculatedKiB = std::max(calculatedKiB, r.calculatedKiB);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("platform: %s, %d runs\n",
                qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
                    ? qgetenv("QT_QPA_PLATFORM").constData()
                    : "default",
                runs);
    std::printf("start to window shown: median %.1f ms, min %.1f ms, max %.1f ms\n",
                ms[ms.size() / 2], ms.front(), ms.back());
    std::printf("peak resident memory: %ld KiB when shown, %ld KiB after Calculate 250 -> 1000\n",
                shownKiB, calculatedKiB);
    return 0;
}
