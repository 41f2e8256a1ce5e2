#include "ui/accessibility/FieldBoxAccessible.h"
#include "ui/accessibility/FormAccessibility.h"
#include "ui/accessibility/LineEditAccessible.h"
#include "ui/boxes/KeepHighlightAfterActivation.h"
#include "ui/boxes/KeepHighlightWhenListOpens.h"
#include "ui/boxes/PickOnlyHighlightedRow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

// Each fault of Qt 6.4 that one of the window's workarounds mends, on a bare control:
// present with Qt alone, gone with the workaround. Once a row "Qt alone" fails, that
// version of Qt has mended the fault itself, and the workaround can go.
namespace {

// A window with one editable drop-down box as the window's boxes are set up, with the
// workarounds given installed.
struct BoxWindow {
    explicit BoxWindow(const std::function<void(QComboBox&)>& install) {
        box = new QComboBox(&window);
        box->setEditable(true);
        box->setCompleter(nullptr);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems({"1601", "1602", "1603", "1701"});
        box->setCurrentIndex(-1);
        box->setGeometry(10, 10, 85, 20);
        install(*box);
        window.resize(200, 100);
        window.show();
        box->setFocus();
    }
    QLineEdit& Edit() const { return *box->lineEdit(); }
    // "1601" with "601" highlighted, as completing a typed 1 leaves it.
    void Highlight() const {
        Edit().setText(QStringLiteral("1601"));
        Edit().setSelection(4, -3);
    }

    QWidget window;
    QComboBox* box = nullptr;
};

void Nothing(QComboBox& /*box*/) {}

void AddMendedColumn() {
    QTest::addColumn<bool>("mended");
    QTest::newRow("Qt alone") << false;
    QTest::newRow("mended") << true;
}

#define QCOMPARE_FAULT(seen, mended, what)                                                         \
    QVERIFY2((seen) == !(mended), (mended) ? "the workaround no longer mends: " what               \
                                           : "Qt no longer shows the fault, drop the "             \
                                             "workaround: " what)

// Runs the function in a child process: whether it came back within the time.
bool ReturnsWithin(int ms, const std::function<void()>& function) {
    const pid_t child = fork();
    if (child == 0) {
        function();
        _exit(0);
    }
    for (int waited = 0; waited < ms; waited += 10) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        QTest::qSleep(10);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

// The window's own interface of a control, owned by Qt's cache, which deletes it with
// the control.
QAccessibleInterface* Registered(QAccessibleInterface* own) {
    QAccessible::registerAccessibleInterface(own);
    return own;
}

// Qt's own accessible interface of a line edit, or the window's.
QAccessibleInterface* InterfaceOf(QLineEdit& edit, bool mended) {
    return mended ? Registered(new gbcode::LineEditAccessible(edit))
                  : QAccessible::queryAccessibleInterface(&edit);
}

} // namespace

class TestQtFaults : public QObject {
    Q_OBJECT

private slots:
    // Enter in the open list with no row highlighted (the text is no item): Qt picks the
    // first row, which it made current when the list took the focus.
    void EnterInTheListPicksAnUnhighlightedRow_data() { AddMendedColumn(); }
    void EnterInTheListPicksAnUnhighlightedRow() {
        QFETCH(bool, mended);
        BoxWindow w(mended ? &gbcode::PickOnlyHighlightedRow::Install : &Nothing);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.Edit().setText(QStringLiteral("9"));
        QSignalSpy picked(w.box, &QComboBox::activated);
        w.box->showPopup();
        QTRY_VERIFY(w.box->view()->isVisible());
        QVERIFY(!w.box->view()->selectionModel()->isSelected(w.box->view()->currentIndex()));
        QTest::keyClick(w.box->view(), Qt::Key_Return);
        QTRY_VERIFY(!w.box->view()->isVisible());
        QCOMPARE_FAULT(picked.count() == 1 && w.Edit().text() == "1601", mended,
                       "PickOnlyHighlightedRow");
    }

    // Opening the list right after the window was activated again: the box loses the
    // focus for an ordinary reason, and its line edit drops the highlighted part.
    void OpeningTheListDropsTheHighlight_data() { AddMendedColumn(); }
    void OpeningTheListDropsTheHighlight() {
        QFETCH(bool, mended);
        BoxWindow w(mended ? &gbcode::KeepHighlightWhenListOpens::Install : &Nothing);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.Highlight();
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(!w.window.isActiveWindow());
        QApplication::setActiveWindow(&w.window);
        QTRY_VERIFY(w.window.isActiveWindow());
        w.box->showPopup();
        QTRY_VERIFY(w.box->view()->isVisible());
        QCOMPARE_FAULT(w.Edit().selectedText().isEmpty(), mended, "KeepHighlightWhenListOpens");
        w.box->hidePopup();
    }

    // The platform activates the window and a key opens the list before the event loop
    // turns: the line edit's call left for that turn drops the highlighted part, the
    // focus being the list's by then.
    void ActivationDropsTheHighlightOfAListOpenedAtOnce_data() { AddMendedColumn(); }
    void ActivationDropsTheHighlightOfAListOpenedAtOnce() {
        QFETCH(bool, mended);
        BoxWindow w([mended](QComboBox& box) {
            gbcode::KeepHighlightWhenListOpens::Install(box);
            if (mended) {
                gbcode::KeepHighlightAfterActivation::Install(box);
            }
        });
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.Highlight();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTest::keyClick(w.window.windowHandle(), Qt::Key_F4);
        QTRY_VERIFY(w.box->view()->isVisible());
        QTest::qWait(50);
        QCOMPARE_FAULT(w.Edit().selectedText().isEmpty(), mended, "KeepHighlightAfterActivation");
        w.box->hidePopup();
    }

    // Qt's text interface of a line edit: asked for the word at the end of its text, it
    // loops for ever.
    void WordAtTheEndNeverReturns_data() { AddMendedColumn(); }
    void WordAtTheEndNeverReturns() {
        QFETCH(bool, mended);
        QLineEdit edit(QStringLiteral("1"));
        QAccessibleInterface* iface = InterfaceOf(edit, mended);
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text != nullptr);
        const bool returns = ReturnsWithin(2000, [text] {
            int start = 0;
            int end = 0;
            text->textAtOffset(1, QAccessible::WordBoundary, &start, &end);
        });
        QCOMPARE_FAULT(!returns, mended, "LineEditAccessible");
    }

    // Qt's text interface of a line edit: the attribute run at an offset covers no
    // character.
    void AttributeRunsCoverNoCharacter_data() { AddMendedColumn(); }
    void AttributeRunsCoverNoCharacter() {
        QFETCH(bool, mended);
        QLineEdit edit(QStringLiteral("B0A1"));
        QAccessibleInterface* iface = InterfaceOf(edit, mended);
        int start = -1;
        int end = -1;
        iface->textInterface()->attributes(1, &start, &end);
        QCOMPARE_FAULT(start == end, mended, "LineEditAccessible");
        if (mended) {
            QCOMPARE(start, 0);
            QCOMPARE(end, 4);
        }
    }

    // Qt names an editable drop-down box by its text, so that a filled field loses the
    // caption it is labelled with.
    void ABoxIsNamedByItsText_data() { AddMendedColumn(); }
    void ABoxIsNamedByItsText() {
        QFETCH(bool, mended);
        QWidget window;
        auto* caption = new QLabel(QStringLiteral("区位码"), &window);
        auto* box = new QComboBox(&window);
        box->setEditable(true);
        box->addItem(QStringLiteral("1601"));
        box->setCurrentIndex(0);
        caption->setBuddy(box);
        QAccessibleInterface* iface = mended ? Registered(new gbcode::FieldBoxAccessible(*box))
                                             : QAccessible::queryAccessibleInterface(box);
        QCOMPARE_FAULT(iface->text(QAccessible::Name) == "1601", mended, "FieldBoxAccessible");
        if (mended) {
            QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("区位码"));
        }
    }

    // Qt gives a top-level QWidget the client role, a filler on AT-SPI, where a main
    // window is a frame. Last: the window's reading, once installed, stays for the
    // program's life.
    void AWindowIsAClient_data() { AddMendedColumn(); }
    void AWindowIsAClient() {
        QFETCH(bool, mended);
        if (mended) {
            gbcode::FormAccessibility::Install();
        }
        QWidget window;
        window.setWindowTitle(QStringLiteral("fault"));
        const QAccessible::Role role = QAccessible::queryAccessibleInterface(&window)->role();
        QCOMPARE_FAULT(role == QAccessible::Client, mended, "FormAccessibility's window role");
        if (mended) {
            QCOMPARE(role, QAccessible::Window);
        }
    }
};

QTEST_MAIN(TestQtFaults)
#include "test_qt_faults.moc"
