// The toolkit layer: when a scrollbar's Change comes, the one file-dialog component, and the
// drawing surface's coordinate window.
#include "fake_dialogs.h"
#include "ui/common_dialog.h"
#include "ui/drawing_surface.h"
#include "ui/scroll_bar.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {
// A small step, a large step and the drag are driven with the mouse at the places the style
// draws the bar's parts.
QPoint centreOf(ScrollBar& bar, QStyle::SubControl part) {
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
        option.state |= QStyle::State_Horizontal;
    }
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar).center();
}
} // namespace

class ToolkitTest : public QObject {
    Q_OBJECT
private slots:
    void scrollBarStartsAsSet() {
        ScrollBar bar(Qt::Horizontal, {-5, 50, 1, 5, 1});
        QCOMPARE(bar.minimum(), -5);
        QCOMPARE(bar.maximum(), 50);
        QCOMPARE(bar.singleStep(), 1);
        QCOMPARE(bar.pageStep(), 5);
        QCOMPARE(bar.position(), 1);
    }

    void changeComesInsideTheCallThatSetsADifferentPosition() {
        ScrollBar bar(Qt::Horizontal, {-50, 50, 1, 5, 0});
        int positionSeen = 999;
        int changes = 0;
        connect(&bar, &ScrollBar::Change, [&] {
            ++changes;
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
        ScrollBar inner(Qt::Horizontal, {0, 10, 1, 5, 1});
        QStringList events;
        connect(&inner, &ScrollBar::Change, [&] { events << "inner Change"; });
        connect(&outer, &ScrollBar::Change, [&] {
            events << "outer begins";
            inner.setPosition(0);
            events << "outer ends";
        });
        outer.setPosition(3);
        QCOMPARE(events, QStringList({"outer begins", "inner Change", "outer ends"}));
    }

    void stepsByArrowTrackAndKeyboard() {
        ScrollBar bar(Qt::Horizontal, {-50, 50, 1, 5, 0});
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
        QCOMPARE(bar.position(), 5);
        QCOMPARE(changes.count(), 3);
    }

    void keys_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("position");
        const int h = Qt::Horizontal;
        const int v = Qt::Vertical;
        QTest::newRow("horizontal, Right") << h << int(Qt::Key_Right) << 1;
        QTest::newRow("horizontal, Left") << h << int(Qt::Key_Left) << -1;
        QTest::newRow("horizontal, Page Down") << h << int(Qt::Key_PageDown) << 5;
        QTest::newRow("vertical, Down") << v << int(Qt::Key_Down) << 1;
        QTest::newRow("vertical, Up") << v << int(Qt::Key_Up) << -1;
        QTest::newRow("vertical, Page Up") << v << int(Qt::Key_PageUp) << -5;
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
        QCOMPARE(changes.count(), 1);
    }

    void stepAtTheEndOfTheRangeIsNoChange() {
        ScrollBar bar(Qt::Vertical, {-20, 20, 1, 5, 20});
        QSignalSpy changes(&bar, &ScrollBar::Change);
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
        QCOMPARE(changes.count(), 1);
    }

    void dragWithTheMouse() {
        ScrollBar bar(Qt::Horizontal, {-50, 50, 1, 5, 0});
        bar.resize(400, 17);
        QSignalSpy changes(&bar, &ScrollBar::Change);
        const QPoint thumb = centreOf(bar, QStyle::SC_ScrollBarSlider);
        QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(&bar, thumb + QPoint(60, 0));
        QTest::mouseMove(&bar, thumb + QPoint(120, 0));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(bar.position(), 0);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb + QPoint(120, 0));
        QCOMPARE(changes.count(), 1);
        QVERIFY(bar.position() > 0);
    }

    void dialogFilter_data() {
        QTest::addColumn<QString>("pipe");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("open") << "*.arf|*.arf"
                              << "*.arf (*.arf)";
        QTest::newRow("save, trailing bar") << "*.arf|*.arf|"
                                            << "*.arf (*.arf)";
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
        user.openAnswers = {QString("/data/a.arf"), QString()};
        QVERIFY(dialog.ShowOpen(nullptr));
        QCOMPARE(dialog.FileName(), QString("/data/a.arf"));
        QVERIFY(!dialog.ShowOpen(nullptr)); // dismissed: the name stays
        QCOMPARE(dialog.FileName(), QString("/data/a.arf"));

        dialog.setFilter("*.arf|*.arf|");
        dialog.setAskBeforeOverwrite(true);
        user.saveAnswers = {QString("/data/b.arf")};
        QVERIFY(dialog.ShowSave(nullptr));
        QCOMPARE(dialog.FileName(), QString("/data/b.arf"));

        QCOMPARE(user.openRequests.size(), 2);
        QCOMPARE(user.openRequests[0].startPath, QString());
        QCOMPARE(user.openRequests[1].startPath, QString("/data/a.arf"));
        QCOMPARE(user.openRequests[0].filter, QString("*.arf (*.arf)"));
        QCOMPARE(user.saveRequests.size(), 1);
        QCOMPARE(user.saveRequests[0].startPath, QString("/data/a.arf"));
        QCOMPARE(user.saveRequests[0].filter, QString("*.arf (*.arf)"));
        QVERIFY(user.saveRequests[0].askBeforeOverwrite);
    }

    void saveDialogOnAnotherStartPath() {
        FakeDialogs user;
        CommonDialog dialog(user);
        user.openAnswers = {QString("/data/a.arf")};
        QVERIFY(dialog.ShowOpen(nullptr));
        user.saveAnswers = {QString(), QString("/data/c.dat")};
        QVERIFY(!dialog.ShowSave(nullptr, "/data/a.dat")); // dismissed: the kept name stays
        QCOMPARE(dialog.FileName(), QString("/data/a.arf"));
        QVERIFY(dialog.ShowSave(nullptr, "/data/a.dat"));
        QCOMPARE(dialog.FileName(), QString("/data/c.dat"));
        QCOMPARE(user.saveRequests.size(), 2);
        QCOMPARE(user.saveRequests[0].startPath, QString("/data/a.dat"));
        QCOMPARE(user.saveRequests[1].startPath, QString("/data/a.dat"));
    }

    void surfaceMapsItsWindowOntoTheImage() {
        QImage result(40, 20, QImage::Format_RGB32);
        {
            ImageSurface surface(result, Qt::white);
            surface.clear();
            // y grows upward: top 1, bottom -1; x from 0 to 4.
            surface.setWindow(0.0F, 1.0F, 4.0F, -1.0F);
            surface.segment(1.0F, 0.5F, 1.0F, 0.5F + 1e-6F, Qt::black);
            surface.segment(0.0F, -0.5F, 4.0F, -0.5F, Qt::red);
            surface.circle(3.0F, 0.0F, 0.2F, Qt::blue); // radius 2 pixels
        }
        QCOMPARE(result.pixelColor(10, 5), QColor(Qt::black));
        QCOMPARE(result.pixelColor(0, 15), QColor(Qt::red));
        QCOMPARE(result.pixelColor(39, 15), QColor(Qt::red));
        QCOMPARE(result.pixelColor(32, 10), QColor(Qt::blue));
        QCOMPARE(result.pixelColor(28, 10), QColor(Qt::blue));
        QCOMPARE(result.pixelColor(30, 10), QColor(Qt::white));
        QCOMPARE(result.pixelColor(20, 2), QColor(Qt::white));
    }
};

QTEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"
