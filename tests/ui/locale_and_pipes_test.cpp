// The window under the locales of its users and with files that are not files: a save under a
// comma-decimal locale writes decimal points and reads back, and Open and Import of a pipe with
// no writer fail at once instead of holding the window.
#include "core/airfoil_io.h"
#include "fake_dialogs.h"
#include "respacing/respace.h"
#include "ui/form_tavelo7.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <string>
#include <sys/stat.h>

namespace {
const QString airfoils = QStringLiteral(TAVELO_AIRFOILS_DIR "/arf/");
const QString datFiles = QStringLiteral(TAVELO_AIRFOILS_DIR "/dat/");

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes the writer gives in the C locale after a read and a Calculate at 51 points.
std::string bytesInTheCLocale(const QString& input, bool dat) {
    const Result<Airfoil> read = readAirfoilFile(QFile::encodeName(input).toStdString());
    if (!read) {
        return "unreadable";
    }
    const Result<Respacing> respacing = respace(*read, Request{});
    if (!respacing) {
        return "refused";
    }
    const Result<std::string> bytes =
        dat ? formatSelig(respacing->respaced) : formatArf(respacing->respaced, respacing->count);
    return bytes ? *bytes : "unwritable";
}
} // namespace

class LocaleAndPipesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { std::setlocale(LC_ALL, "C"); }

    void savesUseADecimalPointInEveryLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("dat");
        for (const char* locale : {"de_DE.UTF-8", "tr_TR.UTF-8"}) {
            QTest::newRow((std::string(locale) + " arf").c_str()) << QString(locale) << false;
            QTest::newRow((std::string(locale) + " dat").c_str()) << QString(locale) << true;
        }
    }
    void savesUseADecimalPointInEveryLocale() {
        QFETCH(QString, locale);
        QFETCH(bool, dat);
        // As at a real start: QApplication has set the C library's locale from the
        // environment, here one that writes decimal commas.
        if (std::setlocale(LC_ALL, locale.toLatin1().constData()) == nullptr) {
            QSKIP(qPrintable(locale + " is not installed (scripts/install-deps.sh generates it)"));
        }
        char comma[8];
        std::snprintf(comma, sizeof comma, "%.1f", 0.5);
        QCOMPARE(QString(comma), QString("0,5")); // the locale really writes commas

        QTemporaryDir dir;
        FakeDialogs user;
        Form_Tavelo7 window(user);
        const QString input = dat ? datFiles + "naca0006.dat" : airfoils + "naca0006.arf";
        const QString output = dir.filePath(dat ? "out.dat" : "out.arf");
        user.openAnswers.push_back(input);
        window.findChild<QAction*>(dat ? "Mn_Import" : "Mn_Open")->trigger();
        QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        user.saveAnswers.push_back(output);
        window.findChild<QAction*>(dat ? "Mn_Export" : "Mn_Save")->trigger();
        QVERIFY2(user.messages.isEmpty(), qPrintable(user.messages.join("; ")));

        const QByteArray saved = contents(output);
        QVERIFY(saved.contains(dat ? " 1.00000000" : "1.00000"));
        QVERIFY(!saved.mid(saved.indexOf('\n')).contains(','));
        // Read back by the program, still under the comma locale.
        const Result<Airfoil> back = readAirfoilFile(QFile::encodeName(output).toStdString());
        QVERIFY(back.ok());
        QCOMPARE(back->points.size(), std::size_t(51));

        std::setlocale(LC_ALL, "C");
        QCOMPARE(saved.toStdString(), bytesInTheCLocale(input, dat));
    }

    void aPipeIsRefusedAtOnce_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("Open") << "Mn_Open";
        QTest::newRow("Import") << "Mn_Import";
    }
    void aPipeIsRefusedAtOnce() {
        QFETCH(QString, action);
        const QString message = "Hata oluştu\n\nCannot open '%1': it is a pipe, not a file; "
                                "only files can be opened";
        QTemporaryDir dir;
        const QString pipe = dir.filePath("nobody-writes.dat");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        FakeDialogs user;
        Form_Tavelo7 window(user);
        user.openAnswers.push_back(pipe);
        window.findChild<QAction*>(action)->trigger(); // returns: the window never waits
        QCOMPARE(user.messages, QStringList{message.arg(pipe)});
        QVERIFY(!window.state().Loaded.isSet());
    }
};

QTEST_MAIN(LocaleAndPipesTest)
#include "locale_and_pipes_test.moc"
