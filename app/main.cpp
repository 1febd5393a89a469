// Tavelo: the desktop program. Everything it does lives in the ui library.
#include "ui/form_tavelo7.h"
#include "ui/user_dialogs.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavelo"));
    QApplication::setDesktopFileName(QStringLiteral("tavelo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tavelo.png")));

    QtUserDialogs dialogs;
    Form_Tavelo7 window(dialogs);
    window.show();
    return QApplication::exec();
}
