// The About window: its labels, and one copy at most, discarded on close.
#include "fake_dialogs.h"
#include "ui/form_about.h"
#include "ui/form_tavelo7.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {
// Counts every top-level About window, hidden ones included, so a closed window whose deletion is
// still pending counts until discardClosed() has run.
int aboutWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        count += qobject_cast<Form_About*>(w) ? 1 : 0;
    }
    return count;
}

// WA_DeleteOnClose destroys a window through a posted deferred delete. Sending those events here,
// for all receivers, carries it out at once instead of waiting for an event loop.
void discardClosed() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Qt Test runs the private slots as tests; labels() runs once for each row of labels_data().
class AboutTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test and every data row, even one that failed half-way, so the next starts
    // without an About window.
    void cleanup() {
        if (Form_About::current()) {
            Form_About::current()->close();
        }
        discardClosed();
    }

    // The points column is an upper limit for the font size, and an empty text marks the row whose
    // wording is checked by keywords only.
    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("green");
        QTest::newRow("Label1") << "Label1" << QRect(104, 16, 65, 17) << "Tavelo" << 12.0 << true
                                << true << true;
        QTest::newRow("Label2") << "Label2" << QRect(96, 48, 81, 17) << "Program for" << 9.75
                                << false << false << true;
        QTest::newRow("Label6") << "Label6" << QRect(24, 72, 225, 17) << "" << 9.75 << false
                                << false << true;
        QTest::newRow("Label8") << "Label8" << QRect(48, 128, 185, 17)
                                << "last modified : 25 January 2007" << 8.25 << false << false
                                << false;
    }
    void labels() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, underline);
        QFETCH(bool, green);
        Form_About* about = Form_About::Show();
        auto* label = about->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->geometry(), geometry);
        if (text.isEmpty()) { // the job line: our own words on respacing airfoil coordinates
            QVERIFY(label->text().contains("respacing", Qt::CaseInsensitive));
            QVERIFY(label->text().contains("airfoil", Qt::CaseInsensitive));
        } else {
            QCOMPARE(label->text(), text);
        }
        const QFont font = label->font();
        QCOMPARE(font.family(), Form_About::fontFamily());
        // The size given, or a little less where a stand-in for Verdana needs it to fit.
        QVERIFY(font.pointSizeF() <= points);
        // With another font the size may be up to 2 points smaller: the 8.25 row takes 6.25 to
        // 8.25.
        if (Form_About::fontFamily() == "Verdana") {
            QCOMPARE(font.pointSizeF(), points);
        }
        QVERIFY(font.pointSizeF() >= points - 2.0);
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.underline(), underline);
        const QColor textColour = label->palette().color(QPalette::WindowText);
        if (green) {
            QCOMPARE(textColour, QColor(0, 128, 0));
        } else {
            QCOMPARE(textColour, QApplication::palette().color(QPalette::WindowText));
        }
        QCOMPARE(label->palette().color(QPalette::Window), QColor(255, 255, 192));
    }

    void window() {
        Form_About* about = Form_About::Show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(about->windowTitle(), QString("About"));
        QCOMPARE(about->size(), QSize(285, 213));
        QVERIFY(!about->parentWidget());
        QCOMPARE(about->windowModality(), Qt::NonModal);
        QCOMPARE(about->findChildren<QLabel*>().size(), 4);
        const QImage image = about->grab().toImage();
        // Both pixels lie clear of the labels: y = 200 is below the lowest, which ends at 128 + 17
        // = 145, and x = 280 is right of the widest, which ends at 24 + 225 = 249.
        QCOMPARE(image.pixelColor(5, 200), QColor(255, 255, 192));
        QCOMPARE(image.pixelColor(280, 5), QColor(255, 255, 192));
    }

    void oneCopyBroughtToTheFront() {
        FakeDialogs user;
        Form_Tavelo7 main(user);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QAction* about = main.findChild<QAction*>("Mn_About");
        about->trigger();
        Form_About* first = Form_About::current();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        // The main window must be active first, or the last activation check would pass without
        // the second trigger doing anything.
        main.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        about->trigger();
        QCOMPARE(Form_About::current(), first);
        QCOMPARE(aboutWindows(), 1);
        QVERIFY(first->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), first); // brought to the front
        QVERIFY(user.messages.isEmpty());
    }

    void closingDiscardsIt() {
        // QPointer turns null when the window is destroyed, so it can be tested after the
        // deletion.
        QPointer<Form_About> first = Form_About::Show();
        QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
        first->close();
        // The closed window still exists here, but current() must already have let go of it.
        QVERIFY(!Form_About::current());
        // Shown again before the closed one is gone: a new window, never the dying one.
        Form_About* second = Form_About::Show();
        // Comparing addresses proves something only because the first window is not yet freed, so
        // its memory cannot have been reused.
        QVERIFY(second != first.data());
        discardClosed();
        QVERIFY(first.isNull());
        // Holds only after discardClosed(): before it, the closed window would be counted too.
        QCOMPARE(aboutWindows(), 1);
        QVERIFY(second->isVisible());
        QCOMPARE(second->findChild<QLabel*>("Label1")->text(), QString("Tavelo"));
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below
// it.
QTEST_MAIN(AboutTest)
#include "about_test.moc"
