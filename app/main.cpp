// Tavelo: the desktop program. Everything it does lives in the ui library.
//
//   tavelo [FILE]
//
// FILE, when given, opens at start as File → Open would open it (a name ending in .arf) or as
// File → Import .dat… would (any other name); the desktop entry passes the file a file manager
// opens with Tavelo.
#include "ui/form_tavelo7.h"
#include "ui/user_dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <csignal>
#include <cstdio>
#include <exception>

namespace {
int runWindow(int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavelo"));
    QApplication::setApplicationVersion(QStringLiteral(TAVELO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tavelo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tavelo.png")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Respaces airfoil coordinates."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("An airfoil file to open: .arf as File > Open, any other as Import .dat."),
        QStringLiteral("[FILE]"));
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "tavelo: one file at most\n%s", qPrintable(parser.helpText()));
        return 2;
    }

    QtUserDialogs dialogs;
    Form_Tavelo7 window(dialogs);
    window.show();
    if (!files.isEmpty()) {
        window.openFile(files.constFirst());
    }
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
