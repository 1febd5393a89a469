// The program's own message boxes and file dialogs (QtUserDialogs), made but shown without a
// modal loop: how wide a box is, which names a dialog lists, where it starts, and that it never
// opens a file of the folder it shows.
#include "ui/user_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void makeFile(const QString& path, const QByteArray& content = "1\n") {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The names of the files a dialog lists in its folder, once its model has read the folder.
QStringList listed(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) {
        return {QStringLiteral("no model")};
    }
    const QModelIndex folder = model->index(dialog.directory().absolutePath());
    QStringList names;
    for (int row = 0; row < model->rowCount(folder); ++row) {
        const QModelIndex index = model->index(row, 0, folder);
        if (!model->isDir(index)) {
            names << model->fileName(index);
        }
    }
    names.sort();
    return names;
}

// Shows the dialog without a modal loop and waits until its model has read its folder.
bool shownAndLoaded(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) {
        return false;
    }
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.show();
    const QString folder = dialog.directory().absolutePath();
    for (int wait = 0; wait < 100; ++wait) {
        for (const QList<QVariant>& signal : loaded) {
            if (signal.value(0).toString() == folder) {
                return true;
            }
        }
        loaded.wait(100);
    }
    return false;
}

// The names of the files opened in one folder while it is watched, from the kernel's own
// record (inotify), whoever opened them.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) {
            inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN);
        }
    }
    ~OpenWatch() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    [[nodiscard]] bool ok() const { return fd_ >= 0; }
    QSet<QString> opened() {
        alignas(inotify_event) char buffer[8192];
        ssize_t got = 0;
        while ((got = read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) {
                    names_ << QFile::decodeName(event->name);
                }
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return names_;
    }

private:
    int fd_;
    QSet<QString> names_;
};
} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void messageBoxShowsItsTitleWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << "Hata oluştu";
        QTest::newRow("one letter") << "x";
        QTest::newRow("long") << QString("Hata oluştu\n\nwing.dat: line 2: ").repeated(4);
        QTest::newRow("a warning after Calculate")
            << "New point 25 (x = 0.00394265, y = 0.0207353) lies 0.00123456 from the curve "
               "through the input points, a poor panel for a panel code.\n\nThe spacing along "
               "the contour (Method > Cosine spacing along the contour) follows the curve.";
    }
    void messageBoxShowsItsTitleWhole() {
        QFETCH(QString, text);
        const std::unique_ptr<QMessageBox> box = QtUserDialogs::messageBox(nullptr, text);
        QCOMPARE(box->windowTitle(), QString("Tavelo"));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QFontMetrics title(box->font());
        QVERIFY(widthForTitle("Tavelo") > title.horizontalAdvance("Tavelo") + 100);
        QVERIFY2(box->width() >= widthForTitle("Tavelo"),
                 qPrintable(QString::number(box->width())));
        // The text is shown whole: wrapped, within the screen, its label as tall as the lines.
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        QVERIFY(box->frameGeometry().width() <= box->screen()->availableGeometry().width());
    }

    void aPlainMessageBoxIsTooNarrow() {
        // Shows that the width above is this program's doing: Qt's own box for a short text is
        // narrower than its title needs.
        QMessageBox plain(QMessageBox::NoIcon, "Tavelo", "Hata oluştu", QMessageBox::Ok);
        plain.setMinimumWidth(widthForTitle("Tavelo")); // ignored by a message box
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QVERIFY(plain.width() < widthForTitle("Tavelo"));
    }

    // Each row: a filter list as the window gives it, one of its entries chosen, and the files
    // that entry lists.
    void patternsMatchInAnyCase_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("names");
        const QStringList all{"CLARKY.ARF", "E387.TXT",  "TSAGI_R3A.DAT", "af",
                              "dat",        "n0012.dat", "naca4412.arf",  "notes.txt",
                              "table.Csv",  "vsp.AF",    "wing.Dat",      "wing.csv.bak"};
        QTest::newRow("*.dat") << "*.dat" << 0
                               << QStringList{"TSAGI_R3A.DAT", "n0012.dat", "wing.Dat"};
        QTest::newRow("*.arf") << "*.arf" << 0 << QStringList{"CLARKY.ARF", "naca4412.arf"};
        // Open's filter: .arf and .dat files, or all files.
        const QString open = "*.arf *.dat;;All files (*)";
        QTest::newRow("Open") << open << 0
                              << QStringList{"CLARKY.ARF", "TSAGI_R3A.DAT", "n0012.dat",
                                             "naca4412.arf", "wing.Dat"};
        QTest::newRow("Open, all files") << open << 1 << all;
        // Import's filter: the names the other layouts go by, or all files.
        const QString import = "Airfoil coordinates (*.dat *.txt *.af *.csv);;All files (*)";
        QTest::newRow("Import") << import << 0
                                << QStringList{"E387.TXT",  "TSAGI_R3A.DAT", "n0012.dat",
                                               "notes.txt", "table.Csv",     "vsp.AF",
                                               "wing.Dat"};
        QTest::newRow("Import, all files") << import << 1 << all;
    }
    void patternsMatchInAnyCase() {
        QFETCH(QString, filter);
        QFETCH(int, entry);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        for (const char* name :
             {"TSAGI_R3A.DAT", "n0012.dat", "wing.Dat", "CLARKY.ARF", "naca4412.arf", "notes.txt",
              "dat", "E387.TXT", "vsp.AF", "table.Csv", "wing.csv.bak", "af"}) {
            makeFile(dir.filePath(name));
        }
        for (const bool save : {false, true}) {
            QtUserDialogs dialogs;
            const std::unique_ptr<QFileDialog> dialog =
                dialogs.fileDialog(nullptr, save, "Pick", dir.path(), filter, true);
            const QStringList entries = filter.split(";;");
            QCOMPARE(dialog->nameFilters(), entries);
            dialog->selectNameFilter(entries[entry]);
            QVERIFY(shownAndLoaded(*dialog));
            QCOMPARE(listed(*dialog), names);
        }
    }

    void dialogsStartWhereTheyAreTold_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("start"); // in the scratch folder; "" for none
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("selected");
        QTest::newRow("open on a file") << false << "a.arf" << false << "a.arf";
        QTest::newRow("open on its folder") << false << "" << true << "";
        QTest::newRow("save on a new name") << true << "new.arf" << false << "new.arf";
        QTest::newRow("save on its folder") << true << "" << true << "";
    }
    void dialogsStartWhereTheyAreTold() {
        QFETCH(bool, save);
        QFETCH(QString, start);
        QFETCH(bool, folder);
        QFETCH(QString, selected);
        QTemporaryDir dir;
        makeFile(dir.filePath("a.arf"));
        const QString path = folder ? dir.path() : dir.filePath(start);
        QtUserDialogs dialogs;
        const std::unique_ptr<QFileDialog> dialog =
            dialogs.fileDialog(nullptr, save, "Pick", path, "*.arf", true);
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        QCOMPARE(dialog->windowTitle(), QString("Pick"));
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QCOMPARE(dialog->fileMode(), save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
        if (!selected.isEmpty()) {
            QCOMPARE(dialog->selectedFiles().value(0), dir.filePath(selected));
        }
    }

    void aDialogStartedNowhereStartsInTheWorkingFolder() {
        QtUserDialogs dialogs;
        const std::unique_ptr<QFileDialog> dialog =
            dialogs.fileDialog(nullptr, true, "Pick", QString(), "*.arf", false);
        QCOMPARE(dialog->directory().absolutePath(), QDir::currentPath());
        QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    }

    void aDialogOnAFolderGoneSinceStartsInTheWorkingFolder() {
        QTemporaryDir dir;
        QtUserDialogs dialogs;
        {
            // An accepted dialog elsewhere: Qt would go back to its folder.
            const std::unique_ptr<QFileDialog> elsewhere =
                dialogs.fileDialog(nullptr, true, "Pick", dir.filePath("x.arf"), "*.arf", false);
            elsewhere->show();
            static_cast<QDialog&>(*elsewhere).accept(); // QFileDialog hides it
            QCOMPARE(elsewhere->result(), int(QDialog::Accepted));
        }
        const std::unique_ptr<QFileDialog> dialog =
            dialogs.fileDialog(nullptr, false, "Pick", dir.filePath("gone/a.arf"), "*.arf", false);
        QCOMPARE(dialog->directory().absolutePath(), QDir::currentPath());
    }

    void aDialogOpensNoFileOfItsFolder_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("start"); // in the scratch folder; "" for the folder
        QTest::newRow("open on the folder") << false << "";
        QTest::newRow("open on a file") << false << "picture";
        QTest::newRow("save on the FIFO") << true << "pipe";
    }
    void aDialogOpensNoFileOfItsFolder() {
        QFETCH(bool, save);
        QFETCH(QString, start);
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe");
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // A name that says nothing, and content any content sniffer takes for a PNG picture.
        makeFile(dir.filePath("picture"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        makeFile(dir.filePath("wing.arf"));
        makeFile(dir.filePath("wing.dat"));

        OpenWatch watch(dir.path());
        QVERIFY(watch.ok());
        {
            // The watch sees an open of a file in the folder by anyone.
            QFile file(dir.filePath("wing.dat"));
            QVERIFY(file.open(QIODevice::ReadOnly));
        }
        QCOMPARE(watch.opened(), QSet<QString>{"wing.dat"});

        QtUserDialogs dialogs;
        const std::unique_ptr<QFileDialog> dialog = dialogs.fileDialog(
            nullptr, save, "Pick", start.isEmpty() ? dir.path() : dir.filePath(start), "*", true);
        QVERIFY(shownAndLoaded(*dialog));
        auto* model = dialog->findChild<QFileSystemModel*>();
        const QModelIndex picture = model->index(dir.filePath("picture"));
        QTRY_VERIFY(!model->type(picture).isEmpty());
        QVERIFY2(!model->type(picture).contains("PNG"), qPrintable(model->type(picture)));
        for (const char* name : {"picture", "wing.arf", "wing.dat"}) {
            QVERIFY2(listed(*dialog).contains(name), name);
        }
        QCoreApplication::processEvents();

        // No file of the folder was opened (a FIFO's open would still be waiting: a writer
        // that does not wait would find it and release it).
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        const bool readerWaiting = writer >= 0;
        if (writer >= 0) {
            ::close(writer);
        }
        QVERIFY(!readerWaiting);
        QCOMPARE(watch.opened(), QSet<QString>{"wing.dat"});
        dialog->close();
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
