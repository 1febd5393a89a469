// The window's Calculate handler on a 250-point airfoil respaced to 1000 points, with its
// redraws, and one redraw of the plot with 250 input and 1000 new points. Runs on Qt's
// offscreen platform unless a display platform is asked for.
#include "ui/form_tavelo7.h"
#include "ui/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {
const QString airfoil = QStringLiteral(TAVELO_AIRFOILS_DIR "/arf/TSAGI_R3A.arf"); // 250 points

struct Window {
    Window() : dialogs(airfoil), form(dialogs) {
        form.show();
        form.findChild<QLineEdit*>(QStringLiteral("Text_NI"))->setText(QStringLiteral("1000"));
        form.findChild<QAction*>(QStringLiteral("Mn_Open"))->trigger();
        calculate = form.findChild<QPushButton*>(QStringLiteral("Command1"));
        xBar = form.findChild<ScrollBar*>(QStringLiteral("HScroll_X0"));
        scaleBar = form.findChild<ScrollBar*>(QStringLiteral("HScroll_Olcek"));
    }
    ScriptedDialogs dialogs;
    Form_Tavelo7 form;
    QPushButton* calculate;
    ScrollBar* xBar;
    ScrollBar* scaleBar;
};

// Both bars away from 0 before each run, so each Calculate draws three times.
void calculateWithThreeRedraws(benchmark::State& state) {
    Window w;
    int drawings = 0;
    QObject::connect(&w.form, &Form_Tavelo7::airfoilShown, [&] { ++drawings; });
    for (auto _ : state) {
        state.PauseTiming();
        w.xBar->setPosition(3);
        w.scaleBar->setPosition(1);
        drawings = 0;
        state.ResumeTiming();
        w.calculate->click();
    }
    if (w.dialogs.failed || drawings != 3 || w.form.state().NI.get() != 1000.0) {
        state.SkipWithError("Calculate did not respace to 1000 points with three drawings");
    }
}
BENCHMARK(calculateWithThreeRedraws)->Unit(benchmark::kMillisecond);

// Both bars already at 0: the Calculate draws once.
void calculateWithOneRedraw(benchmark::State& state) {
    Window w;
    w.calculate->click();
    for (auto _ : state) {
        w.calculate->click();
    }
    if (w.dialogs.failed) {
        state.SkipWithError("Calculate failed");
    }
}
BENCHMARK(calculateWithOneRedraw)->Unit(benchmark::kMillisecond);

void redraw(benchmark::State& state) {
    Window w;
    w.calculate->click();
    const CommonState& m = w.form.state();
    for (auto _ : state) {
        w.form.Show_Airfoil(m.N, m.X, m.Y, m.NI, m.XI, m.YI);
    }
    if (w.dialogs.failed || m.N.get() != 250.0 || m.NI.get() != 1000.0) {
        state.SkipWithError("not 250 input and 1000 new points");
    }
}
BENCHMARK(redraw)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
