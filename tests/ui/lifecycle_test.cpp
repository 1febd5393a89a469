// The program ends when its last window closes: closing the main window leaves the About
// window open and the program running; closing the About window then ends it.
#include "fake_dialogs.h"
#include "ui/form_about.h"
#include "ui/form_tavelo7.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

class LifecycleTest : public QObject {
    Q_OBJECT
private slots:
    void programEndsWithTheLastWindow() {
        FakeDialogs user;
        Form_Tavelo7 main(user);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.findChild<QAction*>("Mn_About")->trigger();
        QPointer<Form_About> about = Form_About::current();
        QVERIFY(about);

        QStringList steps;
        QTimer::singleShot(0, [&] {
            main.close();
            steps << "main closed";
            // Still running after the main window has gone: the About window is open.
            QTimer::singleShot(0, [&] {
                steps << QString("about %1").arg(about && about->isVisible() ? "open" : "gone");
                about->close();
                steps << "about closed";
            });
        });
        // Should the program fail to end, this ends the loop with a code the test rejects.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        const int code = QCoreApplication::exec();
        QCOMPARE(code, 0);
        QCOMPARE(steps, QStringList({"main closed", "about open", "about closed"}));
        QVERIFY(!main.isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(about.isNull());
    }
};

QTEST_MAIN(LifecycleTest)
#include "lifecycle_test.moc"
