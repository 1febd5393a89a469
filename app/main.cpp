// Tavelo: the desktop program. Everything it does lives in the ui library.
#include "ui/form_tavelo7.h"
#include "ui/user_dialogs.h"

#include <QApplication>
#include <QIcon>
#include <csignal>
#include <cstdio>
#include <exception>

namespace {
int runWindow(int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavelo"));
    QApplication::setDesktopFileName(QStringLiteral("tavelo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tavelo.png")));

    QtUserDialogs dialogs;
    Form_Tavelo7 window(dialogs);
    window.show();
    return QApplication::exec();
}
} // namespace

int main(int argc, char** argv) {
    // A file-size limit makes a save fail with "File too large" instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return runWindow(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tavelo: %s\n", failure.what());
    }
    return 1;
}
