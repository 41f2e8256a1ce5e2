#include "ui/frame/FixedFrame.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// A fixed-size window asked to maximise or go full screen stays at its size, in the
// normal state (on Wayland the e2e test drives this through weston itself).
class TestFixedFrame : public QObject {
    Q_OBJECT

private slots:
    void RequestsToTakeTheScreenAreUndone_data() {
        QTest::addColumn<int>("state");
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
        QTest::newRow("full screen") << int(Qt::WindowFullScreen);
        QTest::newRow("both") << int(Qt::WindowMaximized | Qt::WindowFullScreen);
    }
    void RequestsToTakeTheScreenAreUndone() {
        QFETCH(int, state);
        QWidget window;
        window.setFixedSize(237, 211);
        new gbcode::FixedFrame(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        window.setWindowState(Qt::WindowStates(state));
        QTRY_COMPARE(window.windowState(), Qt::WindowNoState);
        QCOMPARE(window.size(), QSize(237, 211));
        QVERIFY(window.isVisible());
    }

    void MinimisedIsLeftAlone() {
        QWidget window;
        new gbcode::FixedFrame(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(Qt::WindowMinimized);
        QCOMPARE(window.windowState(), Qt::WindowMinimized);
    }
};

QTEST_MAIN(TestFixedFrame)
#include "test_fixed_frame.moc"
