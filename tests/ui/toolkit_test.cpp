// The toolkit layer: when a scrollbar's Change comes (arrows, track, keys, wheel, drag), how a
// bar shows the focus, the one file-dialog component, and the drawing surface's coordinate
// window.
#include "fake_dialogs.h"
#include "ui/common_dialog.h"
#include "ui/drawing_surface.h"
#include "ui/scroll_bar.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

namespace {
// A small step, a large step and the drag are driven with the mouse at the places the style
// draws the bar's parts.
QPoint centreOf(ScrollBar& bar, QStyle::SubControl part) {
    // The style works out each part's rectangle from this option, filled from the bar's public
    // getters because QScrollBar's own initStyleOption is protected. The result holds only for the
    // bar's present size and slider position, so resize the bar first and ask again after the
    // thumb has moved.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = false;
    if (bar.orientation() == Qt::Horizontal) {
        // QScrollBar sets this flag besides the orientation when it paints itself; a style that
        // reads the flag alone would otherwise lay out the parts of a vertical bar.
        option.state |= QStyle::State_Horizontal;
    }
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar).center();
}

// One event of a mouse wheel over the middle of bar.
void turnWheel(QScrollBar& bar, QPoint angleDelta) {
    // Taken through QRectF to keep the half pixel: a bar of 200 by 17 has its middle at (100,
    // 8.5).
    const QPointF middle = QRectF(bar.rect()).center();
    // The empty QPoint is the pixel delta, so the angle delta alone tells how far the wheel
    // turned.
    QWheelEvent event(middle, bar.mapToGlobal(middle), QPoint(), angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so a caller can check the position and the count of
    // Changes straight away.
    QCoreApplication::sendEvent(&bar, &event);
}
} // namespace

// Qt Test runs each private slot as a test of its own, except that a slot ending in _data fills
// the table for the slot with the rest of its name, which then runs once per row. The tests share
// no state: each builds the bars, dialogs or images it needs.
class ToolkitTest : public QObject {
    Q_OBJECT
private slots:
    void scrollBarStartsAsSet() {
        // The braces give the minimum, the maximum, the small step, the large step and the
        // starting position, in that order; the bars built further down rely on it.
        ScrollBar bar(Qt::Horizontal, {-5, 50, 1, 5, 1});
        QCOMPARE(bar.minimum(), -5);
        QCOMPARE(bar.maximum(), 50);
        QCOMPARE(bar.singleStep(), 1);
        QCOMPARE(bar.pageStep(), 5);
        QCOMPARE(bar.position(), 1);
    }

    void changeComesInsideTheCallThatSetsADifferentPosition() {
        ScrollBar bar(Qt::Horizontal, {-50, 50, 1, 5, 0});
        // A value outside the range of -50 to 50, so it cannot pass for a position the handler
        // read.
        int positionSeen = 999;
        int changes = 0;
        connect(&bar, &ScrollBar::Change, [&] {
            ++changes;
            // Read inside the handler, which shows that the new position is already in place when
            // Change comes, not just after setPosition returns.
            positionSeen = bar.position();
        });
        bar.setPosition(7);
        QCOMPARE(changes, 1); // before setPosition returned
        QCOMPARE(positionSeen, 7);
        bar.setPosition(7);
        QCOMPARE(changes, 1); // the position it has: no Change
        bar.setPosition(-7);
        QCOMPARE(changes, 2);
    }

    void nestedChangeRunsBeforeTheOuterHandlerGoesOn() {
        ScrollBar outer(Qt::Horizontal, {0, 10, 1, 5, 0});
        // Starts at 1 so that the outer handler's setPosition(0) is a real change; from 0 it would
        // give no Change and the nested event would be lost.
        ScrollBar inner(Qt::Horizontal, {0, 10, 1, 5, 1});
        QStringList events;
        connect(&inner, &ScrollBar::Change, [&] { events << "inner Change"; });
        connect(&outer, &ScrollBar::Change, [&] {
            events << "outer begins";
            inner.setPosition(0);
            events << "outer ends";
        });
        outer.setPosition(3);
        // "inner Change" stands between the two outer entries only if setPosition runs its
        // handlers at once; a queued Change would come after "outer ends" or not at all before
        // this check.
        QCOMPARE(events, QStringList({"outer begins", "inner Change", "outer ends"}));
    }

    void stepsByArrowTrackAndKeyboard() {
        ScrollBar bar(Qt::Horizontal, {-50, 50, 1, 5, 0});
        // The size has to be set before centreOf is called, since the places of the arrows and the
        // track follow from it.
        bar.resize(400, 17);
        QSignalSpy changes(&bar, &ScrollBar::Change);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, centreOf(bar, QStyle::SC_ScrollBarAddLine));
        QCOMPARE(bar.position(), 1);
        QCOMPARE(changes.count(), 1);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, centreOf(bar, QStyle::SC_ScrollBarSubLine));
        QCOMPARE(bar.position(), 0);
        QCOMPARE(changes.count(), 2);
        // A click in the track beyond the thumb is the large step, not a jump to the spot.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(370, 8));
        // At 0 in a range of -50 to 50 the thumb is in the middle of the 400 pixels, so x = 370 is
        // far to its right. Going to that spot would give a position near the maximum; the large
        // step gives 0 + 5 = 5.
        QCOMPARE(bar.position(), 5);
        QCOMPARE(changes.count(), 3);
    }

    void keys_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("position");
        // The table holds the orientation and the key as int; keys() casts both back to their Qt
        // types.
        const int h = Qt::Horizontal;
        const int v = Qt::Vertical;
        QTest::newRow("horizontal, Right") << h << int(Qt::Key_Right) << 1;
        QTest::newRow("horizontal, Left") << h << int(Qt::Key_Left) << -1;
        QTest::newRow("horizontal, Page Down") << h << int(Qt::Key_PageDown) << 5;
        QTest::newRow("vertical, Down") << v << int(Qt::Key_Down) << 1;
        QTest::newRow("vertical, Up") << v << int(Qt::Key_Up) << -1;
        QTest::newRow("vertical, Page Up") << v << int(Qt::Key_PageUp) << -5;
        // End goes from 0 straight to the maximum of 20, and keys() still expects a single Change
        // for the whole way.
        QTest::newRow("vertical, End") << v << int(Qt::Key_End) << 20;
    }
    void keys() {
        QFETCH(int, orientation);
        QFETCH(int, key);
        QFETCH(int, position);
        ScrollBar bar(Qt::Orientation(orientation), {-20, 20, 1, 5, 0});
        QSignalSpy changes(&bar, &ScrollBar::Change);
        QTest::keyClick(&bar, Qt::Key(key));
        QCOMPARE(bar.position(), position);
        // One key press is one Change, however far the position moves.
        QCOMPARE(changes.count(), 1);
    }

    void wheel_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<QPoint>>("turns"); // angle deltas, 120 to a notch
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("changes");
        const int h = Qt::Horizontal;
        const int v = Qt::Vertical;
        using Turns = QList<QPoint>;
        QTest::newRow("vertical, a notch back") << v << 0 << Turns{{0, -120}} << 1 << 1;
        QTest::newRow("vertical, a notch forward") << v << 0 << Turns{{0, 120}} << -1 << 1;
        // Two notches in one event are two small steps, each with its own Change: from 0 to 2 by
        // way of 1.
        QTest::newRow("vertical, two notches at once") << v << 0 << Turns{{0, -240}} << 2 << 2;
        // A horizontal bar also takes the upright wheel: a notch forward goes back one small step,
        // from 1 to 0.
        QTest::newRow("horizontal, the upright wheel") << h << 1 << Turns{{0, 120}} << 0 << 1;
        QTest::newRow("horizontal, to the right") << h << 0 << Turns{{-120, 0}} << 1 << 1;
        QTest::newRow("horizontal, to the left") << h << 0 << Turns{{120, 0}} << -1 << 1;
        // On a horizontal bar a turn that is mainly upright but has a sideways part is dropped
        // whole: 30 across with 120 upright gives neither a step nor a Change.
        QTest::newRow("horizontal, both ways at once") << h << 0 << Turns{{30, 120}} << 0 << 0;
        // Parts of a notch add up across events: the third -40 completes -120 and gives the step,
        // and the fourth only begins the next notch.
        QTest::newRow("a fine wheel: thirds of a notch")
            << v << 0 << Turns{{0, -40}, {0, -40}, {0, -40}, {0, -40}} << 1 << 1;
        // The 60 forward is dropped when the wheel turns back, so -60 and -60 make a full notch
        // and one step. Were it kept, the sum would be 60 - 60 - 60 = -60 and the bar would not
        // move.
        QTest::newRow("a turn back forgets the part notch")
            << v << 0 << Turns{{0, 60}, {0, -60}, {0, -60}} << 1 << 1;
        QTest::newRow("at the end of the range") << v << 20 << Turns{{0, -120}} << 20 << 0;
    }
    void wheel() {
        QFETCH(int, orientation);
        QFETCH(int, start);
        QFETCH(QList<QPoint>, turns);
        QFETCH(int, position);
        QFETCH(int, changes);
        ScrollBar bar(Qt::Orientation(orientation), {-20, 20, 1, 5, start});
        bar.resize(orientation == Qt::Horizontal ? QSize(200, 17) : QSize(17, 200));
        QSignalSpy changed(&bar, &ScrollBar::Change);
        // The turns of a row all go to the same bar, so a part notch left by one event is still
        // there for the next.
        for (const QPoint turn : turns) {
            turnWheel(bar, turn);
        }
        QCOMPARE(bar.position(), position);
        QCOMPARE(changed.count(), changes);
    }

    void wheelGoesTheWayQtsBarsGo_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPoint>("turn");
        QTest::newRow("vertical, back") << int(Qt::Vertical) << QPoint(0, -120);
        QTest::newRow("vertical, forward") << int(Qt::Vertical) << QPoint(0, 120);
        QTest::newRow("horizontal, upright back") << int(Qt::Horizontal) << QPoint(0, -120);
        QTest::newRow("horizontal, right") << int(Qt::Horizontal) << QPoint(-120, 0);
        QTest::newRow("horizontal, left") << int(Qt::Horizontal) << QPoint(120, 0);
    }
    void wheelGoesTheWayQtsBarsGo() {
        QFETCH(int, orientation);
        QFETCH(QPoint, turn);
        ScrollBar ours(Qt::Orientation(orientation), {-20, 20, 1, 5, 0});
        // Braces are needed here: with parentheses this line would declare a function that takes
        // an Orientation.
        QScrollBar qts{Qt::Orientation(orientation)};
        qts.setRange(-20, 20);
        qts.setValue(0);
        // The list's type is spelled out because &ours and &qts are pointers to different classes,
        // from which no common element type can be deduced.
        for (QScrollBar* bar : std::initializer_list<QScrollBar*>{&ours, &qts}) {
            bar->resize(orientation == Qt::Horizontal ? QSize(200, 17) : QSize(17, 200));
            turnWheel(*bar, turn);
        }
        // Qt's bar takes several small steps a notch; this one exactly one, the same way.
        QVERIFY(qts.value() != 0);
        // Only the sign of Qt's value counts here. The check before this one rules out 0, which
        // would otherwise be taken for a move towards the minimum.
        QCOMPARE(ours.position(), qts.value() > 0 ? 1 : -1);
    }

    void wheelWhileTheThumbIsHeldDoesNothing() {
        ScrollBar bar(Qt::Horizontal, {-50, 50, 1, 5, 0});
        bar.resize(200, 17);
        QSignalSpy changes(&bar, &ScrollBar::Change);
        // Puts the bar in the state of a held thumb without any mouse event.
        bar.setSliderDown(true);
        turnWheel(bar, {0, -120});
        // Released before the checks, so a step that was merely put off until the release would be
        // caught as well. Without the hold, this notch would move the bar from 0 to 1.
        bar.setSliderDown(false);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(bar.position(), 0);
    }

    void focusIsShown_data() {
        QTest::addColumn<int>("orientation");
        QTest::newRow("horizontal") << int(Qt::Horizontal);
        QTest::newRow("vertical") << int(Qt::Vertical);
    }
    void focusIsShown() {
        QFETCH(int, orientation);
        QWidget window;
        // The window owns the bar and the button as their parent and deletes them when it goes out
        // of scope.
        auto* bar = new ScrollBar(Qt::Orientation(orientation), {-20, 20, 1, 5, 0}, &window);
        bar->setGeometry(orientation == Qt::Horizontal ? QRect(0, 0, 137, 17)
                                                       : QRect(0, 0, 17, 201));
        auto* other = new QPushButton(QStringLiteral("other"), &window);
        // Placed below both shapes of the bar, the taller of which ends at y = 201, so the button
        // never covers what is grabbed.
        other->setGeometry(0, 210, 60, 20);
        window.show();
        // A widget has the focus only while its window is the active one, so hasFocus() could not
        // become true without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Gives the focus to the button first, so that the first picture is surely of the bar
        // without it.
        other->setFocus();
        QVERIFY(!bar->hasFocus());
        const QImage without = bar->grab().toImage();
        bar->setFocus();
        QVERIFY(bar->hasFocus());
        const QImage with = bar->grab().toImage();
        QVERIFY(with != without);
        other->setFocus();
        // The picture must return exactly to the first one: nothing of the focus mark may stay
        // behind once the focus has gone.
        QCOMPARE(bar->grab().toImage(), without);
    }

    void stepAtTheEndOfTheRangeIsNoChange() {
        ScrollBar bar(Qt::Vertical, {-20, 20, 1, 5, 20});
        QSignalSpy changes(&bar, &ScrollBar::Change);
        // Both steps would pass the maximum, to 21 and 25; each is held at 20, which is the
        // position the bar already has.
        bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(bar.position(), 20);
    }

    void dragGivesOneChangeOnRelease() {
        ScrollBar bar(Qt::Horizontal, {-50, 50, 1, 5, 0});
        QSignalSpy changes(&bar, &ScrollBar::Change);
        bar.setSliderDown(true);
        bar.setSliderPosition(12);
        bar.setSliderPosition(20);
        // While the thumb is held, only the slider position moves, to 12 and then 20; position()
        // keeps the value from before the drag until the release.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(bar.position(), 0);
        bar.setSliderDown(false);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(bar.position(), 20);

        // Dragged away and back to where it started: the position did not change.
        bar.setSliderDown(true);
        bar.setSliderPosition(30);
        bar.setSliderPosition(20);
        bar.setSliderDown(false);
        // Still the one Change of the first drag: the second went from 20 to 30 and back to 20,
        // and the release compares only where it began and ended.
        QCOMPARE(changes.count(), 1);
    }

    void dragWithTheMouse() {
        ScrollBar bar(Qt::Horizontal, {-50, 50, 1, 5, 0});
        bar.resize(400, 17);
        QSignalSpy changes(&bar, &ScrollBar::Change);
        // Found before the press, because the thumb's rectangle moves along with the slider
        // position.
        const QPoint thumb = centreOf(bar, QStyle::SC_ScrollBarSlider);
        QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(&bar, thumb + QPoint(60, 0));
        QTest::mouseMove(&bar, thumb + QPoint(120, 0));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(bar.position(), 0);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb + QPoint(120, 0));
        QCOMPARE(changes.count(), 1);
        // How many steps 120 pixels make depends on the style's thumb and arrow sizes, so only the
        // direction is checked.
        QVERIFY(bar.position() > 0);
    }

    void dialogFilter_data() {
        QTest::addColumn<QString>("pipe");
        QTest::addColumn<QString>("dialog");
        // An entry named by its own patterns is the pattern list alone, which the dialogs show
        // as it is.
        QTest::newRow("open") << "*.arf|*.arf"
                              << "*.arf";
        // A bar at the end closes the last entry and starts no empty one.
        QTest::newRow("save, trailing bar") << "*.arf|*.arf|"
                                            << "*.arf";
        QTest::newRow("dat") << "*.dat|*.dat|"
                             << "*.dat";
        QTest::newRow("named") << "Airfoils|*.arf"
                               << "Airfoils (*.arf)";
        // The text is pairs of a name and its patterns. Within a pair the semicolon between
        // patterns becomes a space, and the pairs are joined by two semicolons, the form Qt's file
        // dialogs take.
        QTest::newRow("two entries") << "Airfoils|*.arf;*.ARF|All files|*"
                                     << "Airfoils (*.arf *.ARF);;All files (*)";
    }
    void dialogFilter() {
        QFETCH(QString, pipe);
        QFETCH(QString, dialog);
        QCOMPARE(CommonDialog::dialogFilter(pipe), dialog);
    }

    void fileDialogOffersThePathChosenLast() {
        FakeDialogs user;
        CommonDialog dialog(user);
        dialog.setFilter("*.arf|*.arf");
        // The answers are used up in order, one for each dialog shown; a null string stands for a
        // dialog the user dismisses.
        user.openAnswers = {QString("/data/a.arf"), QString()};
        QVERIFY(dialog.ShowOpen(nullptr));
        QCOMPARE(dialog.FileName(), QString("/data/a.arf"));
        dialog.fileDone();                  // the window read it
        QVERIFY(!dialog.ShowOpen(nullptr)); // dismissed: the name stays
        QCOMPARE(dialog.FileName(), QString("/data/a.arf"));

        dialog.setFilter("*.arf|*.arf|");
        dialog.setAskBeforeOverwrite(true);
        user.saveAnswers = {QString("/data/b.arf")};
        QVERIFY(dialog.ShowSave(nullptr));
        QCOMPARE(dialog.FileName(), QString("/data/b.arf"));

        QCOMPARE(user.openRequests.size(), 2);
        QCOMPARE(user.openRequests[0].startPath, QString());
        // The second dialog starts on a.arf because fileDone() followed the first choice. The
        // dismissal changes nothing, so the save dialog below starts there too.
        QCOMPARE(user.openRequests[1].startPath, QString("/data/a.arf"));
        QCOMPARE(user.openRequests[0].filter, QString("*.arf"));
        QCOMPARE(user.saveRequests.size(), 1);
        QCOMPARE(user.saveRequests[0].startPath, QString("/data/a.arf"));
        QCOMPARE(user.saveRequests[0].filter, QString("*.arf"));
        QVERIFY(user.saveRequests[0].askBeforeOverwrite);
    }

    void saveDialogOnAnotherStartPath() {
        FakeDialogs user;
        CommonDialog dialog(user);
        user.openAnswers = {QString("/data/a.arf")};
        QVERIFY(dialog.ShowOpen(nullptr));
        dialog.fileDone();
        user.saveAnswers = {QString(), QString("/data/c.dat")};
        // The given path is offered instead of the kept name. It lies in /data, the folder of the
        // last success, so it is passed on unchanged.
        QVERIFY(!dialog.ShowSave(nullptr, "/data/a.dat")); // dismissed: the kept name stays
        QCOMPARE(dialog.FileName(), QString("/data/a.arf"));
        QVERIFY(dialog.ShowSave(nullptr, "/data/a.dat"));
        QCOMPARE(dialog.FileName(), QString("/data/c.dat"));
        QCOMPARE(user.saveRequests.size(), 2);
        QCOMPARE(user.saveRequests[0].startPath, QString("/data/a.dat"));
        QCOMPARE(user.saveRequests[1].startPath, QString("/data/a.dat"));
    }

    void dialogsStartInTheFolderOfTheLastSuccess_data() {
        QTest::addColumn<QString>("done"); // the file last read or written; "" for none yet
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("start");
        // Until a file has been read or written there is no folder to go by, and even an offered
        // name is left out.
        QTest::newRow("nothing done yet, a name") << ""
                                                  << "/proc/x.arf"
                                                  << "";
        QTest::newRow("nothing done yet, no name") << ""
                                                   << ""
                                                   << "";
        QTest::newRow("the file done") << "/data/a.arf"
                                       << "/data/a.arf"
                                       << "/data/a.arf";
        QTest::newRow("another file there") << "/data/a.arf"
                                            << "/data/b.dat"
                                            << "/data/b.dat";
        // A name outside the folder of the last success is replaced by that folder. The match is
        // on the exact folder, so the next row's /data/old counts as elsewhere too.
        QTest::newRow("a file elsewhere") << "/data/a.arf"
                                          << "/proc/x.arf"
                                          << "/data";
        QTest::newRow("a file in a folder below") << "/data/a.arf"
                                                  << "/data/old/a.arf"
                                                  << "/data";
        QTest::newRow("no name") << "/data/a.arf"
                                 << ""
                                 << "/data";
    }
    void dialogsStartInTheFolderOfTheLastSuccess() {
        QFETCH(QString, done);
        QFETCH(QString, offered);
        QFETCH(QString, start);
        FakeDialogs user;
        CommonDialog dialog(user);
        if (!done.isEmpty()) {
            // Setting the name and reporting it done stands in for a successful read or write,
            // with no dialog shown.
            dialog.setFileName(done);
            dialog.fileDone();
        }
        QCOMPARE(dialog.startOn(offered), start);
        user.openAnswers = {QString()};
        user.saveAnswers = {QString()};
        // Both dialogs are dismissed, which leaves the last success as it was, so the save dialog
        // must get the same start as the open dialog before it.
        QVERIFY(!dialog.ShowOpen(nullptr, offered));
        QVERIFY(!dialog.ShowSave(nullptr, offered));
        QCOMPARE(user.openRequests[0].startPath, start);
        QCOMPARE(user.saveRequests[0].startPath, start);
    }

    void aFailedChoiceMovesNoDialog() {
        FakeDialogs user;
        CommonDialog dialog(user);
        user.openAnswers = {QString("/data/a.arf"), QString()};
        QVERIFY(dialog.ShowOpen(nullptr));
        dialog.fileDone();
        user.saveAnswers = {QString("/proc/out.arf"), QString(), QString("/tmp/b.arf"), QString()};
        QVERIFY(dialog.ShowSave(nullptr)); // the write fails: no fileDone
        // The name changes with the choice itself, but the folder the dialogs start in changes
        // only with fileDone(). That is why the next two requests start in /data and not in /proc.
        QCOMPARE(dialog.FileName(), QString("/proc/out.arf"));
        QVERIFY(!dialog.ShowSave(nullptr));
        QVERIFY(!dialog.ShowOpen(nullptr));
        QCOMPARE(user.saveRequests[1].startPath, QString("/data"));
        QCOMPARE(user.openRequests[1].startPath, QString("/data"));
        QVERIFY(dialog.ShowSave(nullptr)); // written
        dialog.fileDone();
        QVERIFY(!dialog.ShowSave(nullptr));
        // The fourth save request: after the write to /tmp was reported done, the kept name lies
        // in the folder of the last success and is offered in full.
        QCOMPARE(user.saveRequests[3].startPath, QString("/tmp/b.arf"));
    }

    void surfaceMapsItsWindowOntoTheImage() {
        QImage result(40, 20, QImage::Format_RGB32);
        {
            // The surface lives only inside this block, so it is gone before the pixels of result
            // are read.
            ImageSurface surface(result, Qt::white);
            surface.clear();
            // y grows upward: top 1, bottom -1; x from 0 to 4.
            surface.setWindow(0.0F, 1.0F, 4.0F, -1.0F);
            // A segment far shorter than a pixel must still leave a mark, here one black pixel.
            surface.segment(1.0F, 0.5F, 1.0F, 0.5F + 1e-6F, Qt::black);
            surface.segment(0.0F, -0.5F, 4.0F, -0.5F, Qt::red);
            surface.circle(3.0F, 0.0F, 0.2F, Qt::blue); // radius 2 pixels
        }
        QCOMPARE(result.pixelColor(10, 5), QColor(Qt::black));
        QCOMPARE(result.pixelColor(0, 15), QColor(Qt::red));
        // x = 4 maps to 40, one past the last column, so the line has to reach column 39.
        QCOMPARE(result.pixelColor(39, 15), QColor(Qt::red));
        QCOMPARE(result.pixelColor(32, 10), QColor(Qt::blue));
        QCOMPARE(result.pixelColor(28, 10), QColor(Qt::blue));
        // The centre stays white: the circle is an outline, two pixels out on either side at 28
        // and 32.
        QCOMPARE(result.pixelColor(30, 10), QColor(Qt::white));
        QCOMPARE(result.pixelColor(20, 2), QColor(Qt::white));
    }
};

QTEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"
