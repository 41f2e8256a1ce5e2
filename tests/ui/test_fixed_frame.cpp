#include "ui/frame/FixedFrame.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

// A fixed-size window asked to maximise or go full screen stays at its size, in the
// normal state (on Wayland the e2e test drives this through weston itself). The request
// comes as the desktop's would, through the window's handle, and what counts is the
// window once the event loop has carried it out; without FixedFrame, Qt lets the request
// hold.
class TestFixedFrame : public QObject {
    Q_OBJECT

    static void Settle() {
        // The platform's answer to a state request comes back through the event loop.
        for (int turn = 0; turn < 5; ++turn) {
            QTest::qWait(20);
        }
    }

private slots:
    void RequestsToTakeTheScreenAreUndone_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("fixed");
        for (const bool fixed : {false, true}) {
            const char* const how = fixed ? "" : ", without FixedFrame";
            QTest::addRow("maximised%s", how) << int(Qt::WindowMaximized) << fixed;
            QTest::addRow("full screen%s", how) << int(Qt::WindowFullScreen) << fixed;
            QTest::addRow("both%s", how)
                << int(Qt::WindowMaximized | Qt::WindowFullScreen) << fixed;
        }
    }
    void RequestsToTakeTheScreenAreUndone() {
        QFETCH(int, state);
        QFETCH(bool, fixed);
        QWidget window;
        window.setFixedSize(237, 211);
        if (fixed) {
            new gbcode::FixedFrame(window);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        window.windowHandle()->setWindowStates(Qt::WindowStates(state));
        Settle();
        if (!fixed) {
            QCOMPARE(window.windowState(), Qt::WindowStates(state));
            return;
        }
        QCOMPARE(window.windowState(), Qt::WindowNoState);
        QCOMPARE(window.windowHandle()->windowStates(), Qt::WindowNoState);
        QCOMPARE(window.size(), QSize(237, 211));
        QVERIFY(window.isVisible());
    }

    void MinimisedIsLeftAlone() {
        QWidget window;
        window.setFixedSize(237, 211);
        new gbcode::FixedFrame(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.windowHandle()->setWindowStates(Qt::WindowMinimized);
        Settle();
        QCOMPARE(window.windowState(), Qt::WindowMinimized);
    }
};

QTEST_MAIN(TestFixedFrame)
#include "test_fixed_frame.moc"
