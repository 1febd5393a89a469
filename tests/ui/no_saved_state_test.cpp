// The program keeps no state besides the files the user saves: its file dialogs, accepted
// through its own roads, leave nothing in the user's home or configuration folders. The test
// runs with HOME and the XDG folders pointed at a scratch folder, set before Qt starts, since Qt
// reads them once.
#include "fake_dialogs.h"
#include "ui/form_tavelo7.h"
#include "ui/user_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <utility>

namespace {
const QString airfoil = QStringLiteral(TAVELO_AIRFOILS_DIR "/arf/naca0006.arf");

// Every file and folder under folder, relative to it.
QStringList everythingUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found << QDir(folder).relativeFilePath(it.next());
    }
    found.sort();
    return found;
}

// Accepts the file dialog that the next modal loop shows, as a person pressing its button does,
// after choosing path in it (unless it is empty: then on the file the dialog offers).
void acceptTheNextDialog(const QString& path) {
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog) {
            if (!path.isEmpty()) {
                dialog->selectFile(path);
            }
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own checks, then done
        }
    });
}

// The user at the program's real dialogs, for the window: each file dialog is accepted, on the
// file in choose when it is set, else on the file the dialog offers.
class AcceptingDialogs : public QtUserDialogs {
public:
    std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                        const QString& startPath, const QString& filter) override {
        acceptTheNextDialog(std::exchange(choose, QString()));
        return QtUserDialogs::openFileName(parent, title, startPath, filter);
    }
    std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                        const QString& startPath, const QString& filter,
                                        bool /*askBeforeOverwrite*/) override {
        acceptTheNextDialog(std::exchange(choose, QString()));
        // Without the question before overwriting, which would be one more modal box to answer.
        return QtUserDialogs::saveFileName(parent, title, startPath, filter, false);
    }
    void message(QWidget*, const QString& text) override { messages << text; }
    QString choose;
    QStringList messages;
};
} // namespace

class NoSavedStateTest : public QObject {
    Q_OBJECT
public:
    explicit NoSavedStateTest(QString home) : home_(std::move(home)) {}

private slots:
    // Shows that the check sees what Qt keeps: Qt's own file dialog, before the program has
    // made its dialogs, writes its history into the scratch configuration folder.
    void qtsOwnDialogKeepsItsHistory() {
        {
            QFileDialog dialog(nullptr, QStringLiteral("Open"), QDir::tempPath());
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.show();
            static_cast<QDialog&>(dialog).accept();
        }
        QVERIFY2(everythingUnder(home_).contains(QStringLiteral("config/QtProject.conf")),
                 qPrintable(everythingUnder(home_).join(", ")));
        QVERIFY(QDir(home_).removeRecursively());
        QVERIFY(QDir().mkpath(home_));
    }

    // The window with the program's dialogs: an Open, a Calculate, a Save and an Export, each
    // dialog accepted, then the window gone. The only file made is the one saved.
    void theProgramKeepsNothing() {
        QTemporaryDir work;
        const QString input = work.filePath("wing.arf");
        QVERIFY(QFile::copy(airfoil, input));
        {
            AcceptingDialogs dialogs;
            Form_Tavelo7 window(dialogs);
            window.show();
            dialogs.choose = input;
            window.findChild<QAction*>(QStringLiteral("Mn_Open"))->trigger();
            QCOMPARE(window.state().N.get(), 35.0);
            dialogs.choose = input;
            window.findChild<QAction*>(QStringLiteral("Mn_Import"))->trigger();
            QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("Command1")),
                              Qt::LeftButton);
            window.findChild<QAction*>(QStringLiteral("Mn_Save"))->trigger();   // over wing.arf
            window.findChild<QAction*>(QStringLiteral("Mn_Export"))->trigger(); // wing.dat
            QCOMPARE(dialogs.messages, QStringList());
            QCOMPARE(window.state().NI.get(), 51.0);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(everythingUnder(work.path()), QStringList({"wing.arf", "wing.dat"}));
        QCOMPARE(everythingUnder(home_), QStringList());
    }

private:
    QString home_;
};

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    const QString home = scratch.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home + QStringLiteral("/state")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/cache")));
    QApplication app(argc, argv);
    NoSavedStateTest test(home);
    return QTest::qExec(&test, argc, argv);
}

#include "no_saved_state_test.moc"
