// The main window: its controls and menus, and every handler driven as a user would, with the
// dialogs answered and the messages read through FakeDialogs.
#include "core/airfoil_io.h"
#include "fake_dialogs.h"
#include "respacing/along_x/module_common.h"
#include "respacing/quality_report.h"
#include "respacing/respace.h"
#include "ui/form_about.h"
#include "ui/form_tavelo7.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

namespace {
// TAVELO_AIRFOILS_DIR has to be a string literal set by the build, since it is joined to "/arf/"
// as adjacent literals. The closing slash lets a test append a bare file name, as in airfoils +
// "naca4412.arf".
const QString airfoils = QStringLiteral(TAVELO_AIRFOILS_DIR "/arf/");
const QString datFiles = QStringLiteral(TAVELO_AIRFOILS_DIR "/dat/");
// The plot's empty colour. The pixel checks compare exactly, so a change of the plot's background
// has to be repeated here.
const QColor background(255, 255, 192);

// One run of the program: the window, the user at its dialogs, and a count of drawings.
struct Session {
    // The spy is attached to a window already built, so shown counts drawings from the first
    // action of the test on and starts at 0. Many tests call shown.clear() before the step they
    // measure, to leave out the drawing of an earlier Open.
    Session() : window(user), shown(&window, &Form_Tavelo7::airfoilShown) {}

    // Finds a child by object name and type together, at any depth. A missing name or a wrong type
    // aborts the run through qFatal, which is why callers use the result without a null check. T
    // may be a base class: control<QWidget>("Command1") finds the push button.
    template <typename T> T* control(const char* name) {
        T* found = window.findChild<T*>(QLatin1String(name));
        if (!found) {
            qFatal("no control %s", name);
        }
        return found;
    }
    ScrollBar* bar(const char* name) { return control<ScrollBar>(name); }
    QString text(const char* name) { return control<QLineEdit>(name)->text(); }
    QAction* action(const char* name) { return control<QAction>(name); }
    [[nodiscard]] const CommonState& state() const { return window.state(); }

    // The answer is queued before the trigger because the handler asks its dialog while trigger()
    // is still running. With an empty queue FakeDialogs would dismiss the dialog and nothing would
    // be read.
    void open(const QString& path) {
        user.openAnswers.push_back(path);
        action("Mn_Open")->trigger();
    }
    void import(const QString& path) {
        user.openAnswers.push_back(path);
        action("Mn_Import")->trigger();
    }
    // Clicks the button instead of calling a handler, so the connection from the button to the
    // calculation is tested as well.
    void calculate() { QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton); }
    // Moves the bar by its own step sizes, as an arrow or a click in the trough does, and stays
    // within its range. A page step on HScroll_Olcek goes from its start at 1 to 6, which is a
    // scale of 1 + 0.2 * 6 = 2.2.
    void step(const char* name, QAbstractSlider::SliderAction how) {
        bar(name)->triggerAction(how);
    }

    // The order of these three members matters. The window is built with the dialogs and the spy
    // with the window, and destruction runs the other way round, so the spy goes first and the
    // dialogs outlive the window that was given them.
    FakeDialogs user;
    Form_Tavelo7 window;
    QSignalSpy shown;
};

// Drags data onto the window and drops it there, as a file manager does; true when the window
// took the drop.
bool drop(Form_Tavelo7& window, const QMimeData& data) {
    // A point in window coordinates over the plot. The events below are sent straight to the
    // window, so the child widget under the point is not consulted; dropOpensTheFile checks apart
    // from this that the text boxes take no drops.
    const QPoint at(400, 120);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // A real drag that is refused on entering is not followed by a drop on that widget, so the
    // helper stops here and sends no drop event.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &dropped);
    return dropped.isAccepted();
}

// The airfoil reader and writers take a std::string path, so the name goes through the file
// system's encoding. Tests use this to run the same file through the engine without the window.
std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Returns the raw bytes, with CR LF pairs intact because the file is not opened in text mode. A
// file that cannot be opened gives an empty array, so a missing output shows up as a failed
// comparison with the expected bytes.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stops at the first pixel of another colour. An image without pixels also gives true, so
// windowAndTexts checks the picture's size as well.
bool onlyBackground(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                return false;
            }
        }
    }
    return true;
}

// Counts exact matches only; a pixel blended with its neighbours is not counted. Callers therefore
// compare with a loose lower bound such as 100 and not with an exact number.
int pixelsOf(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}
} // namespace

// Qt Test runs each private slot as a test, and a slot named X_data supplies the rows for X. Each
// test builds its own Session, so windows and answers are not shared; what does outlive a test is
// the default locale and the About window, which init and cleanup put back.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The scale text is written with the default locale's
    // decimal sign, so without this reset the texts expected as "2.2" would depend on the machine,
    // or on a German row of magnification run before.
    void init() { QLocale::setDefault(QLocale::c()); }
    // Also runs after a test that failed and returned early. The About window is reached through
    // Form_About::current() and not through the Session, so it would still be open in the next
    // test.
    void cleanup() {
        if (Form_About::current()) {
            Form_About::current()->close();
        }
        // Closing the window leaves its deletion as a posted event. No event loop runs between
        // tests, so the deferred deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Geometry is relative to the named parent, not to the window. Text_Scale at (48, 16) inside
    // Frame1, which is at (304, 256), therefore lies at (352, 272) of the client area.
    void controlsAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("kind");
        QTest::newRow("Label1") << "Label1"
                                << "client" << QRect(104, 0, 113, 17) << "QLabel";
        QTest::newRow("Text_NI") << "Text_NI"
                                 << "client" << QRect(224, 0, 33, 19) << "QLineEdit";
        QTest::newRow("Command1") << "Command1"
                                  << "client" << QRect(272, 0, 241, 17) << "QPushButton";
        QTest::newRow("Picture_Airfoil") << "Picture_Airfoil"
                                         << "client" << QRect(16, 24, 800, 200) << "PictureBox";
        QTest::newRow("VScroll_Y0") << "VScroll_Y0"
                                    << "client" << QRect(816, 24, 17, 201) << "ScrollBar";
        QTest::newRow("HScroll_X0") << "HScroll_X0"
                                    << "client" << QRect(16, 224, 817, 17) << "ScrollBar";
        QTest::newRow("Frame1") << "Frame1"
                                << "client" << QRect(304, 256, 233, 49) << "QFrame";
        QTest::newRow("Label2") << "Label2"
                                << "Frame1" << QRect(16, 16, 33, 17) << "QLabel";
        QTest::newRow("Text_Scale") << "Text_Scale"
                                    << "Frame1" << QRect(48, 16, 33, 19) << "QLineEdit";
        QTest::newRow("HScroll_Olcek") << "HScroll_Olcek"
                                       << "Frame1" << QRect(80, 16, 137, 17) << "ScrollBar";
    }
    void controlsAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, kind);
        Session s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        auto* widget = s.window.findChild<QWidget*>(name);
        QVERIFY(widget);
        // metaObject() gives the class the object really has, so a plain QScrollBar in place of
        // the program's ScrollBar fails here although findChild<QWidget*> accepts both.
        QCOMPARE(QString(widget->metaObject()->className()), kind);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->geometry(), geometry);
        // The layout is fixed: a smaller and a larger window move nothing.
        s.window.resize(500, 200);
        // Lets work posted by the resize run first. A layout that moved the control would do so
        // here, before the geometry is compared again.
        QCoreApplication::processEvents();
        QCOMPARE(widget->geometry(), geometry);
        s.window.resize(1200, 700);
        QCoreApplication::processEvents();
        QCOMPARE(widget->geometry(), geometry);
    }

    void windowAndTexts() {
        Session s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QCOMPARE(s.window.centralWidget()->size(), QSize(840, 324));
        // The client area starts directly below the menu bar, so a toolbar or other strip between
        // them would fail this check.
        QCOMPARE(s.window.centralWidget()->y(), s.window.menuBar()->height());
        QVERIFY(s.window.windowTitle().startsWith("Tavelo - "));
        // The phrase after "Tavelo - " is not fixed here; the test asks only that there is one.
        QVERIFY(s.window.windowTitle().size() > QString("Tavelo - ").size());
        const QImage client = s.window.centralWidget()->grab().toImage();
        // Two points outside the controls listed in controlsAtTheirPlaces_data. (5, 300) is left
        // of Frame1 and below the plot's bars; (830, 5) is right of Command1, which ends at x =
        // 513, and above VScroll_Y0, which starts at y = 24.
        QCOMPARE(client.pixelColor(5, 300), QColor(192, 192, 192));
        QCOMPARE(client.pixelColor(830, 5), QColor(192, 192, 192));

        QCOMPARE(s.control<QLabel>("Label1")->text(), QString("Number of new points ="));
        QCOMPARE(s.control<QPushButton>("Command1")->text(),
                 QString("Calculate and Show new airfoil points"));
        QCOMPARE(s.control<QLabel>("Label2")->text(), QString("Ölçek"));
        QCOMPARE(s.text("Text_NI"), QString("51"));
        QCOMPARE(s.text("Text_Scale"), QString("1"));
        // The fixed boxes hold their texts whole in the window's font.
        for (const char* name : {"Label1", "Label2"}) {
            auto* label = s.control<QLabel>(name);
            // The boxes have fixed sizes, so a text wider than its box would be cut off. The width
            // depends on the font in use, and for that reason it is measured and not assumed.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
        }
        auto* button = s.control<QPushButton>("Command1");
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) <= button->width());
        // Start: Pi computed, nothing drawn.
        QCOMPARE(s.state().Pi.get(), 3.141592653589793);
        QVERIFY(onlyBackground(s.window.picture()));
        QCOMPARE(s.window.picture().size(), QSize(800, 200));
    }

    // The ranges here are in bar positions. With the factors that offsets and magnification
    // expect, -50 to 50 is an X0 of -5 to 5, -20 to 20 is a Y0 of 2 down to -2, and -5 to 50 is a
    // scale of 0.2 to 11.
    void scrollBarSettings_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("large");
        QTest::addColumn<int>("start");
        QTest::newRow("VScroll_Y0") << "VScroll_Y0" << int(Qt::Vertical) << -20 << 20 << 5 << 0;
        QTest::newRow("HScroll_X0") << "HScroll_X0" << int(Qt::Horizontal) << -50 << 50 << 5 << 0;
        QTest::newRow("HScroll_Olcek")
            << "HScroll_Olcek" << int(Qt::Horizontal) << -5 << 50 << 5 << 1;
    }
    void scrollBarSettings() {
        QFETCH(QString, name);
        QFETCH(int, orientation);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, large);
        QFETCH(int, start);
        Session s;
        auto* bar = s.window.findChild<ScrollBar*>(name);
        QVERIFY(bar);
        QCOMPARE(int(bar->orientation()), orientation);
        QCOMPARE(bar->minimum(), minimum);
        QCOMPARE(bar->maximum(), maximum);
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->pageStep(), large);
        // HScroll_Olcek starts at 1 while the scale text beside it reads "1", although position 1
        // stands for 1.2 once its handler runs. Later drawing counts depend on this: the first
        // Calculate moves the bar from 1 to 0 and so causes one more drawing.
        QCOMPARE(bar->position(), start);
        QVERIFY(!bar->invertedAppearance()); // maximum at the right, or at the bottom
    }

    // File and Method open menus, while About is an action directly on the bar. The order of the
    // entries is checked too, since they are compared by index.
    void menus() {
        Session s;
        const QList<QAction*> top = s.window.menuBar()->actions();
        QCOMPARE(top.size(), 3);
        QCOMPARE(top[0]->text(), QString("File"));
        QVERIFY(top[0]->menu());
        QCOMPARE(top[0]->menu()->objectName(), QString("Mn_File"));
        QCOMPARE(top[1]->text(), QString("Method"));
        QCOMPARE(top[1]->menu()->objectName(), QString("Mn_Method"));
        QCOMPARE(top[2]->text(), QString("About"));
        QCOMPARE(top[2]->objectName(), QString("Mn_About"));
        QVERIFY(!top[2]->menu()); // acts by itself
        const QList<QAction*> file = top[0]->menu()->actions();
        const QStringList names = {"Mn_Open", "Mn_Save", "Mn_Import", "Mn_Export"};
        const QStringList texts = {"Open", "Save", "Import .dat\u2026", "Export\u2026"};
        QCOMPARE(file.size(), names.size());
        for (qsizetype i = 0; i < file.size(); ++i) {
            QCOMPARE(file[i]->objectName(), names[i]);
            QCOMPARE(file[i]->text(), texts[i]);
        }
        QList<QAction*> all = file;
        // The three entries of the bar are added as well as the entries of both menus, so the loop
        // below checks each action the menu bar offers.
        all << top[0] << top[1] << top[2] << top[1]->menu()->actions();
        for (QAction* a : all) {
            QVERIFY(a->shortcut().isEmpty());
            // In an action's text Qt takes '&' as the mark of a mnemonic key, so this checks that
            // no entry has one.
            QVERIFY(!a->text().contains('&'));
        }
    }

    // Follows the menu through request(), the value a Calculate is built from, so a check mark and
    // the method that runs cannot drift apart unnoticed.
    void methodMenuStartsOnMethodOne() {
        Session s;
        QAction* alongX = s.action("Mn_MethodX");
        QAction* alongContour = s.action("Mn_MethodContour");
        QAction* normalize = s.action("Mn_Normalize");
        QCOMPARE(alongX->text(), QString("Cosine spacing along x"));
        QCOMPARE(alongContour->text(), QString("Cosine spacing along the contour"));
        QVERIFY(alongX->isCheckable() && alongContour->isCheckable() && normalize->isCheckable());
        QVERIFY(alongX->isChecked());
        QVERIFY(!alongContour->isChecked());
        QVERIFY(!normalize->isChecked());
        QCOMPARE(s.window.request().method, Method::AlongX);
        QVERIFY(!s.window.request().normalize);
        QCOMPARE(s.window.request().count, 51.0);
        alongContour->trigger(); // the two methods exclude each other
        QVERIFY(!alongX->isChecked());
        QCOMPARE(s.window.request().method, Method::AlongContour);
        // Normalization is independent of the choice of method: it stays outside the exclusive
        // pair and is switched on here while the contour method is chosen.
        normalize->trigger();
        QVERIFY(s.window.request().normalize);
        alongX->trigger();
        QVERIFY(!alongContour->isChecked());
        QCOMPARE(s.window.request().method, Method::AlongX);
        // The leading blank and the word after the number are passed over, and the fraction is
        // kept: the request holds 40.5, not 40 or 41.
        s.control<QLineEdit>("Text_NI")->setText(" 40.5 points");
        QCOMPARE(s.window.request().count, 40.5); // read as the tool reads -n
    }

    // The gap and the chord ask for their number, offer the one set, and are checked while one
    // is; a refusal, a word or Cancel changes nothing, an empty answer clears it.
    void gapAndChordAskForTheirNumbers() {
        Session s;
        QAction* gap = s.action("Mn_TrailingEdgeGap");
        QAction* chord = s.action("Mn_Chord");
        QCOMPARE(gap->text(), QString("Trailing-edge gap\u2026"));
        QCOMPARE(chord->text(), QString("Chord\u2026"));
        QVERIFY(gap->isCheckable() && !gap->isChecked() && !chord->isChecked());
        // The stored gap is an optional structure that also carries the blending distance. This
        // reduces it to an optional number, so that "not set" and a gap of 0 remain different
        // results in the comparison below.
        const auto gapSet = [&] {
            const auto& g = s.window.finishing().trailingEdgeGap;
            return g ? std::optional<double>(g->gap) : std::nullopt;
        };
        // The steps build on each other: gap and chord give the whole state expected after the
        // step, not the change it makes. A refused answer such as "-0.1" therefore repeats 0.004
        // and 150. Moving or inserting a row also shifts the indexes used on questions after the
        // loop.
        const struct {
            QAction* entry;
            QString answer; // null: Cancel
            std::optional<double> gap, chord;
            QString message; // empty: none
        } steps[] = {
            {gap, QString(), std::nullopt, std::nullopt, {}},
            {gap, " 0.004 ", 0.004, std::nullopt, {}},
            {chord, "150", 0.004, 150.0, {}},
            {gap, "-0.1", 0.004, 150.0,
             "The trailing-edge gap -0.1 is not a gap: give a number of chords from 0 up"},
            {chord, "wide", 0.004, 150.0, "\"wide\" is not a number"},
            {chord, "0", 0.004, 150.0, "The chord 0 is not a length: give a number above 0"},
            {gap, QString(), 0.004, 150.0, {}},
            {chord, "150 2", 0.004, 150.0, "\"150 2\" holds more than one number"},
            {gap, "0 0.5", 0.0, 150.0, {}}, // and a blending distance
            {gap, "0 2", 0.0, 150.0,
             "The trailing-edge blending distance 2 is outside 0 to 1 chord"},
            {gap, "0 0.5 1", 0.0, 150.0, "\"0 0.5 1\" holds more than two numbers"},
            {gap, "0", 0.0, 150.0, {}},
            {chord, "", 0.0, std::nullopt, {}},
        };
        for (const auto& step : steps) {
            // A null QString and an empty one mean different things here. FakeDialogs turns the
            // null one into a dismissed box, which changes nothing, while "" is a real answer and
            // clears the number, as the last step does with the chord.
            s.user.textAnswers.push_back(step.answer);
            step.entry->trigger();
            QCOMPARE(gapSet(), step.gap);
            QCOMPARE(s.window.finishing().chord, step.chord);
            // trigger() flips a checkable action before its handler runs. The handler has to set
            // the mark again from the stored value, or Cancel on an unset gap would leave the
            // entry checked and a refused answer would uncheck it.
            QCOMPARE(gap->isChecked(), step.gap.has_value());
            QCOMPARE(chord->isChecked(), step.chord.has_value());
            // value(0) gives an empty text when no message came, which matches the rows that
            // expect none. The list is cleared after each step so that the next row reads its own
            // message.
            QCOMPARE(s.user.messages.value(0), step.message);
            s.user.messages.clear();
        }
        // Each box is titled by its entry and offers the number set.
        QCOMPARE(s.user.questions[0].title, QString("Trailing-edge gap"));
        // Each trigger asks one question, so questions[k] belongs to step k counted from 0. Step 3
        // is offered "0.004", which step 1 set, and step 4 is offered "150" from step 2.
        QCOMPARE(s.user.questions[0].text, QString());
        QCOMPARE(s.user.questions[2].title, QString("Chord"));
        QCOMPARE(s.user.questions[3].text, QString("0.004"));
        QCOMPARE(s.user.questions[4].text, QString("150"));
        QCOMPARE(s.user.questions[9].text, QString("0 0.5")); // the blend set is offered
        QCOMPARE(s.user.questions[10].text, QString("0 0.5"));
        QCOMPARE(s.user.questions[11].text, QString("0 0.5"));
        // Step 11 answered "0" without a second number, so the blending distance of 0.5 set by
        // step 8 is not carried over: it returns to the default.
        QCOMPARE(s.window.finishing().trailingEdgeGap->blend, kDefaultTrailingEdgeBlend);
    }

    // Calculate runs what the Method menu shows, with the same points as the engine alone.
    void calculateUsesTheMethodMenu_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("contour");
        QTest::addColumn<bool>("normalize");
        QTest::newRow("method 1") << "n0012.dat" << false << false;
        QTest::newRow("method 2") << "e387.dat" << true << false;
        QTest::newRow("method 2 normalized") << "e387.dat" << true << true;
        // Refused by method 1 without normalization: its trailing edge lies beyond x = 1.
        QTest::newRow("method 1 normalized") << "naca23012.dat" << false << true;
    }
    void calculateUsesTheMethodMenu() {
        QFETCH(QString, file);
        QFETCH(bool, contour);
        QFETCH(bool, normalize);
        const QString input = datFiles + file;
        // Without the airfoil collection there is nothing to compare with, so the row is skipped
        // and not failed.
        if (!QFile::exists(input)) {
            QSKIP("the airfoil file is missing");
        }
        Session s;
        s.import(input);
        if (contour) {
            s.action("Mn_MethodContour")->trigger();
        }
        if (normalize) {
            s.action("Mn_Normalize")->trigger();
        }
        s.control<QLineEdit>("Text_NI")->setText("81");
        // Leaves out the drawing made by the import, so the check after the click really sees a
        // drawing made by Calculate.
        s.shown.clear();
        s.calculate();
        QVERIFY(s.shown.count() > 0);
        const CommonState& m = s.state();
        QCOMPARE(m.NI.get(), 81.0);

        // The same as the respacing alone gives: the new points, their title, and the input
        // points the method worked on, which the plot shows; and the warning of poor panels
        // where the report has them.
        const Result<Airfoil> read = readAirfoilFile(local(input));
        QVERIFY(read.ok());
        const Request request{81.0, contour ? Method::AlongContour : Method::AlongX, normalize};
        const Result<Respacing> expected = respace(*read, request);
        QVERIFY(expected.ok());
        const QualityReport report = qualityReport(*read, request, *expected);
        // Whether a warning is due comes from the report and not from the data row, so a row whose
        // panels are poor expects exactly that one message and the others expect none.
        QCOMPARE(s.user.messages,
                 isPoorFit(report) ? QStringList{poorFitWarning(report.panels)} : QStringList{});
        QCOMPARE(expected->respaced.points.size(), std::size_t(81));
        for (int k = 1; k <= 81; ++k) {
            // The window's tables count from 1 and the engine's vector from 0: XI(1) is points[0]
            // and XI(81) is points[80]. The same shift applies to X and Y below.
            QCOMPARE(m.XI(k), expected->respaced.points[k - 1].x);
            QCOMPARE(m.YI(k), expected->respaced.points[k - 1].y);
        }
        QCOMPARE(m.NewTitle.get(), expected->respaced.title);
        QCOMPARE(m.N.get(), double(expected->worked.points.size()));
        for (int i = 1; i <= m.N; ++i) {
            QCOMPARE(m.X(i), expected->worked.points[i - 1].x);
            QCOMPARE(m.Y(i), expected->worked.points[i - 1].y);
        }
        if (normalize) { // the plot shows the normalized input: leading edge at (0, 0), chord 1
            bool leadingEdge = false;
            for (int i = 1; i <= m.N; ++i) {
                // Both coordinates have to be exactly 0 at one and the same point. A point that
                // merely crosses one of the axes does not count as the leading edge.
                leadingEdge = leadingEdge || (m.X(i) == 0.0 && m.Y(i) == 0.0);
            }
            QVERIFY(leadingEdge);
            // The points start at the trailing edge on one surface and end there on the other, so
            // the mean of the first and last x is the middle of the trailing edge. Ends at 1.001
            // and 0.999, for example, give 1 and pass.
            QVERIFY(std::fabs(0.5 * (m.X(1) + m.X(int(m.N))) - 1.0) < 2e-3);
        } else if (!contour) { // method 1 moves the leading edge to x = 0
            double smallest = m.X(1);
            for (int i = 1; i <= m.N; ++i) {
                smallest = std::min(smallest, m.X(i));
            }
            // QCOMPARE's tolerance for doubles is relative, so against 0.0 it leaves no room: the
            // smallest x has to be exactly 0.
            QCOMPARE(smallest, 0.0);
        }
    }

    void focusOrder() {
        Session s;
        const QStringList expected = {"Picture_Airfoil", "Command1",      "Text_NI",   "HScroll_X0",
                                      "VScroll_Y0",      "HScroll_Olcek", "Text_Scale"};
        QStringList seen;
        // nextInFocusChain also visits widgets that are not in the expected list, such as labels,
        // so the loop picks out the known names and keeps the order in which they first appear.
        QWidget* w = s.control<QWidget>("Picture_Airfoil");
        // The focus chain is a ring. A name that is missing from it would keep the loop going for
        // ever, so the guard ends it after 100 steps and the comparison below reports the
        // difference.
        for (int guard = 0; guard < 100 && seen.size() < expected.size(); ++guard) {
            if (expected.contains(w->objectName()) && !seen.contains(w->objectName())) {
                QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(w->objectName()));
                seen << w->objectName();
            }
            w = w->nextInFocusChain();
        }
        QCOMPARE(seen, expected);

        s.window.show();
        // Keyboard focus belongs to the active window, so focusWidget() can be relied on only once
        // the window is active. Waiting for it to be exposed would not be enough.
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QCOMPARE(QApplication::focusWidget(), s.control<QWidget>("Picture_Airfoil"));
        QTest::keyClick(&s.window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.control<QWidget>("Command1"));
    }

    // The refusal has to come before the calculation touches anything. The scale bar still stands
    // at 1, where a Calculate that runs would have moved it to 0, and the fields it fills are
    // still unset.
    void calculateBeforeOpen() {
        Session s;
        s.calculate();
        QCOMPARE(s.user.messages, QStringList{"Open a file containing airfoil coordinates"});
        QCOMPARE(s.shown.count(), 0);
        QCOMPARE(s.bar("HScroll_Olcek")->position(), 1);
        QVERIFY(!s.state().NI.isSet());
        QVERIFY(!s.state().NewTitle.isSet());
        QVERIFY(!s.state().Olcek.isSet());
        QVERIFY(onlyBackground(s.window.picture()));
    }

    void moveBeforeOpenDrawsTheEmptyPlot() {
        Session s;
        s.step("VScroll_Y0", QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(s.shown.count(), 1);
        const QImage& image = s.window.picture();
        // The picture is 800 by 200, so (100, 100) lies at mid-height and (400, 20) at mid-width,
        // where the two greys are expected. (100, 20) lies on neither and keeps the background
        // colour.
        QCOMPARE(image.pixelColor(100, 100), QColor(150, 150, 150));
        QCOMPARE(image.pixelColor(400, 20), QColor(200, 200, 200));
        QCOMPARE(pixelsOf(image, QColor(255, 0, 0)) > 0, true);
        QCOMPARE(image.pixelColor(100, 20), background);
    }

    // Opening draws once and sets the scale to 1 by itself, without the scale bar moving.
    void openShowsTheAirfoil() {
        Session s;
        QCOMPARE(s.window.windowTitle(), programCaption);
        s.open(airfoils + "naca4412.arf");
        QVERIFY(s.user.messages.isEmpty());
        // One drawing for one Open; reading the points and setting the scale cause none of their
        // own.
        QCOMPARE(s.shown.count(), 1);
        QCOMPARE(s.state().N.get(), 35.0);
        QCOMPARE(s.state().Olcek.get(), 1.0);
        QVERIFY(s.state().Loaded.get());
        QCOMPARE(s.state().Title.get(), std::string("NACA 4412"));
        QVERIFY(pixelsOf(s.window.picture(), QColor(255, 0, 0)) > 100);
        QCOMPARE(s.user.openRequests.size(), 1);
        QCOMPARE(s.user.openRequests[0].title, QString("Open"));
        QCOMPARE(s.user.openRequests[0].filter, QString("*.arf *.dat;;All files (*)"));
        // The caption names the file shown after the program's phrase.
        QCOMPARE(s.window.windowTitle(), programCaption + " - naca4412.arf");
    }

    // Open reads by the content, whatever the name: a Selig or a Lednicer file chosen in it reads
    // as Import reads it, into the same state.
    void openReadsByTheContent_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("n");
        QTest::newRow("Selig") << "e387.dat" << 61.0;
        QTest::newRow("Lednicer") << "n0012.dat" << 131.0;
    }
    // The same file goes through Open in one window and through Import in another, and the two
    // states and pictures have to be equal. XI is compared too, because a read also fills the
    // table of new points.
    void openReadsByTheContent() {
        QFETCH(QString, file);
        QFETCH(double, n);
        Session opened;
        opened.open(datFiles + file);
        QVERIFY2(opened.user.messages.isEmpty(), qPrintable(opened.user.messages.value(0)));
        Session imported;
        imported.import(datFiles + file);
        QVERIFY(imported.user.messages.isEmpty());
        const CommonState& a = opened.state();
        const CommonState& b = imported.state();
        QCOMPARE(a.N.get(), n);
        QCOMPARE(b.N.get(), n);
        QCOMPARE(a.Title.get(), b.Title.get());
        for (int i = 1; i <= n; ++i) {
            QCOMPARE(a.X(i), b.X(i));
            QCOMPARE(a.Y(i), b.Y(i));
            QCOMPARE(a.XI(i), b.XI(i));
        }
        QCOMPARE(opened.window.picture(), imported.window.picture());
        QCOMPARE(opened.window.windowTitle(), programCaption + " - " + file);
    }

    // A file in percent of the chord: before any Calculate the plot shows its points, red and
    // blue, in chord units, and a Save writes them so, under the file's own title; the picture
    // is the one of the same airfoil written in chord units.
    void aPercentFileIsShownInChordUnits() {
        QTemporaryDir dir;
        const auto write = [&](const char* name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // Both files hold the same three points, one with each number 100 times the other's: 100.0
        // and 1.5 here become 1.0 and 0.015. The file in chord units serves as the reference, so
        // no converted value has to be written into the test.
        write("percent.arf", "WING\r\n 3 \r\n  1  100.0  1.5\r\n  2  0  0\r\n  3  100  -1.5\r\n");
        write("chord.arf", "WING\r\n 3 \r\n  1  1.0  0.015\r\n  2  0  0\r\n  3  1  -0.015\r\n");
        Session chord;
        chord.open(dir.filePath("chord.arf"));
        Session s;
        s.open(dir.filePath("percent.arf"));
        QVERIFY(s.user.messages.isEmpty());
        const CommonState& m = s.state();
        QCOMPARE(m.N.get(), 3.0);
        // NI is already 3 before any Calculate: a read makes the points read the new points as
        // well, and that is what Save writes below.
        QCOMPARE(m.NI.get(), 3.0);
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(m.X(i), chord.state().X(i));
            QCOMPARE(m.Y(i), chord.state().Y(i));
            QCOMPARE(m.XI(i), chord.state().X(i));
            QCOMPARE(m.YI(i), chord.state().Y(i));
        }
        QCOMPARE(s.window.picture(), chord.window.picture());

        s.user.saveAnswers.push_back(dir.filePath("saved.arf"));
        s.action("Mn_Save")->trigger();
        QVERIFY(s.user.messages.isEmpty());
        // The whole file is compared byte by byte: title, count, then numbered points with five
        // decimals, each line ended by CR LF. The 1.5 read from the file is written as 0.01500.
        QCOMPARE(contents(dir.filePath("saved.arf")),
                 QByteArray("WING\r\n 3 \r\n  1  1.00000  0.01500\r\n  2  0.00000  0.00000\r\n"
                            "  3  1.00000  -0.01500\r\n"));
    }

    // Olcek remains unset, which shows that the scale is set after a file has been chosen and read
    // and not when the dialog opens.
    void dismissedOpenChangesNothing() {
        Session s;
        s.action("Mn_Open")->trigger(); // no answer queued: the user closes the dialog
        QCOMPARE(s.user.openRequests.size(), 1);
        QVERIFY(s.user.messages.isEmpty());
        QCOMPARE(s.shown.count(), 0);
        QVERIFY(!s.state().Loaded.isSet());
        QVERIFY(!s.state().Olcek.isSet());
    }

    void unreadableFile_data() {
        QTest::addColumn<bool>("openedBefore");
        QTest::addColumn<QString>("content"); // empty: no file at all
        QTest::newRow("missing, first open") << false << QString();
        QTest::newRow("missing, after an open") << true << QString();
        QTest::newRow("not numbers, after an open") << true << QString("wing\r\nmany\r\n");
        QTest::newRow("too many points, after an open") << true << QString("big\r\n 1001 \r\n");
        // Read by the reader, but more points than the window's tables hold.
        QString big = "big\r\n 1001 \r\n";
        // Writes 1001 numbered points along a line. x is |1 - i / 500.5|, so it falls from 0.99800
        // at i = 1 to 0.00100 at 500 and 501 and rises to 1.00000 at 1001: one point more than the
        // window's 1000.
        for (int i = 1; i <= 1001; ++i) {
            big +=
                QString("  %1  %2  0.00000\r\n").arg(i).arg(std::abs(1.0 - i / 500.5), 0, 'f', 5);
        }
        QTest::newRow("more points than the window holds") << true << big;
    }
    void unreadableFile() {
        QFETCH(bool, openedBefore);
        QFETCH(QString, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.arf");
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
        }
        Session s;
        if (openedBefore) {
            s.open(airfoils + "naca4412.arf");
            // Moves the scale away from 1 first. If a failed open set it back to 1, as a
            // successful one does, the comparison of Olcek below would show it.
            s.step("HScroll_Olcek", QAbstractSlider::SliderPageStepAdd); // Olcek 2.2
        }
        // picture() returns a reference to the window's own image, which a later drawing changes,
        // so the state before the step is kept as a copy.
        const QImage before = s.window.picture().copy();
        const double olcek = s.state().Olcek;
        const double n = s.state().N;
        const double x1 = s.state().X(1);
        const std::string title = s.state().Title;
        const QString caption = s.window.windowTitle();
        const int drawn = s.shown.count();

        s.open(path);
        // "Hata oluştu", then the reason: the reader's, which names the file.
        QString reason = "Cannot open '" + path + "': No such file or directory";
        if (!content.isEmpty()) {
            const Result<Airfoil> read = readAirfoilFile(local(path));
            // The expected text depends on who refuses. If the reader accepts the file, the
            // window's own limit of 1000 points is the reason; if not, the reader's words are
            // expected unchanged after the heading.
            reason = read ? path + ": the file holds 1001 points; the window shows at most 1000 "
                                   "(tavelo-respace reads up to 100000)"
                          : QString::fromStdString(read.reason());
        }
        QVERIFY(reason.contains(path));
        QCOMPARE(s.user.messages, QStringList{"Hata oluştu\n\n" + reason});
        QCOMPARE(s.shown.count(), drawn);
        QCOMPARE(s.window.picture(), before);
        QCOMPARE(s.state().Loaded.get(), openedBefore);
        QCOMPARE(s.state().Olcek.get(), olcek);
        // A failed read changes nothing: the airfoil shown stays, and so does its caption.
        QCOMPARE(s.state().N.get(), n);
        QCOMPARE(s.state().X(1), x1);
        QCOMPARE(s.state().Title.get(), title);
        QCOMPARE(s.window.windowTitle(), caption);

        // The window goes on working after the failure: the next step draws once more from the
        // airfoil it kept and adds no second message.
        s.step("HScroll_X0", QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(s.shown.count(), drawn + 1);
        QCOMPARE(s.user.messages.size(), 1);
    }

    void calculateWithTheScaleBarAtItsStart() {
        Session s;
        s.open(airfoils + "naca0006.arf");
        s.shown.clear();
        s.calculate();
        QVERIFY(s.user.messages.isEmpty());
        // The x bar is already at 0; the scale bar moves 1 -> 0 and its handler draws; then
        // the Calculate itself draws.
        QCOMPARE(s.shown.count(), 2);
        // Position 0 stands for 1 + 0.2 * 0 = 1, so after a Calculate the bar, the text and the
        // scale agree, which they do not when the window starts.
        QCOMPARE(s.bar("HScroll_Olcek")->position(), 0);
        QCOMPARE(s.text("Text_Scale"), QString("1"));
        QCOMPARE(s.state().Olcek.get(), 1.0);
        QCOMPARE(s.state().NI.get(), 51.0);
        // Blue is the colour of the new points, so this checks that they were really drawn and not
        // just stored.
        QVERIFY(pixelsOf(s.window.picture(), QColor(0, 0, 255)) > 50);

        s.shown.clear();
        s.calculate(); // both bars at 0 already: only the Calculate's own drawing
        QCOMPARE(s.shown.count(), 1);
    }

    void calculateRunsTheNestedHandlersInOrder() {
        Session s;
        s.open(airfoils + "naca4412.arf");
        // Both bars are moved off 0, so the Calculate has to move them back and each move runs its
        // own handler with its own drawing.
        s.bar("HScroll_X0")->setPosition(3);
        s.step("HScroll_Olcek", QAbstractSlider::SliderPageStepAdd); // 6: Olcek 2.2
        QCOMPARE(s.state().X0.get(), 0.3);
        QCOMPARE(s.text("Text_Scale"), QString("2.2"));

        QList<std::pair<double, double>> views; // (X0, Olcek) at each drawing
        // The slot reads the state while each drawing is being announced. Reading it after
        // calculate() would show the final values and hide what the earlier drawings used.
        connect(&s.window, &Form_Tavelo7::airfoilShown, [&] {
            views.append({s.state().X0, s.state().Olcek});
        });
        s.calculate();
        // Three drawings: x bar from 3 to 0, scale bar from 6 to 0, then the Calculate's own. X0
        // and Olcek must both be reset before the first bar moves; if each handler reset only its
        // own value, the first pair would be (0.0, 2.2).
        const QList<std::pair<double, double>> expected = {{0.0, 1.0}, {0.0, 1.0}, {0.0, 1.0}};
        QCOMPARE(views, expected);
        QCOMPARE(s.bar("HScroll_X0")->position(), 0);
        QCOMPARE(s.bar("HScroll_Olcek")->position(), 0);
        QCOMPARE(s.text("Text_Scale"), QString("1"));
    }

    // Opening sets the scale to 1 but leaves the bar at 10 and the text at "3". The next step goes
    // on from the bar and not from the scale in use: 11 gives 1 + 0.2 * 11 = 3.2, not 1.2.
    void zoomThenOpen() {
        Session s;
        s.bar("HScroll_Olcek")->setPosition(10);
        QCOMPARE(s.state().Olcek.get(), 3.0);
        QCOMPARE(s.text("Text_Scale"), QString("3"));
        s.open(airfoils + "clarky.arf");
        QCOMPARE(s.state().Olcek.get(), 1.0);
        QCOMPARE(s.bar("HScroll_Olcek")->position(), 10);
        QCOMPARE(s.text("Text_Scale"), QString("3"));
        s.step("HScroll_Olcek", QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(s.bar("HScroll_Olcek")->position(), 11);
        QCOMPARE(s.state().Olcek.get(), 3.2);
        QCOMPARE(s.text("Text_Scale"), QString("3.2"));
    }

    // Calculate sets Y0 to 0 but leaves its bar where it was, unlike the x and scale bars. The
    // next step therefore goes from 5 to 6 and Y0 jumps from 0 to -0.6.
    void yOffsetBarLeftAfterCalculate() {
        Session s;
        s.open(airfoils + "naca4412.arf");
        s.bar("VScroll_Y0")->setPosition(5);
        QCOMPARE(s.state().Y0.get(), -0.5);
        s.calculate();
        QCOMPARE(s.state().Y0.get(), 0.0);
        QCOMPARE(s.bar("VScroll_Y0")->position(), 5);
        s.step("VScroll_Y0", QAbstractSlider::SliderSingleStepAdd); // one step down
        QCOMPARE(s.bar("VScroll_Y0")->position(), 6);
        QCOMPARE(s.state().Y0.get(), -0.6);
    }

    void magnification_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("olcek");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        // The three arrays run in parallel. The scale is 1 + 0.2 * position with a floor of 0.2:
        // -5 would give 0 and is held at 0.2, -4 gives 0.2 by itself, and 50 gives 11.
        const int positions[] = {-5, -4, -3, -2, -1, 0, 1, 5, 10, 50};
        const double values[] = {0.2, 0.2, 0.4, 0.6, 0.8, 1, 1.2, 2, 3, 11};
        const char* texts[] = {"0.2", "0.2", "0.4", "0.6", "0.8", "1", "1.2", "2", "3", "11"};
        for (int k = 0; k < 10; ++k) {
            QTest::addRow("%d", positions[k]) << positions[k] << values[k] << texts[k] << "C";
        }
        QTest::newRow("-5, German") << -5 << 0.2 << "0,2"
                                    << "de_DE";
        QTest::newRow("11, German") << 11 << 3.2 << "3,2"
                                    << "de_DE";
        QTest::newRow("49, French") << 49 << 10.8 << "10,8"
                                    << "fr_FR";
    }
    void magnification() {
        QFETCH(int, position);
        QFETCH(double, olcek);
        QFETCH(QString, text);
        QFETCH(QString, locale);
        // Set before the window is built, so that the texts are made with the row's locale from
        // the start. init puts the C locale back for the next row.
        QLocale::setDefault(QLocale(locale));
        Session s;
        s.bar("HScroll_Olcek")->setPosition(position == 1 ? 2 : 1); // so that the move changes it
        s.shown.clear();
        s.bar("HScroll_Olcek")->setPosition(position);
        QCOMPARE(s.shown.count(), 1);
        QCOMPARE(s.state().Olcek.get(), olcek); // fuzzy: -4 gives 1 + -0.8, a hair below 0.2
        QCOMPARE(s.text("Text_Scale"), text);
    }

    // Both offsets are a tenth of the position, but the y bar counts downwards: 20 gives -2.0 and
    // -3 gives 0.3, while the x bar's 50 gives 5.0. The other offset has to stay at 0.
    void offsets_data() {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("y0");
        QTest::newRow("x right") << "HScroll_X0" << 50 << 5.0 << 0.0;
        QTest::newRow("x left") << "HScroll_X0" << -7 << -0.7 << 0.0;
        QTest::newRow("y down") << "VScroll_Y0" << 20 << 0.0 << -2.0;
        QTest::newRow("y up") << "VScroll_Y0" << -3 << 0.0 << 0.3;
    }
    void offsets() {
        QFETCH(QString, bar);
        QFETCH(int, position);
        QFETCH(double, x0);
        QFETCH(double, y0);
        Session s;
        s.window.findChild<ScrollBar*>(bar)->setPosition(position);
        QCOMPARE(s.shown.count(), 1);
        QCOMPARE(s.state().X0.get(), x0);
        QCOMPARE(s.state().Y0.get(), y0);
    }

    void draggingDrawsOnlyOnRelease() {
        Session s;
        s.open(airfoils + "naca4412.arf");
        s.shown.clear();
        ScrollBar* bar = s.bar("HScroll_Olcek");
        // Holding the slider down is what a mouse press on it does. While it is held the bar
        // passes 5 and 12, and neither may draw; letting go at 12 draws once, with the scale 1 +
        // 0.2 * 12 = 3.4.
        bar->setSliderDown(true);
        bar->setSliderPosition(5);
        bar->setSliderPosition(12);
        QCOMPARE(s.shown.count(), 0);
        QCOMPARE(s.text("Text_Scale"), QString("1"));
        bar->setSliderDown(false);
        QCOMPARE(s.shown.count(), 1);
        QCOMPARE(s.text("Text_Scale"), QString("3.4"));
    }

    // The scale box shows the scale but does not set it. The keys, Return included, start no
    // drawing and leave Olcek alone.
    void typingIntoTheScaleBoxChangesNothing() {
        Session s;
        s.open(airfoils + "naca4412.arf");
        s.shown.clear();
        QTest::keyClicks(s.control<QLineEdit>("Text_Scale"), "7");
        QTest::keyClick(s.control<QLineEdit>("Text_Scale"), Qt::Key_Return);
        QCOMPARE(s.shown.count(), 0);
        QCOMPARE(s.state().Olcek.get(), 1.0);
    }

    void calculateFailureIsShownAndChangesNothing() {
        const QString input = airfoils + "mi-strut1.arf"; // 399 points: more than the fit takes
        Session s;
        s.open(input);
        QVERIFY(s.user.messages.isEmpty());
        const QString caption = s.window.windowTitle();
        s.shown.clear();
        s.calculate();
        // Runs the engine on the same file with the default request to learn the refusal, so the
        // test does not repeat the limit or its wording. The window's version of the text comes
        // from windowReason.
        const Result<Respacing> refused = respace(*readAirfoilFile(local(input)), Request{});
        QVERIFY(!refused.ok());
        QCOMPARE(s.user.messages, QStringList{windowReason(refused.failure())});
        QCOMPARE(s.shown.count(), 0);
        // The bar is still at 1, so the calculation is tried before the bars are reset. In the
        // other order a refusal would already have changed the view.
        QCOMPARE(s.bar("HScroll_Olcek")->position(), 1);
        // The new points and their title are still those that Open filled in, with all 399 points.
        QCOMPARE(s.state().NewTitle.get(), s.state().Title.get());
        QCOMPARE(s.state().NI.get(), 399.0);
        QCOMPARE(s.window.windowTitle(), caption);
    }

    // A point-count text that gives fewer than 2 new points, or more than the method makes, is
    // refused with the tool's message, and nothing changes: the new points of the Calculate
    // before stay, and Save writes them.
    void aPointCountBelowTwoIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("says");
        const QString tooFew = QStringLiteral("at least 2 new points");
        QTest::newRow("no number") << "abc" << tooFew;
        QTest::newRow("zero") << "0" << tooFew;
        QTest::newRow("one and a half") << "1.5" << tooFew;
        QTest::newRow("negative") << "-5" << tooFew;
        QTest::newRow("empty") << "" << tooFew;
        QTest::newRow("too many") << "1001" << QStringLiteral("makes at most 1000");
    }
    void aPointCountBelowTwoIsRefused() {
        QFETCH(QString, text);
        QFETCH(QString, says);
        QTemporaryDir dir;
        Session s;
        s.open(airfoils + "naca4412.arf");
        s.control<QLineEdit>("Text_NI")->setText("21");
        s.calculate();
        QVERIFY(s.user.messages.isEmpty());
        // Set after the first Calculate, which puts this bar to 0. If the refused one reset the
        // view, position 4 and X0 = 0.4 would be lost.
        s.bar("HScroll_X0")->setPosition(4);
        const QImage before = s.window.picture().copy();
        // Samples the first, the middle and the last of the 21 new points, enough to notice that
        // the table was written again.
        const std::vector<double> xi = {s.state().XI(1), s.state().XI(11), s.state().XI(21)};
        s.shown.clear();

        s.control<QLineEdit>("Text_NI")->setText(text);
        s.calculate();
        const std::string typed = text.toStdString();
        // The message is taken from the function that turns a text into a request, and the row's
        // own phrase is checked as well, so an unrelated refusal would not pass.
        const Result<Request> expected = requestFrom(typed, Method::AlongX, false);
        QVERIFY(!expected.ok());
        QCOMPARE(s.user.messages, QStringList{QString::fromStdString(expected.reason())});
        QVERIFY(s.user.messages[0].contains(says));
        QCOMPARE(s.shown.count(), 0);
        QCOMPARE(s.window.picture(), before);
        QCOMPARE(s.bar("HScroll_X0")->position(), 4);
        QCOMPARE(s.state().X0.get(), 0.4);
        QCOMPARE(s.state().NI.get(), 21.0);
        QCOMPARE(std::vector<double>({s.state().XI(1), s.state().XI(11), s.state().XI(21)}), xi);

        const QString output = dir.filePath("out.arf");
        s.user.saveAnswers.push_back(output);
        s.action("Mn_Save")->trigger();
        // One line end each for the title and the count, plus 21 points: 23 in all. The file holds
        // the points of the accepted Calculate, not those of the refused text.
        QCOMPARE(contents(output).count('\n'), 2 + 21);
    }

    // The spacing along the contour makes up to 10000 new points, the window's tables hold
    // 1000: a count beyond them is refused with a word of where the rest is made, and nothing
    // changes; up to them it is drawn.
    void aCountBeyondTheWindowsTablesIsRefused() {
        // The contour method is needed to reach the window's own limit, because the method along x
        // refuses 1001 itself with other words. 1001 and 1000 are tried on the two sides of the
        // limit.
        Session s;
        s.open(airfoils + "naca4412.arf");
        s.action("Mn_MethodContour")->trigger();
        s.control<QLineEdit>("Text_NI")->setText("21");
        s.calculate();
        QVERIFY(s.user.messages.isEmpty());
        const QImage before = s.window.picture().copy();
        s.shown.clear();
        s.control<QLineEdit>("Text_NI")->setText("1001");
        s.calculate();
        QCOMPARE(s.user.messages,
                 QStringList{"The point-count text \"1001\" gives 1001 new points; the window "
                             "shows at most 1000 (the tool and Python make up to 10000 along "
                             "the contour)."});
        QCOMPARE(s.shown.count(), 0);
        QCOMPARE(s.window.picture(), before);
        QCOMPARE(s.state().NI.get(), 21.0);
        s.user.messages.clear();
        s.control<QLineEdit>("Text_NI")->setText("1000");
        s.calculate();
        QVERIFY(s.user.messages.isEmpty());
        QCOMPARE(s.state().NI.get(), 1000.0);
    }

    // Save and Export with nothing read say so, show no dialog and write nothing.
    void savingBeforeAnyReadIsRefused_data() {
        QTest::addColumn<QString>("menu");
        QTest::newRow("Save") << "Mn_Save";
        QTest::newRow("Export") << "Mn_Export";
    }
    void savingBeforeAnyReadIsRefused() {
        QFETCH(QString, menu);
        QTemporaryDir dir;
        Session s;
        // The answer is queued although no dialog should appear. If the check for a read file were
        // missing, Save would take this name and leave a file in the scratch folder.
        s.user.saveAnswers.push_back(dir.filePath("out"));
        s.action(qPrintable(menu))->trigger();
        QCOMPARE(s.user.messages, QStringList{"Open a file containing airfoil coordinates"});
        QVERIFY(s.user.saveRequests.isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());
        // A file that could not be read does not count as read.
        s.open(dir.filePath("none.arf"));
        // Drops the message of the failed open, so that the comparison below sees just the one
        // from the menu entry.
        s.user.messages.clear();
        s.action(qPrintable(menu))->trigger();
        QCOMPARE(s.user.messages, QStringList{"Open a file containing airfoil coordinates"});
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // Save and Export before any Calculate write the points as read, under their own title.
    void savingBeforeAnyCalculateWritesThePointsRead_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("menu");
        QTest::newRow(".arf, Save") << airfoils + "naca4412.arf"
                                    << "Mn_Save";
        QTest::newRow(".arf, Export") << airfoils + "naca4412.arf"
                                      << "Mn_Export";
        QTest::newRow("Lednicer, Save") << datFiles + "n0012.dat"
                                        << "Mn_Save";
        QTest::newRow("Selig, Export") << datFiles + "e387.dat"
                                       << "Mn_Export";
    }
    // The format depends on the menu entry and not on the file read: Save writes .arf bytes from a
    // Lednicer file and Export writes Selig bytes from an .arf file. The output name has no
    // extension, so it cannot decide the format.
    void savingBeforeAnyCalculateWritesThePointsRead() {
        QFETCH(QString, input);
        QFETCH(QString, menu);
        QTemporaryDir dir;
        Session s;
        s.open(input);
        QVERIFY(s.user.messages.isEmpty());
        const QString output = dir.filePath("out");
        s.user.saveAnswers.push_back(output);
        s.action(qPrintable(menu))->trigger();
        QVERIFY2(s.user.messages.isEmpty(), qPrintable(s.user.messages.value(0)));
        const Result<Airfoil> read = readAirfoilFile(local(input));
        QVERIFY(read.ok());
        QVERIFY(!read->title.empty());
        const Result<std::string> expected =
            menu == "Mn_Save" ? formatArf(*read) : formatSelig(*read);
        QVERIFY(expected.ok());
        const QByteArray written = contents(output);
        QCOMPARE(written, QByteArray::fromStdString(*expected));
        // The two formats may end their lines differently, so the title is accepted with CR LF or
        // with LF alone. The exact bytes are already settled by the comparison above.
        QVERIFY(written.startsWith(QByteArray::fromStdString(read->title) + "\r\n") ||
                written.startsWith(QByteArray::fromStdString(read->title) + "\n"));
    }

    void saveOffersTheOpenedFileAndWrites() {
        QTemporaryDir dir;
        Session s;
        const QString input = airfoils + "naca4412.arf";
        s.open(input);
        s.control<QLineEdit>("Text_NI")->setText("21");
        s.calculate();
        const QString output = dir.filePath("out.arf");
        s.user.saveAnswers.push_back(output);
        s.shown.clear();
        s.action("Mn_Save")->trigger();
        QVERIFY(s.user.messages.isEmpty());
        QCOMPARE(s.shown.count(), 0);
        QCOMPARE(s.user.saveRequests.size(), 1);
        QCOMPARE(s.user.saveRequests[0].title, QString("Save"));
        QCOMPARE(s.user.saveRequests[0].startPath, input);
        QCOMPARE(s.user.saveRequests[0].filter, QString("*.arf"));
        QVERIFY(s.user.saveRequests[0].askBeforeOverwrite);

        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Splitting at LF leaves the CR at the end of each line, which is why the title is
        // compared with "\r" added and the count is trimmed.
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines[0], QByteArray(s.state().NewTitle.get().c_str()) + "\r");
        QCOMPARE(lines[1].trimmed(), QByteArray("21"));
        // 2 + 21 lines, each ended by LF, split into 24 pieces; the last piece is the empty one
        // after the final line end.
        QCOMPARE(lines.size(), 2 + 21 + 1);

        // The next Open starts on the file just saved.
        s.action("Mn_Open")->trigger();
        // This Open has no answer queued and is dismissed. That is enough, because FakeDialogs
        // records the request before it looks for an answer.
        QCOMPARE(s.user.openRequests.last().startPath, output);
    }

    void dismissedSaveWritesNothing() {
        QTemporaryDir dir;
        Session s;
        s.open(airfoils + "naca4412.arf");
        s.action("Mn_Save")->trigger(); // no answer: dismissed
        QVERIFY(s.user.messages.isEmpty());
        QCOMPARE(s.user.saveRequests.size(), 1);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A failed save shows the writer's own reason, the one the tool gives, and leaves nothing
    // behind: the safe save writes a temporary first.
    void saveFailureShowsTheWritersReason_data() {
        // The failures come at different stages: a folder that does not exist, a target that is
        // itself a folder, and a device that accepts being opened but reports no space on writing.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("target"); // in a scratch folder; "/..." as it stands
        QTest::newRow("Save, no such folder") << "Mn_Save"
                                              << "no such folder/out.arf";
        QTest::newRow("Export, no such folder") << "Mn_Export"
                                                << "no such folder/out.dat";
        QTest::newRow("Save onto a folder") << "Mn_Save"
                                            << "folder";
        QTest::newRow("Export onto a full device") << "Mn_Export"
                                                   << "/dev/full";
    }
    void saveFailureShowsTheWritersReason() {
        QFETCH(QString, menu);
        QFETCH(QString, target);
        if (target.startsWith('/') && !QFile::exists(target)) {
            QSKIP("no /dev/full here");
        }
        QTemporaryDir dir;
        // This folder is the target of one row and also the one entry allowed to remain in the
        // scratch folder afterwards.
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        const QString path = target.startsWith('/') ? target : dir.filePath(target);
        const QString input = airfoils + "naca0006.arf";
        Session s;
        s.open(input);
        s.calculate();
        s.user.saveAnswers.push_back(path);
        s.action(qPrintable(menu))->trigger();

        const Result<Respacing> respacing = respace(*readAirfoilFile(local(input)), Request{});
        QVERIFY(respacing.ok());
        // Writes the same points to the same path without the window and takes the writer's reason
        // as the expected message. The path fails here too, so this call should leave nothing
        // behind either, and the folder checks below cover both attempts.
        const Status expected = menu == "Mn_Save"
                                    ? writeArf(local(path), respacing->respaced, respacing->count)
                                    : writeSelig(local(path), respacing->respaced);
        QVERIFY(!expected.ok());
        QCOMPARE(s.user.messages, QStringList{QString::fromStdString(expected.reason())});
        // Hidden entries are listed as well, because a temporary left behind could have a name
        // that starts with a dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"folder"});
        QVERIFY(QDir(dir.filePath("folder")).isEmpty());
    }

    void importShowsTheAirfoil_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("n");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("last");
        // Lednicer: the upper surface turned round, the shared leading edge kept once (66 + 66 -
        // 1).
        QTest::newRow("Lednicer") << "n0012.dat" << 131.0 << QPointF(1.0, 0.00126)
                                  << QPointF(1.0, -0.00126);
        QTest::newRow("Selig, upper-case name")
            << "TSAGI_R3A.DAT" << 250.0 << QPointF(1.0, 0.002) << QPointF(0.99108, -0.00042);
    }
    // Checks the ends of the contour and not just the count, so a surface read in the wrong
    // direction is noticed: the Lednicer row has to start at y = 0.00126 and end at -0.00126.
    void importShowsTheAirfoil() {
        QFETCH(QString, file);
        QFETCH(double, n);
        QFETCH(QPointF, first);
        QFETCH(QPointF, last);
        Session s;
        s.bar("HScroll_Olcek")->setPosition(10); // Olcek 3: the import puts it back to 1
        s.shown.clear();
        s.import(datFiles + file);
        QVERIFY(s.user.messages.isEmpty());
        QCOMPARE(s.shown.count(), 1);
        const CommonState& m = s.state();
        QCOMPARE(m.N.get(), n);
        QCOMPARE(m.NI.get(), n);
        QCOMPARE(QPointF(m.X(1), m.Y(1)), first);
        QCOMPARE(QPointF(m.X(int(n)), m.Y(int(n))), last);
        QCOMPARE(QPointF(m.XI(1), m.YI(1)), first);
        QCOMPARE(m.Olcek.get(), 1.0);
        QVERIFY(m.Loaded.get());
        QVERIFY(pixelsOf(s.window.picture(), QColor(255, 0, 0)) > 100);
        QCOMPARE(s.user.openRequests.size(), 1);
        QCOMPARE(s.user.openRequests[0].title, QString("Import airfoil coordinates"));
        QCOMPARE(s.user.openRequests[0].filter,
                 QString("Airfoil coordinates (*.dat *.txt *.af *.csv);;All files (*)"));
        QCOMPARE(s.window.windowTitle(), programCaption + " - " + file);
    }

    void importThenCalculateThenExportWritesTheSeligBytes() {
        QTemporaryDir dir;
        const QString input = datFiles + "n0012.dat";
        Session s;
        s.import(input);
        s.control<QLineEdit>("Text_NI")->setText("61");
        s.calculate();
        QVERIFY(s.user.messages.isEmpty());
        const QString output = dir.filePath("n0012-61.dat");
        s.user.saveAnswers.push_back(output);
        s.shown.clear();
        s.action("Mn_Export")->trigger();
        QVERIFY(s.user.messages.isEmpty());
        QCOMPARE(s.shown.count(), 0);
        QCOMPARE(s.user.saveRequests.size(), 1);
        QCOMPARE(s.user.saveRequests[0].title, QString("Export as .dat, .csv, .dxf or .svg"));
        QCOMPARE(s.user.saveRequests[0].startPath, input); // a .dat name is offered as it is
        // Every kind written but Save's .arf, Selig's first: the dialog's first filter.
        QCOMPARE(s.user.saveRequests[0].filter,
                 QString("Selig coordinates, for XFOIL (*.dat);;CSV table of x,y (*.csv);;"
                         "AutoCAD R12 DXF drawing (*.dxf);;SVG outline at 1:1 (*.svg)"));
        QVERIFY(s.user.saveRequests[0].askBeforeOverwrite);
        const QByteArray written = contents(output);

        // The same steps without the window give the same bytes.
        const Result<Respacing> respacing =
            respace(*readAirfoilFile(local(input)), Request{61.0, Method::AlongX, false});
        QVERIFY(respacing.ok());
        const Result<std::string> expected = formatSelig(respacing->respaced);
        QVERIFY(expected.ok());
        QCOMPARE(written, QByteArray::fromStdString(*expected));
        // One title line and 61 points; unlike the .arf form, this one has no line for the count.
        QCOMPARE(written.count('\n'), 1 + 61);

        // The next Open starts on the file just exported.
        s.action("Mn_Open")->trigger();
        QCOMPARE(s.user.openRequests.last().startPath, output);
    }

    // Export writes the kind of the name chosen, and warns as the tool does of a Selig file of
    // more points than XFOIL takes; a second Export offers the kind of the first.
    void exportWritesTheKindOfItsNameAndWarnsOfLargeSeligFiles() {
        QTemporaryDir dir;
        Session s;
        s.import(datFiles + "e387.dat");
        s.action("Mn_MethodContour")->trigger();
        // One more than the 365 points named in the warning. The contour method is chosen first
        // and the count is then read from the box by Calculate.
        s.control<QLineEdit>("Text_NI")->setText("366");
        s.calculate();
        QVERIFY(s.user.messages.isEmpty());
        // Three answers for the three Exports below, used up in this order.
        s.user.saveAnswers << dir.filePath("wing.dat") << dir.filePath("wing.csv")
                           << dir.filePath("wing");
        s.action("Mn_Export")->trigger();
        QCOMPARE(s.user.messages,
                 QStringList{"366 points in a Selig file; XFOIL 6.99 takes at most 365 points "
                             "as its panel nodes and above that ends without a polar."});
        s.user.messages.clear();
        s.action("Mn_Export")->trigger();
        // The same 366 points written as CSV bring no warning, so it depends on the kind of file
        // and not on the count alone.
        QVERIFY(s.user.messages.isEmpty());
        QVERIFY(contents(dir.filePath("wing.csv")).startsWith("x,y\n"));
        s.action("Mn_Export")->trigger(); // no extension: a Selig file, as ever
        // saveRequests[2] is the third Export. It starts on the .csv written by the second, so the
        // kind chosen last is kept.
        QCOMPARE(s.user.saveRequests[2].startPath, dir.filePath("wing.csv"));
        QCOMPARE(contents(dir.filePath("wing")), contents(dir.filePath("wing.dat")));
    }

    // The offered .dat name is derived for the dialog and does not replace the kept name: after
    // the dismissed Export, Save still offers the .arf file that was opened.
    void exportOffersTheLastNameAsDat() {
        QTemporaryDir dir;
        Session s;
        s.open(airfoils + "naca0006.arf");
        s.calculate();
        s.action("Mn_Export")->trigger(); // dismissed: nothing written, the kept name stays
        QCOMPARE(s.user.saveRequests.last().startPath, airfoils + "naca0006.dat");
        s.action("Mn_Save")->trigger();
        QCOMPARE(s.user.saveRequests.last().startPath, airfoils + "naca0006.arf");
        QCOMPARE(s.user.saveRequests.last().filter, QString("*.arf"));
        QVERIFY(s.user.messages.isEmpty());
        QCOMPARE(s.user.saveRequests.size(), 2);

        // Once a .dat file is chosen, Save offers its name as an .arf file beside it.
        const QString output = dir.filePath("naca0006.dat");
        // An accepted Export does replace the kept name, and the folder with it. Save then derives
        // its .arf name from the exported file and no longer from the one opened.
        s.user.saveAnswers.push_back(output);
        s.action("Mn_Export")->trigger();
        QVERIFY(QFile::exists(output));
        s.action("Mn_Save")->trigger();
        QCOMPARE(s.user.saveRequests.last().startPath, dir.filePath("naca0006.arf"));
    }

    // Each row: the file chosen last, the extension of the save dialog's files, the name it
    // offers.
    void saveStartPath_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("offered");
        // With no file chosen there is nothing to derive a name from, so the result is empty and
        // not a bare ".dat".
        QTest::newRow("nothing chosen yet") << ""
                                            << ".dat"
                                            << "";
        QTest::newRow(".arf to .dat") << "/data/naca4412.arf"
                                      << ".dat"
                                      << "/data/naca4412.dat";
        QTest::newRow(".ARF to .dat") << "/data/NACA.ARF"
                                      << ".dat"
                                      << "/data/NACA.dat";
        QTest::newRow(".dat kept") << "/data/n0012.dat"
                                   << ".dat"
                                   << "/data/n0012.dat";
        // The extension is compared without regard to case and, when it matches, the name is kept
        // exactly as the user wrote it.
        QTest::newRow(".DAT kept") << "/data/TSAGI_R3A.DAT"
                                   << ".dat"
                                   << "/data/TSAGI_R3A.DAT";
        QTest::newRow("last extension only") << "/data/wing.v2.arf"
                                             << ".dat"
                                             << "/data/wing.v2.dat";
        QTest::newRow("no extension") << "/data/wing"
                                      << ".dat"
                                      << "/data/wing.dat";
        QTest::newRow("dot in a folder only") << "/my.data/wing"
                                              << ".dat"
                                              << "/my.data/wing.dat";
        // A dot at the start of a name does not begin an extension: ".arf" is the whole name here,
        // so the extension is added after it and does not replace it.
        QTest::newRow("leading dot") << "/data/.arf"
                                     << ".dat"
                                     << "/data/.arf.dat";
        QTest::newRow(".dat to .arf") << "/data/n0012.dat"
                                      << ".arf"
                                      << "/data/n0012.arf";
        QTest::newRow(".txt to .arf") << "/data/e387.txt"
                                      << ".arf"
                                      << "/data/e387.arf";
        QTest::newRow(".arf kept") << "/data/naca4412.arf"
                                   << ".arf"
                                   << "/data/naca4412.arf";
        QTest::newRow(".ARF kept") << "/data/NACA.ARF"
                                   << ".arf"
                                   << "/data/NACA.ARF";
    }
    void saveStartPath() {
        QFETCH(QString, last);
        QFETCH(QString, extension);
        QFETCH(QString, offered);
        // The leading :: is needed. This slot has the same name as the function under test and
        // would hide it inside the class.
        QCOMPARE(::saveStartPath(last, extension), offered);
    }

    // Save after Import (or after an Open of a .dat file) offers NAME.arf beside the file read,
    // never the file itself: an accepted offer leaves the user's .dat as it was.
    void saveAfterImportOffersAnArfBesideIt_data() {
        QTest::addColumn<QString>("menu");
        QTest::newRow("Import") << "Mn_Import";
        QTest::newRow("Open") << "Mn_Open";
    }
    void saveAfterImportOffersAnArfBesideIt() {
        QFETCH(QString, menu);
        QTemporaryDir dir;
        const QString input = dir.filePath("n0012.dat");
        // Works on a copy in the scratch folder, so that the Save below does not write beside the
        // shared airfoil files.
        QVERIFY(QFile::copy(datFiles + "n0012.dat", input));
        const QByteArray before = contents(input);
        Session s;
        s.user.openAnswers.push_back(input);
        s.action(qPrintable(menu))->trigger();
        s.calculate();
        // Asked twice: dismissed first, to see that the offer is already the .arf name, then
        // accepted with that same name to see that the .dat file keeps its bytes.
        s.action("Mn_Save")->trigger(); // dismissed
        QCOMPARE(s.user.saveRequests.last().startPath, dir.filePath("n0012.arf"));
        s.user.saveAnswers.push_back(dir.filePath("n0012.arf")); // the offer accepted
        s.action("Mn_Save")->trigger();
        QCOMPARE(s.user.saveRequests.last().startPath, dir.filePath("n0012.arf"));
        QVERIFY(s.user.messages.isEmpty());
        QCOMPARE(contents(input), before);
        // The count line " 51 " comes from the box's start value, and the title before it ends in
        // "(tavelo)", so the file holds calculated points and not those read.
        QVERIFY(contents(dir.filePath("n0012.arf")).contains("(tavelo)\r\n 51 \r\n"));
    }

    void importFailureShowsTheReason_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("importedBefore");
        QTest::addColumn<QString>("file"); // in the database, or "" for a missing file
        QTest::newRow("refused, first import") << "Mn_Import" << false << "naca1.dat";
        QTest::newRow("refused, after an import") << "Mn_Import" << true << "naca1.dat";
        QTest::newRow("missing, after an import") << "Mn_Import" << true << "";
        // Open reads as Import reads, and says why in the same words.
        QTest::newRow("Open, refused, after an import") << "Mn_Open" << true << "naca1.dat";
        QTest::newRow("Open, missing, after an import") << "Mn_Open" << true << "";
    }
    void importFailureShowsTheReason() {
        QFETCH(QString, menu);
        QFETCH(bool, importedBefore);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = file.isEmpty() ? dir.filePath("none.dat") : datFiles + file;
        Session s;
        if (importedBefore) {
            s.import(datFiles + "n0012.dat");
            // As in unreadableFile, a scale other than 1 makes an unwanted reset visible.
            s.step("HScroll_Olcek", QAbstractSlider::SliderPageStepAdd); // Olcek 2.2
        }
        const CommonState& m = s.state();
        const QImage before = s.window.picture().copy();
        const double olcek = m.Olcek;
        const double n = m.N;
        const double x1 = m.X(1);
        const int drawn = s.shown.count();

        // Queued by hand and not through open() or import(), because the menu entry to use comes
        // from the row.
        s.user.openAnswers.push_back(path);
        s.action(qPrintable(menu))->trigger();
        QString reason = "Cannot open '" + path + "': No such file or directory";
        if (!file.isEmpty()) {
            const Result<Airfoil> read = readAirfoilFile(local(path));
            QVERIFY(!read.ok());
            reason = QString::fromStdString(read.reason());
        }
        // Checked on the expected text itself, so the message is known to name the file for both
        // kinds of failure.
        QVERIFY(reason.contains(QFileInfo(path).fileName()));
        QCOMPARE(s.user.messages, QStringList{"Hata oluştu\n\n" + reason});
        QCOMPARE(s.shown.count(), drawn);
        QCOMPARE(s.window.picture(), before);
        QCOMPARE(m.Loaded.get(), importedBefore);
        QCOMPARE(m.Olcek.get(), olcek);
        QCOMPARE(m.N.get(), n); // a refused file changes nothing
        QCOMPARE(m.X(1), x1);
    }

    void dismissedDatDialogsChangeNothing() {
        QTemporaryDir dir;
        Session s;
        s.import(datFiles + "n0012.dat");
        s.calculate();
        const QImage before = s.window.picture().copy();
        const double ni = s.state().NI;
        s.shown.clear();
        s.action("Mn_Import")->trigger(); // no answer: dismissed
        s.action("Mn_Export")->trigger(); // likewise
        // One request is from the import at the start, the other from the dismissed one; both
        // Import dialogs are recorded whatever their answer.
        QCOMPARE(s.user.openRequests.size(), 2);
        QCOMPARE(s.user.saveRequests.size(), 1);
        QVERIFY(s.user.messages.isEmpty());
        QCOMPARE(s.shown.count(), 0);
        QCOMPARE(s.window.picture(), before);
        QCOMPARE(s.state().NI.get(), ni);
        QCOMPARE(s.state().N.get(), 131.0);
        QVERIFY(QDir(dir.path()).isEmpty());
        // The kept name is still the imported file.
        s.action("Mn_Open")->trigger();
        QCOMPARE(s.user.openRequests.last().startPath, datFiles + "n0012.dat");
        s.action("Mn_Save")->trigger();
        QCOMPARE(s.user.saveRequests.last().startPath, datFiles + "n0012.arf");
    }

    void enterInThePointCountBoxCalculates_data() {
        QTest::addColumn<int>("key");
        // Qt reports the main key and the one on the keypad as two different keys, so a handler
        // that looks for just one of them would fail a row.
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void enterInThePointCountBoxCalculates() {
        QFETCH(int, key);
        Session s;
        auto* box = s.control<QLineEdit>("Text_NI");
        QTest::keyClick(box, Qt::Key(key)); // before any Open: the button's message
        QCOMPARE(s.user.messages, QStringList{"Open a file containing airfoil coordinates"});
        s.user.messages.clear();

        s.open(airfoils + "naca4412.arf");
        s.shown.clear();
        // Selects the "51" in the box so that the typed digits replace it. Without this they would
        // be added to the text that is there.
        box->selectAll();
        QTest::keyClicks(box, "21");
        QCOMPARE(s.shown.count(), 0); // typing alone runs nothing
        QTest::keyClick(box, Qt::Key(key));
        QVERIFY(s.user.messages.isEmpty());
        QCOMPARE(s.state().NI.get(), 21.0);
        QCOMPARE(s.bar("HScroll_Olcek")->position(), 0);
        QCOMPARE(s.shown.count(), 2); // the scale bar's handler, then the Calculate's own
        QVERIFY(pixelsOf(s.window.picture(), QColor(0, 0, 255)) > 20);
    }

    // The source is copied under the name in the second column, so content and extension can
    // disagree: the Selig file named e387.arf must still be read by its content, and Save then
    // keeps that name because it already ends in .arf.
    void fileGivenAtStart_data() {
        QTest::addColumn<QString>("source");   // in the airfoil folders; "" for no file
        QTest::addColumn<QString>("name");     // as given to the window, in a scratch folder
        QTest::addColumn<double>("n");         // 0: refused
        QTest::addColumn<QString>("saveName"); // what Save offers then
        QTest::newRow(".arf") << "arf/naca4412.arf"
                              << "naca4412.arf" << 35.0 << "naca4412.arf";
        QTest::newRow(".ARF") << "arf/naca4412.arf"
                              << "NACA4412.ARF" << 35.0 << "NACA4412.ARF";
        QTest::newRow("Lednicer .dat") << "dat/n0012.dat"
                                       << "n0012.dat" << 131.0 << "n0012.arf";
        QTest::newRow("Selig .DAT") << "dat/TSAGI_R3A.DAT"
                                    << "TSAGI_R3A.DAT" << 250.0 << "TSAGI_R3A.arf";
        QTest::newRow("Selig, no extension") << "dat/TSAGI_R3A.DAT"
                                             << "tsagi" << 250.0 << "tsagi.arf";
        QTest::newRow("Selig named .arf") << "dat/e387.dat"
                                          << "e387.arf" << 61.0 << "e387.arf";
        QTest::newRow("refused .dat") << "dat/naca1.dat"
                                      << "naca1.dat" << 0.0 << "";
        QTest::newRow("missing .arf") << ""
                                      << "none.arf" << 0.0 << "";
        QTest::newRow("missing, other name") << ""
                                             << "none.txt" << 0.0 << "";
    }
    void fileGivenAtStart() {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(double, n);
        QFETCH(QString, saveName);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!source.isEmpty()) {
            QVERIFY(QFile::copy(QStringLiteral(TAVELO_AIRFOILS_DIR "/") + source, path));
        }
        Session s;
        s.window.show();
        // The way in for a path that is already known. It asks no dialog but must leave the window
        // as an Open of the same file would.
        s.window.openFile(path);
        QVERIFY(s.user.openRequests.isEmpty()); // no dialog
        if (n > 0) {
            QVERIFY2(s.user.messages.isEmpty(), qPrintable(s.user.messages.value(0)));
            QCOMPARE(s.state().N.get(), n);
            QCOMPARE(s.state().Olcek.get(), 1.0);
            QVERIFY(s.state().Loaded.get());
            QCOMPARE(s.shown.count(), 1);
            QCOMPARE(s.window.windowTitle(), programCaption + " - " + name);
            // The dialogs go on from the file as after an Open of it; Save offers an .arf name.
            s.action("Mn_Save")->trigger();
            QCOMPARE(s.user.saveRequests.last().startPath, dir.filePath(saveName));
            s.action("Mn_Open")->trigger();
            QCOMPARE(s.user.openRequests.last().startPath, path);
            // Rows with a file that can be read end here. What follows is for the rows with n = 0,
            // where the file is missing or refused.
            return;
        }
        const QString reason = source.isEmpty()
                                   ? "Cannot open '" + path + "': No such file or directory"
                                   : QString::fromStdString(readAirfoilFile(local(path)).reason());
        QCOMPARE(s.user.messages, QStringList{"Hata oluştu\n\n" + reason});
        QCOMPARE(s.shown.count(), 0);
        QVERIFY(!s.state().Loaded.isSet());
        QCOMPARE(s.window.windowTitle(), programCaption);
        // Nothing read: the dialogs do not start in its folder.
        s.action("Mn_Open")->trigger();
        // An empty start path: the failed file does not become the kept name and its folder is not
        // remembered.
        QCOMPARE(s.user.openRequests.last().startPath, QString());
    }

    void dropOpensTheFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("n");
        QTest::newRow(".arf") << airfoils + "naca4412.arf" << 35.0;
        QTest::newRow(".dat") << datFiles + "n0012.dat" << 131.0;
    }
    void dropOpensTheFile() {
        QFETCH(QString, file);
        QFETCH(double, n);
        Session s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QVERIFY(s.window.acceptDrops());
        // Dropped on a text box, the file still comes to the window.
        QVERIFY(!s.control<QLineEdit>("Text_NI")->acceptDrops());
        QVERIFY(!s.control<QLineEdit>("Text_Scale")->acceptDrops());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QVERIFY(drop(s.window, data));
        // The drop is accepted first and the file is opened later from the event loop, so the test
        // has to let events run until the drawing has come. A plain comparison at this point would
        // be too early.
        QTRY_COMPARE(s.shown.count(), 1); // opened once the drop has ended
        QVERIFY(s.user.messages.isEmpty());
        QVERIFY(s.user.openRequests.isEmpty());
        QCOMPARE(s.state().N.get(), n);
        QVERIFY(s.state().Loaded.get());
    }

    void dropOfABadFileShowsTheMessage() {
        QTemporaryDir dir;
        Session s;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dir.filePath("none.arf"))});
        // The drop is accepted although the file does not exist: the window judges it by its form,
        // one local file, and the failure is reported when the file is opened.
        QVERIFY(drop(s.window, data));
        QTRY_COMPARE(s.user.messages.size(), 1);
        QCOMPARE(s.user.messages[0], "Hata oluştu\n\nCannot open '" + dir.filePath("none.arf") +
                                         "': No such file or directory");
        QCOMPARE(s.shown.count(), 0);
    }

    // Each row breaks one condition: more than one file, an address that is not a local file, and
    // plain text that merely spells the path of a file that exists.
    void dropsRefused_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        const QUrl one = QUrl::fromLocalFile(airfoils + "naca4412.arf");
        const QUrl two = QUrl::fromLocalFile(airfoils + "clarky.arf");
        QTest::newRow("two files") << QList<QUrl>{one, two} << QString();
        QTest::newRow("a web address")
            << QList<QUrl>{QUrl("https://example.org/naca4412.arf")} << QString();
        QTest::newRow("text") << QList<QUrl>{} << QString(airfoils + "naca4412.arf");
    }
    void dropsRefused() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        Session s;
        QMimeData data;
        // setUrls is skipped for the text row, so that its data carries no list of addresses at
        // all, not even an empty one.
        if (!urls.isEmpty()) {
            data.setUrls(urls);
        }
        if (!text.isEmpty()) {
            data.setText(text);
        }
        QVERIFY(!drop(s.window, data));
        // An accepted file is opened later from the event loop. Running the events here gives a
        // wrongly scheduled open the chance to show itself before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(s.shown.count(), 0);
        QVERIFY(s.user.messages.isEmpty());
        QVERIFY(!s.state().Loaded.isSet());
    }

    void importStartsInTheFolderOfTheLastArf() {
        Session s;
        const QString arf = airfoils + "naca4412.arf";
        s.open(arf);
        s.action("Mn_Import")->trigger(); // dismissed
        // Import's filter does not list .arf, so the last file is not offered by name and the
        // dialog starts in its folder instead.
        QCOMPARE(s.user.openRequests.last().startPath, QFileInfo(arf).absolutePath());
        QCOMPARE(s.user.openRequests.last().filter,
                 QString("Airfoil coordinates (*.dat *.txt *.af *.csv);;All files (*)"));
        // After a file of a name it lists, Import offers it.
        s.import(datFiles + "n0012.dat");
        s.action("Mn_Import")->trigger();
        QCOMPARE(s.user.openRequests.last().startPath, datFiles + "n0012.dat");
        QVERIFY(s.user.messages.isEmpty());
        QTemporaryDir dir;
        // An upper-case .TXT still counts as a name that the filter lists, so the file itself is
        // offered the next time.
        const QString txt = dir.filePath("E387.TXT");
        QVERIFY(QFile::copy(datFiles + "e387.dat", txt));
        s.import(txt);
        s.action("Mn_Import")->trigger();
        QCOMPARE(s.user.openRequests.last().startPath, txt);
        QVERIFY(s.user.messages.isEmpty());
    }

    void aFailedSaveMovesNoDialog() {
        QTemporaryDir dir;
        Session s;
        const QString input = airfoils + "naca0006.arf";
        s.open(input);
        s.calculate();
        s.user.saveAnswers.push_back(dir.filePath("no such folder/out.arf"));
        s.action("Mn_Save")->trigger();
        QCOMPARE(s.user.messages.size(), 1); // the writer's reason
        // After the failed save the dialogs start in the folder of the last file that was read,
        // without its name. They must not start in the folder that does not exist, nor on the name
        // that could not be written.
        const QString folder = QFileInfo(input).absolutePath();
        s.action("Mn_Open")->trigger();
        QCOMPARE(s.user.openRequests.last().startPath, folder);
        s.action("Mn_Save")->trigger();
        QCOMPARE(s.user.saveRequests.last().startPath, folder);
        s.action("Mn_Export")->trigger();
        QCOMPARE(s.user.saveRequests.last().startPath, folder);
        // A file that cannot be read in a new folder does not move them either.
        s.open(dir.filePath("none.arf"));
        s.action("Mn_Import")->trigger();
        QCOMPARE(s.user.openRequests.last().startPath, folder);
        // One message from the failed save and one from the failed open; the dismissed dialogs in
        // between add none.
        QCOMPARE(s.user.messages.size(), 2);
    }

    void focusIsShown_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Picture_Airfoil") << "Picture_Airfoil";
        QTest::newRow("HScroll_X0") << "HScroll_X0";
        QTest::newRow("VScroll_Y0") << "VScroll_Y0";
        QTest::newRow("HScroll_Olcek") << "HScroll_Olcek";
    }
    void focusIsShown() {
        QFETCH(QString, name);
        Session s;
        s.open(airfoils + "naca4412.arf");
        s.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        // The picture has the focus from the start. The row for Picture_Airfoil therefore tests a
        // focus the widget already had, while the bars receive theirs below.
        QCOMPARE(QApplication::focusWidget(), s.control<QWidget>("Picture_Airfoil"));
        auto* widget = s.window.findChild<QWidget*>(name);
        widget->setFocus();
        QVERIFY(widget->hasFocus());
        // Taken while the widget has the focus, and again after the focus has moved to a box that
        // is not among the rows, so the two images differ through the focus alone.
        const QImage with = widget->grab().toImage();
        s.control<QWidget>("Text_Scale")->setFocus();
        QVERIFY(!widget->hasFocus());
        const QImage without = widget->grab().toImage();
        QVERIFY(with != without);
        if (name == "Picture_Airfoil") {
            // Unfocused the surface shows its picture exactly; the frame touches only its edge.
            QCOMPARE(without.convertToFormat(QImage::Format_RGB32), s.window.picture());
            // Leaves out the outermost row and column on each side: for the 800 by 200 picture it
            // compares y from 1 to 198 and x from 1 to 798. A focus frame wider than one pixel
            // fails here.
            for (int y = 1; y + 1 < with.height(); ++y) {
                for (int x = 1; x + 1 < with.width(); ++x) {
                    QCOMPARE(with.pixel(x, y), without.pixel(x, y));
                }
            }
        }
    }

    // The About window must not block the main one: it is not modal, and a read, a Calculate and a
    // bar step all work while it is open. cleanup closes it afterwards.
    void handlersWorkWithTheAboutWindowOpen() {
        Session s;
        s.window.show();
        s.action("Mn_About")->trigger();
        QVERIFY(Form_About::current());
        QVERIFY(Form_About::current()->isVisible());
        QVERIFY(!Form_About::current()->isModal());
        s.open(airfoils + "naca0006.arf");
        s.calculate();
        s.step("HScroll_X0", QAbstractSlider::SliderSingleStepAdd);
        QVERIFY(s.user.messages.isEmpty());
        // One drawing for the Open, two for the Calculate (the scale bar going from 1 to 0, then
        // its own), and one for the step of the x bar.
        QCOMPARE(s.shown.count(), 4);
        QCOMPARE(s.state().X0.get(), 0.1);
    }
};

// Builds the QApplication that widgets need and runs the slots of the class. The .moc file is
// included after it because the class with Q_OBJECT is declared in a .cpp file and not in a
// header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
