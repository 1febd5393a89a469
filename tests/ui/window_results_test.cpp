// What the window writes depends only on the file and the choices: its handlers, driven through
// sequences of clicks as a user makes them, save and export after every Calculate exactly the
// bytes that tavelo-respace writes for the same file, count, method, normalization,
// trailing-edge gap and chord, in every format, whatever was calculated before; and the plot
// shows the very points written. Also the refusals in the window's words, and the warning after
// Calculate when method 1's new points lie far from the curve.
#include "core/airfoil_io.h"
#include "fake_dialogs.h"
#include "respacing/finishing.h"
#include "respacing/quality_report.h"
#include "respacing/respace.h"
#include "tests/geometry/naca_sections.h"
#include "ui/form_tavelo7.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {
const QString airfoils = QStringLiteral(TAVELO_AIRFOILS_DIR "/");

std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The choices of one Calculate, as the tool takes them.
struct Choices {
    QString count = QStringLiteral("51");
    bool contour = false;
    bool normalize = false;
    QString gap;   // "G" or "G B" (the gap and the blend); empty: none
    QString chord; // empty: none
};

// What one run of the built tool gives.
struct ToolRun {
    int status = -1;
    QByteArray output; // the file written, empty when none
    QString messages;  // its standard error
};

ToolRun runTool(const QString& input, const Choices& choices, const QString& output) {
    QFile::remove(output); // a refused run leaves an earlier file as it was
    QStringList arguments;
    if (choices.contour) {
        arguments << QStringLiteral("--method") << QStringLiteral("contour");
    }
    if (choices.normalize) {
        arguments << QStringLiteral("--normalize");
    }
    if (!choices.gap.isEmpty()) {
        const QStringList numbers = choices.gap.split(' ');
        arguments << QStringLiteral("--te-gap") << numbers[0];
        if (numbers.size() > 1) {
            arguments << QStringLiteral("--te-blend") << numbers[1];
        }
    }
    if (!choices.chord.isEmpty()) {
        arguments << QStringLiteral("--chord") << choices.chord;
    }
    arguments << QStringLiteral("-n") << choices.count << input << output;
    QProcess tool;
    tool.start(QStringLiteral(TAVELO_RESPACE), arguments);
    ToolRun run;
    if (!tool.waitForFinished(30000)) {
        run.messages = QStringLiteral("tavelo-respace did not finish");
        return run;
    }
    run.status = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.messages = QString::fromUtf8(tool.readAllStandardError());
    run.output = contents(output);
    return run;
}

// One window, the user at its dialogs, and the choices its menus and box show.
struct Session {
    Session() : window(user) {}

    template <typename T> T* control(const char* name) {
        T* found = window.findChild<T*>(QLatin1String(name));
        if (!found) {
            qFatal("no control %s", name);
        }
        return found;
    }
    void trigger(const char* name) { control<QAction>(name)->trigger(); }
    void read(const char* menu, const QString& path) {
        user.openAnswers.push_back(path);
        trigger(menu);
    }
    void calculate() { QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton); }
    QByteArray saved(const char* menu, const QString& path) {
        user.saveAnswers.push_back(path);
        trigger(menu);
        return contents(path);
    }

    // Carries out one step of a sequence: "x" or "contour" (the Method menu's two methods),
    // "normalize" (a click on the normalization), "n=TEXT" (typed into the point-count box),
    // "gap=TEXT" and "chord=TEXT" (answered to the Method menu's Trailing-edge gap and Chord;
    // empty clears them), or "calc" (the Calculate button).
    void step(const QString& what) {
        if (what == "x") {
            trigger("Mn_MethodX");
            choices.contour = false;
        } else if (what == "contour") {
            trigger("Mn_MethodContour");
            choices.contour = true;
        } else if (what == "normalize") {
            trigger("Mn_Normalize");
            choices.normalize = !choices.normalize;
        } else if (what.startsWith("n=")) {
            choices.count = what.mid(2);
            control<QLineEdit>("Text_NI")->setText(choices.count);
        } else if (what.startsWith("gap=")) {
            choices.gap = what.mid(4);
            user.textAnswers.push_back(choices.gap);
            trigger("Mn_TrailingEdgeGap");
        } else if (what.startsWith("chord=")) {
            choices.chord = what.mid(6);
            user.textAnswers.push_back(choices.chord);
            trigger("Mn_Chord");
        } else if (what == "calc") {
            calculate();
        } else {
            qFatal("no step %s", qPrintable(what));
        }
    }

    FakeDialogs user;
    Form_Tavelo7 window;
    Choices choices;
};
} // namespace

class WindowResultsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row: the file, the menu it is read with, and the steps in one window. After every
    // "calc" the Save and the Export are compared with the tool's files for the choices then
    // shown; where the tool refuses, the window refuses too and writes nothing new.
    void everyCalculateGivesTheToolsBytes_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("steps");
        const QString e387 = "uiuc/e387.dat";
        QTest::newRow("contour at start") << e387 << "Mn_Import" << QStringList{"contour", "calc"};
        QTest::newRow("x, then contour")
            << e387 << "Mn_Import" << QStringList{"calc", "contour", "calc"};
        QTest::newRow("normalize on, then off")
            << e387 << "Mn_Import"
            << QStringList{"contour", "normalize", "calc", "normalize", "calc"};
        QTest::newRow("then x") << e387 << "Mn_Import"
                                << QStringList{"contour",   "calc", "x",         "calc",
                                               "contour",   "calc", "normalize", "calc",
                                               "normalize", "calc", "x",         "calc"};
        QTest::newRow("method 1 then 2, Lednicer read by Open")
            << "dat/n0012.dat"
            << "Mn_Open" << QStringList{"n=81", "calc", "contour", "calc", "x", "calc"};
        QTest::newRow("normalize on then off, method 1")
            << "dat/n0012.dat"
            << "Mn_Import" << QStringList{"normalize", "calc", "normalize", "calc"};
        QTest::newRow("refused, then normalized")
            << "dat/naca23012.dat"
            << "Mn_Import"
            << QStringList{"calc", "normalize", "calc", "normalize", "calc", "contour", "calc"};
        QTest::newRow("count changes")
            << "arf/naca4412.arf"
            << "Mn_Open"
            << QStringList{"n=81",    "calc",   "n=40.5", "calc", "n= 60 points", "calc",
                           "contour", "n=40.5", "calc",   "x",    "n=51",         "calc"};
        QTest::newRow("an .arf imported")
            << "arf/clarky.arf"
            << "Mn_Import" << QStringList{"normalize", "contour", "calc", "x", "calc"};
        QTest::newRow("percent of the chord")
            << "percent"
            << "Mn_Open" << QStringList{"calc", "contour", "calc", "x", "calc"};
        // A blunt edge closed and opened wider, a sharp one opened, at a chord and without.
        QTest::newRow("gap and chord")
            << "dat/n0012.dat"
            << "Mn_Open"
            << QStringList{"contour", "gap=0",     "calc",     "chord=150", "calc", "x",
                           "n=81",    "gap=0.004", "calc",     "gap=",      "calc", "chord=",
                           "calc",    "normalize", "gap=0.01", "calc"};
        QTest::newRow("a sharp edge opened")
            << e387 << "Mn_Import"
            << QStringList{"contour", "normalize",     "gap=0.004", "chord=0.3",
                           "calc",    "gap=0.004 0.3", "calc"};
    }
    void everyCalculateGivesTheToolsBytes() {
        QFETCH(QString, file);
        QFETCH(QString, menu);
        QFETCH(QStringList, steps);
        QTemporaryDir dir;
        QString input = airfoils + file;
        if (file == "percent") {
            // NACA 4412 in percent of the chord: its first x is exactly 100.
            Result<Airfoil> read = readAirfoilFile(local(airfoils + "arf/naca4412.arf"));
            QVERIFY(read.ok());
            for (Point& p : read->points) {
                p = {p.x * 100.0, p.y * 100.0};
            }
            input = dir.filePath("percent.arf");
            QVERIFY(writeArf(local(input), *read).ok());
            QVERIFY(contents(input).contains("  1  100.00000  "));
        }
        Session s;
        s.read(qPrintable(menu), input);
        QVERIFY2(s.user.messages.isEmpty(), qPrintable(s.user.messages.value(0)));

        int calculations = 0;
        for (const QString& what : steps) {
            s.step(what);
            if (what != "calc") {
                continue;
            }
            ++calculations;
            const QString at = QString("after Calculate %1 (count '%2', %3%4)")
                                   .arg(calculations)
                                   .arg(s.choices.count, s.choices.contour ? "contour" : "x",
                                        s.choices.normalize ? ", normalized" : "");
            const ToolRun arf = runTool(input, s.choices, dir.filePath("tool.arf"));
            const ToolRun dat = runTool(input, s.choices, dir.filePath("tool.dat"));
            if (arf.status != 0) {
                // Refused by the tool: the window refuses with the same reason in its words.
                QVERIFY2(arf.status == 1 && arf.output.isEmpty(), qPrintable(at));
                QCOMPARE(s.user.messages.size(), 1);
                const Result<Section> refused = respaceSection(
                    *s.window.airfoilRead(), s.window.request(), s.window.finishing());
                QVERIFY2(!refused.ok(), qPrintable(at));
                QVERIFY2(arf.messages.contains(QString::fromStdString(refused.reason())),
                         qPrintable(at + ": " + arf.messages));
                QCOMPARE(s.user.messages[0], windowReason(refused.failure()));
                s.user.messages.clear();
                continue;
            }
            // The window warns of poor panels when the tool does, with the tool's reason, and
            // says nothing else.
            const qsizetype warning = arf.messages.indexOf(": warning: ");
            if (warning >= 0) {
                QCOMPARE(s.user.messages.size(), 1);
                const qsizetype from = warning + 11;
                QString reason =
                    arf.messages.mid(from, arf.messages.indexOf("; the spacing") - from);
                reason[0] = reason[0].toUpper();
                QVERIFY2(s.user.messages[0].startsWith(reason + ".\n\n"),
                         qPrintable(at + ": " + s.user.messages[0] + " / " + reason));
                s.user.messages.clear();
            }
            QVERIFY2(s.user.messages.isEmpty(), qPrintable(at + ": " + s.user.messages.value(0)));
            QVERIFY2(dat.status == 0, qPrintable(at + ": " + dat.messages));
            const QByteArray saved = s.saved("Mn_Save", dir.filePath("window.arf"));
            const QByteArray exported = s.saved("Mn_Export", dir.filePath("window.dat"));
            QVERIFY2(s.user.messages.isEmpty(), qPrintable(at + ": " + s.user.messages.value(0)));
            QVERIFY2(!saved.isEmpty() && saved == arf.output, qPrintable(at + ": Save"));
            QVERIFY2(!exported.isEmpty() && exported == dat.output, qPrintable(at + ": Export"));
            for (const char* extension : {".csv", ".dxf", ".svg"}) {
                const ToolRun tool = runTool(input, s.choices, dir.filePath("tool") + extension);
                const QByteArray window = s.saved("Mn_Export", dir.filePath("window") + extension);
                QVERIFY2(!window.isEmpty() && window == tool.output,
                         qPrintable(at + ": Export " + extension));
            }
            // The plot shows the points written, before the chord scales them.
            const ToolRun csv = runTool(input, s.choices, dir.filePath("tool.csv"));
            const QList<QByteArray> rows = csv.output.trimmed().split('\n').mid(1);
            const CommonState& shown = s.window.state();
            const double chord = s.choices.chord.isEmpty() ? 1.0 : s.choices.chord.toDouble();
            QCOMPARE(static_cast<double>(rows.size()), std::floor(shown.NI));
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const QList<QByteArray> xy = rows[i].split(',');
                const auto row = static_cast<std::size_t>(i + 1);
                QVERIFY2(chord * shown.XI(row) == xy[0].toDouble() &&
                             chord * shown.YI(row) == xy[1].toDouble(),
                         qPrintable(at + ": point " + QString::number(i + 1)));
            }
        }
        QVERIFY(calculations > 0);
    }

    // A refusal names what else takes the file by the window's menu entries, never by the
    // tool's options; the tool names its options for the same reason.
    void refusalsNameTheMenuEntries_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("normalize"); // named as a remedy
        QTest::addColumn<bool>("contour");
        QTest::newRow("trailing edge beyond x = 1") << "dat/naca23012.dat" << true << true;
        QTest::newRow("trailing edge short of x = 1") << "uiuc/mh112.dat" << false << true;
        // The spacing along the contour takes the 399 points that the fit of method 1 does not.
        QTest::newRow("too many points for the fit") << "arf/mi-strut1.arf" << false << true;
    }
    void refusalsNameTheMenuEntries() {
        QFETCH(QString, file);
        QFETCH(bool, normalize);
        QFETCH(bool, contour);
        const QString input = airfoils + file;
        if (!QFile::exists(input)) {
            QSKIP("the airfoil file is missing");
        }
        Session s;
        s.read("Mn_Open", input);
        s.calculate();
        QCOMPARE(s.user.messages.size(), 1);
        const QString message = s.user.messages[0];
        const Result<Respacing> refused = respace(*s.window.airfoilRead(), Request{});
        QVERIFY(!refused.ok());
        QVERIFY(message.startsWith(QString::fromStdString(refused.reason())));
        QCOMPARE(message.contains("(Method > Normalize)"), normalize);
        QCOMPARE(message.contains("(Method > Cosine spacing along the contour)"), contour);
        QVERIFY2(!message.contains("--"), qPrintable(message));
        if (!normalize && !contour) {
            QCOMPARE(message, QString::fromStdString(refused.reason()));
        }
        QTemporaryDir dir;
        const ToolRun tool = runTool(input, Choices{}, dir.filePath("out.arf"));
        QCOMPARE(tool.status, 1);
        QVERIFY(tool.messages.contains(QString::fromStdString(refused.reason())));
        QCOMPARE(tool.messages.contains("(--method contour)"), contour);
        QVERIFY(!tool.messages.contains("Method >"));
    }

    // Every remedy in the menu entries' words, after the reason without its full stop.
    void everyRemedyIsWordedInTheMenuEntries() {
        const QString contour = QStringLiteral("spaced along the contour (Method > Cosine spacing "
                                               "along the contour)");
        const QString x = QStringLiteral("spaced along x (Method > Cosine spacing along x)");
        const QString normalized = QStringLiteral("Normalized (Method > Normalize)");
        const QString done = QStringLiteral(", it can be respaced.");
        const std::vector<std::pair<Remedy, QString>> cases = {
            {Remedy::None, QStringLiteral("Too far.")},
            {Remedy::AlongContour, "Too far. S" + contour.mid(1) + done},
            {Remedy::AlongX, "Too far. S" + x.mid(1) + done},
            {Remedy::Normalize, "Too far. " + normalized + done},
            {Remedy::NormalizeOrAlongContour, "Too far. " + normalized + " or " + contour + done},
            {Remedy::NormalizeOrAlongX, "Too far. " + normalized + " or " + x + done},
            {Remedy::NormalizedAlongContour, "Too far. " + normalized + " and " + contour + done},
            {Remedy::NormalizedAlongX, "Too far. " + normalized + " and " + x + done},
        };
        for (const auto& [remedy, words] : cases) {
            QCOMPARE(windowReason(Failure{"Too far.", remedy}), words);
        }
    }

    // Each kind of refusal, in a file read into the window: the message names the remedy the
    // engine finds, each choice it names calculates the file in the window, and the single
    // changes it does not name are refused too (with no remedy, both together as well).
    void everyRemedyNamesWhatCalculatesTheFile_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("steps"); // the choices made before the refused Calculate
        QTest::addColumn<int>("remedy");
        const QStringList x;
        const QStringList contour{"contour"};
        QTest::newRow("301 points, too many for the fit")
            << "301 points" << x << int(Remedy::AlongContour);
        QTest::newRow("301 points, normalized")
            << "301 points" << QStringList{"normalize"} << int(Remedy::AlongContour);
        QTest::newRow("a chord longer than 1")
            << "long chord" << x << int(Remedy::NormalizeOrAlongContour);
        QTest::newRow("a trailing edge cut short") << "cut short" << x << int(Remedy::AlongContour);
        QTest::newRow("a blunt nose") << "blunt" << x << int(Remedy::Normalize);
        QTest::newRow("a blunt nose along the contour")
            << "blunt" << contour << int(Remedy::NormalizedAlongX);
        QTest::newRow("a blunt nose along the contour, normalized")
            << "blunt" << QStringList{"contour", "normalize"} << int(Remedy::AlongX);
        QTest::newRow("a sharp nose the curve swings round")
            << "sharp nose" << contour << int(Remedy::AlongX);
        QTest::newRow("a slanted trailing edge, normalized")
            << "slanted" << QStringList{"normalize"} << int(Remedy::None);
        QTest::newRow("points one above the other") << "one above" << x << int(Remedy::None);
    }
    void everyRemedyNamesWhatCalculatesTheFile() {
        QFETCH(QString, section);
        QFETCH(QStringList, steps);
        QFETCH(int, remedy);
        std::vector<Point> points;
        if (section == "301 points" || section == "long chord") {
            points = naca::contour(naca::fromDigits("4412"), section == "301 points" ? 151 : 41);
            for (Point& p : points) {
                p.x *= section == "long chord" ? 1.1 : 1.0;
            }
        } else if (section == "cut short") {
            points = {{1, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {0.9, -0.01}};
        } else if (section == "blunt") {
            points = {{1, 0}, {0.5, 0.05}, {0, 0.01}, {0, -0.01}, {0.5, -0.05}, {1, 0}};
        } else if (section == "sharp nose") {
            points = {{1, 0},        {0.5, 0.05},  {0.01, 0.02}, {0, 0},
                      {1e-5, -0.02}, {0.5, -0.05}, {1, 0}};
        } else if (section == "slanted") {
            points = {{1, 0.02}, {0.5, 0.06}, {0, 0}, {0.5, -0.04}, {0.95, -0.02}};
        } else {
            points = {{1, 0}, {0.5, 0.05}, {0.5, 0.04}, {0, 0}, {0.5, -0.05}, {1, 0}};
        }
        QTemporaryDir dir;
        const QString file = dir.filePath("section.dat");
        QVERIFY(writeSelig(local(file), Airfoil{"Section", points, {}}).ok());

        // Whether a window calculates the file with these choices: Save writes the new points,
        // and the only message is the warning of poor panels, if any.
        int saves = 0;
        const auto calculates = [&](const QStringList& choices) {
            Session s;
            s.read("Mn_Open", file);
            for (const QString& step : choices) {
                s.step(step);
            }
            s.calculate();
            const QByteArray saved =
                s.saved("Mn_Save", dir.filePath(QString("saved%1.arf").arg(++saves)));
            for (const QString& message : s.user.messages) {
                // The warning of poor panels ends on the method that follows the curve.
                if (!message.contains("\n\nThe spacing along the contour (") ||
                    !message.endsWith(") follows the curve.")) {
                    return false;
                }
            }
            return !saved.isEmpty();
        };
        Session s;
        s.read("Mn_Open", file);
        for (const QString& step : steps) {
            s.step(step);
        }
        s.calculate();
        const Result<Respacing> refused = respace(*s.window.airfoilRead(), s.window.request());
        QVERIFY(!refused.ok());
        QCOMPARE(int(refused.remedy()), remedy);
        QCOMPARE(s.user.messages, QStringList{windowReason(refused.failure())});

        const bool normalized = steps.contains("normalize");
        const QString otherMethod = steps.contains("contour") ? "x" : "contour";
        QList<QStringList> named;
        QList<QStringList> unnamed{steps + QStringList{otherMethod}};
        if (!normalized) {
            unnamed.push_back(steps + QStringList{"normalize"});
        }
        const QStringList both = steps + QStringList{otherMethod, "normalize"};
        switch (static_cast<Remedy>(remedy)) {
        case Remedy::None:
            if (!normalized) {
                unnamed.push_back(both);
            }
            break;
        case Remedy::AlongContour:
        case Remedy::AlongX:
            named.push_back(unnamed.takeFirst());
            break;
        case Remedy::Normalize:
            named.push_back(unnamed.takeLast());
            break;
        case Remedy::NormalizeOrAlongContour:
        case Remedy::NormalizeOrAlongX:
            named = unnamed;
            unnamed.clear();
            break;
        case Remedy::NormalizedAlongContour:
        case Remedy::NormalizedAlongX:
            named.push_back(both);
            break;
        }
        for (const QStringList& choices : named) {
            QVERIFY2(calculates(choices), qPrintable(choices.join(" ")));
        }
        for (const QStringList& choices : unnamed) {
            QVERIFY2(!calculates(choices), qPrintable(choices.join(" ")));
        }
    }

    // Method 1's new points far from the curve are told in a message box after Calculate, once
    // the new points are drawn: where, how far, and the Method menu's entry that follows the
    // curve; the caption keeps the file's name, and the bytes stay the tool's. Points close to
    // the curve, or the method that follows it, give no message.
    void aPoorDefaultIsToldInAMessage_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("contour");
        QTest::addColumn<bool>("warned");
        // The curve's nose lies ahead of and above the data point at (0, 0): method 1 takes
        // that point for the leading edge, and its new points there leave the curve.
        QTest::newRow("NACA 4418, method 1") << "uiuc/naca4418.dat" << false << true;
        QTest::newRow("NACA 4418, along the contour") << "uiuc/naca4418.dat" << true << false;
        // A nose that is a data point.
        QTest::newRow("NACA 0012, method 1") << "dat/n0012.dat" << false << false;
    }
    void aPoorDefaultIsToldInAMessage() {
        QFETCH(QString, file);
        QFETCH(bool, contour);
        QFETCH(bool, warned);
        const QString input = airfoils + file;
        if (!QFile::exists(input)) {
            QSKIP("the airfoil file is missing");
        }
        const QString name = QFileInfo(input).fileName();
        Session s;
        s.read("Mn_Import", input);
        if (contour) {
            s.step("contour");
        }
        QImage drawnAtMessage;
        s.user.onMessage = [&](const QString&) { drawnAtMessage = s.window.picture().copy(); };
        const QImage before = s.window.picture().copy();
        s.calculate();
        const QString shown = programCaption + " - " + name;
        QCOMPARE(s.window.windowTitle(), shown);

        const Request request = s.window.request();
        const Result<Respacing> respacing = respace(*s.window.airfoilRead(), request);
        QVERIFY(respacing.ok());
        const QualityReport report = qualityReport(*s.window.airfoilRead(), request, *respacing);
        QVERIFY(report.measured);
        QCOMPARE(isPoorFit(report), warned);
        if (!contour) {
            QCOMPARE(report.maxDistance > kPoorFitDistance, warned);
        }
        if (!warned) {
            QVERIFY(s.user.messages.isEmpty());
            return;
        }
        const QString warning = poorFitWarning(report.panels);
        QCOMPARE(s.user.messages, QStringList{warning});
        QVERIFY(warning.startsWith(
            QString("New point %1 (x = %2, ").arg(report.maxIndex).arg(report.maxAt.x, 0, 'g', 6)));
        QVERIFY(warning.contains(
            QString(" lies %1 from the curve").arg(report.maxDistance, 0, 'g', 6)));
        QVERIFY(warning.endsWith("(Method > Cosine spacing along the contour) follows the curve."));
        QVERIFY(report.maxAt.x < 0.01); // at the nose
        // The box came once the new points were drawn.
        QVERIFY(drawnAtMessage != before);
        QCOMPARE(drawnAtMessage, s.window.picture());

        // The bytes are the tool's all the same.
        QTemporaryDir dir;
        const ToolRun tool = runTool(input, s.choices, dir.filePath("tool.arf"));
        QCOMPARE(tool.status, 0);
        QCOMPARE(s.saved("Mn_Save", dir.filePath("window.arf")), tool.output);

        // Each Calculate tells its own: the method that follows the curve says nothing, method 1
        // again says it again, and another file read says nothing.
        s.step("contour");
        s.calculate();
        QCOMPARE(s.user.messages.size(), 1);
        s.step("x");
        s.calculate();
        QCOMPARE(s.user.messages, (QStringList{warning, warning}));
        s.read("Mn_Import", airfoils + "dat/n0012.dat");
        QCOMPARE(s.window.windowTitle(), programCaption + " - n0012.dat");
        QCOMPARE(s.user.messages.size(), 2);
    }
};

QTEST_MAIN(WindowResultsTest)
#include "window_results_test.moc"
