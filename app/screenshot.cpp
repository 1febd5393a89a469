// tavelo_screenshot AIRFOIL OUTPUT.png [POINTS]
//
// Starts the main window, opens AIRFOIL as the program does when it is started with a file (the
// Open sequence, the layout told by the content), presses Calculate (with POINTS in the
// point-count box when given) and saves a picture of the window to OUTPUT.png.
// The handlers run exactly as for a user. Any message box the window shows is a failure.
#include "ui/form_tavelo7.h"
#include "ui/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavelo_screenshot AIRFOIL OUTPUT.png [POINTS]\n");
        return 2;
    }
    ScriptedDialogs dialogs(QString::fromLocal8Bit(argv[1]));
    Form_Tavelo7 window(dialogs);
    window.show();
    // Active, as a window a person works in is: the plot shows that it has the focus.
    window.activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (
        !(window.windowHandle() && window.windowHandle()->isExposed() && window.isActiveWindow()) &&
        waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    if (argc > 3) {
        window.findChild<QLineEdit*>(QStringLiteral("Text_NI"))
            ->setText(QString::fromLocal8Bit(argv[3]));
    }
    window.openFile(QString::fromLocal8Bit(argv[1]));
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QApplication::processEvents();
    if (dialogs.failed) {
        return 1;
    }
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "tavelo_screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
