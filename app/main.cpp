// Tavelo: the desktop program. Everything it does lives in the ui library.
//
//   tavelo [FILE]
//   tavelo --help | --version
//
// FILE, when given, opens at start as File → Open would open it, its layout told by its
// content; the desktop entry passes the file a file manager opens with Tavelo. The help and the
// version are answered without a window, so they work where there is no display.
#include "ui/form_tavelo7.h"
#include "ui/user_dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string_view>

namespace {
void nameTheProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("Tavelo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVELO_VERSION));
}

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("Respaces airfoil coordinates."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("An airfoil coordinate file to open (.arf, Selig, Lednicer and the other "
                       "layouts, told by the content)."),
        QStringLiteral("[FILE]"));
}

// Whether the arguments ask for the help or the version, before a "--" that would make the
// rest file names.
bool asksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            break;
        }
        if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all" || arg == "-v" ||
            arg == "--version") {
            return true;
        }
    }
    return false;
}

// Prints the help or the version on standard output and ends with status 0, with no
// connection to a display. Anything else on the command line is left unread.
int answerWithoutWindow(int& argc, char** argv) {
    QCoreApplication app(argc, argv);
    nameTheProgram();
    QCommandLineParser parser;
    describe(parser);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help-all")) || parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0); // exits
    }
    parser.showVersion(); // exits
}

int runWindow(int& argc, char** argv) {
    QApplication app(argc, argv);
    nameTheProgram();
    QApplication::setDesktopFileName(QStringLiteral("tavelo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tavelo.png")));

    QCommandLineParser parser;
    describe(parser);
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
        if (asksForHelpOrVersion(argc, argv)) {
            return answerWithoutWindow(argc, argv);
        }
        return runWindow(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tavelo: %s\n", failure.what());
    }
    return 1;
}
