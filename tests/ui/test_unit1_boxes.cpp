// The drop-down boxes: completion, typing, the input method, the open list.
#include "core/CodeTable.h"
#include "tests/support/TypeText.h"
#include "tests/ui/FormFixture.h"
#include "ui/text/QStringCp936.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>

#include <string>
#include <vector>

using gbcode::TypeText;

class TestUnit1Boxes : public QObject, gbcode::FormFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(Open()); }
    void cleanup() { Close(); }

    // ----- completion in the drop-down boxes

    // Typing 1, 6, 0 and 5 into the empty code box.
    void CodeBoxCompletion() {
        QLineEdit& code = Edit(form_->ComboBox1);
        QTest::keyClick(form_->ComboBox1, '1');
        QCOMPARE(code.text(), QStringLiteral("1601"));
        QCOMPARE(code.selectedText(), QStringLiteral("601"));
        QCOMPARE(code.cursorPosition(), 1);
        QCOMPARE(shell_->runs, 1);
        QCOMPARE(Fields(), (QList<QByteArray>{"1601", "\xB0\xA1", "B0A1"}));
        QCOMPARE(Edit(form_->ComboBox2).text(), QStringLiteral("啊"));

        QTest::keyClick(form_->ComboBox1, '6');
        QCOMPARE(code.text(), QStringLiteral("1601"));
        QCOMPARE(code.selectedText(), QStringLiteral("01"));
        QCOMPARE(code.cursorPosition(), 2);
        QTest::keyClick(form_->ComboBox1, '0');
        QCOMPARE(code.selectedText(), QStringLiteral("1"));
        QCOMPARE(code.cursorPosition(), 3);
        QCOMPARE(shell_->runs, 1);

        QTest::keyClick(form_->ComboBox1, '5');
        QCOMPARE(code.text(), QStringLiteral("1605"));
        QVERIFY(!code.hasSelectedText());
        QCOMPARE(code.cursorPosition(), 4);
        QCOMPARE(shell_->runs, 2);
        QCOMPARE(Fields(), (QList<QByteArray>{"1605", "\xB0\xA5", "B0A5"}));
    }

    void TypingIntoABox_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<int>("cursorAfter");
        QTest::addColumn<int>("runs");
        // clang-format off
        // No item begins with 9: inserted, and the handler runs.
        QTest::newRow("9 into the empty box") << 1 << "" << -1 << 0 << 0 << "9" << "9" << "" << 1 << 1;
        QTest::newRow("partial code completed") << 1 << "16" << -1 << 0 << 2 << "0" << "1601" << "1" << 3 << 1;
        // Without a highlight the whole text is the head, wherever the caret stands.
        QTest::newRow("caret at the start") << 1 << "16" << -1 << 0 << 0 << "0" << "1601" << "1" << 3 << 1;
        QTest::newRow("no match replaces the highlight") << 1 << "1601" << 1 << 3 << 1 << "x" << "1x" << "" << 2 << 1;
        QTest::newRow("no match inserts at the caret") << 1 << "1601" << -1 << 0 << 2 << "7" << "16701" << "" << 3 << 1;
        // The text before the highlighted part is the head, even when the highlight is
        // in the middle.
        QTest::newRow("highlight in the middle") << 1 << "1601" << 1 << 1 << 2 << "7" << "1701" << "01" << 2 << 1;
        QTest::newRow("last digit, nothing left to highlight") << 1 << "1601" << 3 << 1 << 3 << "1" << "1601" << "" << 4 << 0;
        // "5" completes to 5001, "55" to 5501 (each a new item), and "559" to nothing:
        // 5590 to 5594 are not in the table. That handler clears every field.
        QTest::newRow("first item from the top, then none") << 1 << "" << -1 << 0 << 0 << "559" << "" << "" << 0 << 3;
        QTest::newRow("character picks its item") << 2 << "" << -1 << 0 << 0 << "阿" << "阿" << "" << 1 << 1;
        QTest::newRow("latin letter into the character box") << 2 << "" << -1 << 0 << 0 << "a" << "a" << "" << 1 << 1;
        // clang-format on
    }

    void TypingIntoABox() {
        QFETCH(int, box);
        QFETCH(QString, before);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, highlighted);
        QFETCH(int, cursorAfter);
        QFETCH(int, runs);
        QComboBox* combo = Box(box);
        Focus(combo);
        QLineEdit& edit = Edit(combo);
        if (box == 1) {
            form_->SetCodeText(gbcode::QStringCp936::Encode(before));
        }
        if (selectionStart >= 0) {
            edit.setSelection(selectionStart, selectionLength);
        } else {
            edit.setCursorPosition(cursor);
        }
        TypeText(combo, typed);
        QCOMPARE(edit.text(), after);
        QCOMPARE(edit.selectedText(), highlighted);
        QCOMPARE(edit.cursorPosition(), cursorAfter);
        QCOMPARE(shell_->runs, runs);
    }

    // A character committed by an input method completes like a typed one.
    void InputMethodCommitCompletes() {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("1"));
        QCoreApplication::sendEvent(form_->ComboBox1, &commit);
        QCOMPARE(Edit(form_->ComboBox1).text(), QStringLiteral("1601"));
        QCOMPARE(Edit(form_->ComboBox1).selectedText(), QStringLiteral("601"));
        QCOMPARE(shell_->runs, 1);
        QCOMPARE(Fields(), (QList<QByteArray>{"1601", "\xB0\xA1", "B0A1"}));
    }

    // The events ibus sends while the user composes over a selected entry: the preedit
    // (and its updates) in place of the selection, then the commit, or an empty preedit
    // when the user gives up. Fields at 3535 / 妹 / C3C3, the field's whole text
    // selected. No handler runs and no field changes until the commit, which is then
    // typed over the text as it was before the composition; given up, the field is left
    // with its text and selection.
    void InputMethodOverASelection_data() {
        QTest::addColumn<int>("field"); // 1, 2: the boxes; 3: the internal-code box
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QList<QByteArray>>("after");
        QTest::addColumn<int>("runs");
        const QList<QByteArray> mei{"3535", "\xC3\xC3", "C3C3"};
        // clang-format off
        QTest::newRow("character box, commit") << 2 << "啊" << QList<QByteArray>{"1601", "\xB0\xA1", "B0A1"} << 1;
        // As typed: the same entry again runs nothing.
        QTest::newRow("character box, same entry") << 2 << "妹" << mei << 0;
        QTest::newRow("character box, given up") << 2 << "" << mei << 0;
        // No code begins with 啊: inserted, and the chain empties every field.
        QTest::newRow("code box, commit") << 1 << "啊" << QList<QByteArray>{"", "", ""} << 1;
        QTest::newRow("code box, given up") << 1 << "" << mei << 0;
        QTest::newRow("internal-code box, commit") << 3 << "啊" << QList<QByteArray>{"", "", "\xB0\xA1"} << 1;
        QTest::newRow("internal-code box, given up") << 3 << "" << mei << 0;
        // clang-format on
    }
    void InputMethodOverASelection() {
        QFETCH(int, field);
        QFETCH(QString, commit);
        QFETCH(QList<QByteArray>, after);
        QFETCH(int, runs);
        form_->SetInternalCodeText("C3C3");
        shell_->Reset();
        QWidget* target = field == 3 ? static_cast<QWidget*>(form_->Edit2) : Box(field);
        QLineEdit& edit = field == 3 ? *form_->Edit2 : Edit(Box(field));
        Focus(target);
        edit.selectAll();
        const QString before = edit.text();
        const QList<QByteArray> fieldsBefore = Fields();

        for (const QString& preedit : {QStringLiteral("a"), QStringLiteral("阿")}) {
            QInputMethodEvent composing(preedit, {});
            QCoreApplication::sendEvent(target, &composing);
            QCOMPARE(shell_->runs, 0);
            // Qt shows the preedit in place of the selection; the field still holds it.
            QCOMPARE(Fields(), fieldsBefore);
            QCOMPARE(edit.inputMethodQuery(Qt::ImSurroundingText).toString(), QString());
        }
        QInputMethodEvent end;
        end.setCommitString(commit);
        QCoreApplication::sendEvent(target, &end);
        QInputMethodEvent cleared;
        QCoreApplication::sendEvent(target, &cleared);

        QCOMPARE(Fields(), after);
        QCOMPARE(shell_->runs, runs);
        if (commit.isEmpty()) {
            QCOMPARE(edit.selectedText(), before);
        }
    }

    // Keys that only move the caret change nothing.
    void CaretKeysRunNothing() {
        form_->SetCodeText("1605");
        for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right}) {
            QTest::keyClick(form_->ComboBox1, key);
        }
        QTest::keyClick(form_->ComboBox1, Qt::Key_Home);
        QCOMPARE(Edit(form_->ComboBox1).text(), QStringLiteral("1605"));
        QCOMPARE(Edit(form_->ComboBox1).cursorPosition(), 0);
        QCOMPARE(shell_->runs, 0);
    }

    void CharacterBoxHandlersFollow() {
        Focus(form_->ComboBox2);
        TypeText(form_->ComboBox2, QStringLiteral("阿"));
        QCOMPARE(Fields(), (QList<QByteArray>{"1602", "\xB0\xA2", "B0A2"}));
        QCOMPARE(Edit(form_->ComboBox1).text(), QStringLiteral("1602"));
        QCOMPARE(form_->Edit2->text(), QStringLiteral("B0A2"));
    }

    // "ab" starts with a single-byte character: the character box is emptied and keeps
    // the focus.
    void SingleByteTextIsClearedInTheCharacterBox() {
        Focus(form_->ComboBox2);
        TypeText(form_->ComboBox2, QStringLiteral("a"));
        QCOMPARE(Fields(), (QList<QByteArray>{"", "a", ""}));
        TypeText(form_->ComboBox2, QStringLiteral("b"));
        QCOMPARE(Fields(), (QList<QByteArray>{"", "", ""}));
        QVERIFY(form_->ComboBox2->hasFocus());
        QCOMPARE(shell_->runs, 2);
    }

    // What the user types or pastes is held as it reads: cut at the first zero
    // character, each character CP936 cannot hold shown as the "?" the core sees.
    void UserTextIsHeldAsItReads_data() {
        QTest::addColumn<int>("field"); // 1, 2: the drop-down boxes; 3: Edit2
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<QByteArray>>("fields");
        QTest::addColumn<QString>("error");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString zero(QChar(u'\0'));
        // clang-format off
        QTest::newRow("typed bullet") << 2 << false << "•" << "?"
            << QList<QByteArray>{"", "?", ""} << "";
        QTest::newRow("typed emoji, one character") << 1 << false << emoji << "?"
            << QList<QByteArray>{"?", "", ""} << "";
        // The chain writes the character alone back into the box.
        QTest::newRow("character and emoji") << 2 << true << "啊" + emoji << "啊"
            << QList<QByteArray>{"1601", "\xB0\xA1", "B0A1"} << "";
        QTest::newRow("emoji inside a code") << 1 << true << "16" + emoji + "01" << "16?01"
            << QList<QByteArray>{"16?01", "", ""} << "";
        QTest::newRow("internal code and emoji") << 3 << true << "b0a1" + emoji << "B0A1?"
            << QList<QByteArray>{"", "", "B0A1?"} << "'$B0?' is not a valid integer value";
        QTest::newRow("zero inside an internal code") << 3 << true << "B0A1" + zero + "ZZ"
            << "B0A1" << QList<QByteArray>{"1601", "\xB0\xA1", "B0A1"} << "";
        QTest::newRow("zero first") << 3 << true << zero + "B0A1" << ""
            << QList<QByteArray>{"", "", ""} << "";
        QTest::newRow("zero after a code") << 1 << true << "1601" + zero + "junk" << "1601"
            << QList<QByteArray>{"1601", "\xB0\xA1", "B0A1"} << "";
        // Only a-z are upper-cased: É is no CP936 character, é is.
        QTest::newRow("non-ASCII letter not upper-cased") << 3 << false << "é" << "é"
            << QList<QByteArray>{"", "", "\xA8\xA6"} << "";
        // clang-format on
    }
    void UserTextIsHeldAsItReads() {
        QFETCH(int, field);
        QFETCH(bool, paste);
        QFETCH(QString, entered);
        QFETCH(QString, shown);
        QFETCH(QList<QByteArray>, fields);
        QFETCH(QString, error);
        QWidget* widget = field == 3 ? static_cast<QWidget*>(form_->Edit2) : Box(field);
        QLineEdit& edit = field == 3 ? *form_->Edit2 : Edit(Box(field));
        Focus(widget);
        if (paste) {
            QGuiApplication::clipboard()->setText(entered);
            QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
        } else {
            TypeText(widget, entered);
        }
        QCOMPARE(edit.text(), shown);
        QCOMPARE(Fields(), fields);
        const std::vector<std::string> errors = error.isEmpty()
                                                    ? std::vector<std::string>{}
                                                    : std::vector<std::string>{error.toStdString()};
        QCOMPARE(shell_->errors, errors);
    }

    void CaretKeepsItsPlaceWhenTextIsHeld() {
        Focus(form_->Edit2);
        TypeText(form_->Edit2, QStringLiteral("b0a1"));
        form_->Edit2->setCursorPosition(2);
        QGuiApplication::clipboard()->setText(QString::fromUtf8("\xF0\x9F\x98\x80") + "c");
        QTest::keyClick(form_->Edit2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form_->Edit2->text(), QStringLiteral("B0?CA1"));
        QCOMPARE(form_->Edit2->cursorPosition(), 4);
    }

    // Each field takes 32767 characters, as Qt's and Windows' one-line fields do.
    void LongPasteIsCutAtTheFieldLimit() {
        for (QComboBox* box : {form_->ComboBox1, form_->ComboBox2}) {
            Focus(box);
            QGuiApplication::clipboard()->setText(QString(40000, u' '));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(Edit(box).text(), QString(32767, u' '));
        }
        // Cut after C3, which are the last two digits of an internal code from six on.
        Focus(form_->Edit2);
        QGuiApplication::clipboard()->setText(QString(32765, u'0') + "C3ZZ");
        QTest::keyClick(form_->Edit2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Fields(), (QList<QByteArray>{"3535", "\xC3\xC3", "C3C3"}));
        QVERIFY(shell_->errors.empty());
    }

    void Backspace_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursorAfter");
        // clang-format off
        QTest::newRow("removes the highlighted part") << "1601" << 1 << 3 << 1 << "1" << 1;
        QTest::newRow("highlight in the middle") << "1605" << 1 << 2 << 3 << "15" << 1;
        QTest::newRow("character before the caret") << "1605" << -1 << 0 << 2 << "105" << 1;
        QTest::newRow("caret at the start removes nothing")
            << "1605" << -1 << 0 << 0 << "1605" << 0;
        QTest::newRow("empty box") << "" << -1 << 0 << 0 << "" << 0;
        // clang-format on
    }
    void Backspace() {
        QFETCH(QString, before);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(int, cursor);
        QFETCH(QString, after);
        QFETCH(int, cursorAfter);
        QLineEdit& edit = Edit(form_->ComboBox1);
        form_->SetCodeText(before.toStdString());
        if (selectionStart >= 0) {
            edit.setSelection(selectionStart, selectionLength);
        } else {
            edit.setCursorPosition(cursor);
        }
        QTest::keyClick(form_->ComboBox1, Qt::Key_Backspace);
        QCOMPARE(edit.text(), after);
        QCOMPARE(edit.cursorPosition(), cursorAfter);
        QVERIFY(!edit.hasSelectedText());
        // Once, even when nothing was removed.
        QCOMPARE(shell_->runs, 1);
    }

    // Backspace on "1[601]" leaves "1", whose handler clears every field.
    void BackspaceRunsTheHandler() {
        QTest::keyClick(form_->ComboBox1, '1');
        shell_->Reset();
        QTest::keyClick(form_->ComboBox1, Qt::Key_Backspace);
        QCOMPARE(shell_->runs, 1);
        QCOMPARE(Fields(), (QList<QByteArray>{"", "", ""}));
    }

    void ArrowKeys_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("runs");
        // clang-format off
        QTest::newRow("down") << "1601" << int(Qt::Key_Down) << "1602" << 1;
        QTest::newRow("up") << "1602" << int(Qt::Key_Up) << "1601" << 1;
        QTest::newRow("up at the first item") << "1601" << int(Qt::Key_Up) << "1601" << 0;
        QTest::newRow("down from no item") << "" << int(Qt::Key_Down) << "1601" << 1;
        QTest::newRow("page down") << "1601" << int(Qt::Key_PageDown) << "1608" << 1;
        QTest::newRow("page up stops at the first") << "1603" << int(Qt::Key_PageUp) << "1601" << 1;
        // clang-format on
    }
    void ArrowKeys() {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(QString, after);
        QFETCH(int, runs);
        form_->SetCodeText(before.toStdString());
        QTest::keyClick(form_->ComboBox1, Qt::Key(key));
        QCOMPARE(Edit(form_->ComboBox1).text(), after);
        QCOMPARE(shell_->runs, runs);
        if (runs > 0) {
            QCOMPARE(Bytes(form_->CharacterText()),
                     Bytes(std::string(gbcode::CodeTable::Builtin().CharacterAt(
                         gbcode::CodeTable::Builtin().IndexOfCode(after.toStdString())))));
        }
    }

    // With the list open each arrow step sets the text and runs the handler; Enter picks
    // the row and closes the list.
    void StepThroughTheOpenList() {
        QComboBox* box = form_->ComboBox1;
        form_->SetCodeText("1601");
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        QCOMPARE(box->view()->currentIndex().row(), 0);
        QTest::keyClick(box->view(), Qt::Key_Down);
        QCOMPARE(Edit(box).text(), QStringLiteral("1602"));
        QCOMPARE(shell_->runs, 1);
        QTest::keyClick(box->view(), Qt::Key_Down);
        QCOMPARE(Edit(box).text(), QStringLiteral("1603"));
        QCOMPARE(box->view()->currentIndex().row(), 2);
        QCOMPARE(shell_->runs, 2);
        QCOMPARE(Fields(), (QList<QByteArray>{"1603", "\xB0\xA3", "B0A3"}));
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(Edit(box).text(), QStringLiteral("1603"));
    }

    // The open list over a text that is no item (9), so with no row highlighted: Enter
    // and Escape close it and pick nothing, so nothing changes and no handler runs; a
    // step starts from no item, as in the closed box, so Down and Page Down both go to
    // the first item.
    void KeyInTheOpenListOverNoItem_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<QByteArray>>("after");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("open");
        const QList<QByteArray> unchanged{"9", "", ""};
        const QList<QByteArray> first{"1601", "\xB0\xA1", "B0A1"};
        QTest::newRow("Return") << int(Qt::Key_Return) << unchanged << 0 << false;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << unchanged << 0 << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << unchanged << 0 << false;
        QTest::newRow("Down") << int(Qt::Key_Down) << first << 1 << true;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << first << 1 << true;
    }
    void KeyInTheOpenListOverNoItem() {
        QFETCH(int, key);
        QFETCH(QList<QByteArray>, after);
        QFETCH(int, runs);
        QFETCH(bool, open);
        QComboBox* box = form_->ComboBox1;
        QTest::keyClick(box, '9');
        shell_->Reset();
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(box->view()->isVisible());
        QVERIFY(box->view()->selectionModel()->selectedIndexes().isEmpty());
        QTest::keyClick(box->view(), Qt::Key(key));
        QTRY_COMPARE(box->view()->isVisible(), open);
        QCOMPARE(Fields(), after);
        QCOMPARE(shell_->runs, runs);
        box->hidePopup();
    }

    void OpeningTheListKeepsTheHighlight_data() {
        QTest::addColumn<bool>("throughThePlatform");
        QTest::newRow("activated by Qt") << false;
        // The platform's activation, the list opened by F4 before the event loop turns.
        QTest::newRow("activated by the platform, F4 at once") << true;
    }

    // Opening the list keeps the highlighted rest, which typing into the list completes
    // from, also when the window has just been activated again.
    void OpeningTheListKeepsTheHighlight() {
        QFETCH(bool, throughThePlatform);
        QComboBox* box = form_->ComboBox1;
        QTest::keyClick(box, '1');
        QCOMPARE(Edit(box).selectedText(), QStringLiteral("601"));
        QWidget other;
        other.show();
        if (throughThePlatform) {
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            form_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form_.get()));
            QTest::keyClick(form_->windowHandle(), Qt::Key_F4);
        } else {
            QApplication::setActiveWindow(&other);
            QTRY_VERIFY(!form_->isActiveWindow());
            QApplication::setActiveWindow(form_.get());
            QTRY_VERIFY(form_->isActiveWindow());
            box->showPopup();
        }
        QTRY_VERIFY(box->view()->isVisible());
        QCOMPARE(Edit(box).selectedText(), QStringLiteral("601"));
        TypeText(box->view(), QStringLiteral("7"));
        QCOMPARE(Edit(box).text(), QStringLiteral("1701"));
        box->hidePopup();
    }

    // Typing with the list open completes as in the box and moves the list along.
    void TypeIntoTheOpenList() {
        QComboBox* box = form_->ComboBox1;
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        TypeText(box->view(), QStringLiteral("17"));
        QCOMPARE(Edit(box).text(), QStringLiteral("1701"));
        QCOMPARE(Edit(box).selectedText(), QStringLiteral("01"));
        QCOMPARE(box->view()->currentIndex().data().toString(), QStringLiteral("1701"));
        QCOMPARE(shell_->runs, 2);
        box->hidePopup();
    }

    void PickWithTheMouse() {
        QComboBox* box = form_->ComboBox2;
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        const QModelIndex row = box->model()->index(3, 0);
        QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {},
                          box->view()->visualRect(row).center());
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(shell_->runs, 1);
        QCOMPARE(Fields(), (QList<QByteArray>{"1604", "\xB0\xA4", "B0A4"}));
    }

    void DeletePasteCutRunTheHandlerAfterTheChange() {
        QLineEdit& edit = Edit(form_->ComboBox1);
        form_->SetCodeText("1601");
        edit.setCursorPosition(0);
        QTest::keyClick(form_->ComboBox1, Qt::Key_Delete);
        QCOMPARE(edit.text(), QStringLiteral("601"));
        QCOMPARE(shell_->runs, 1);

        form_->SetCodeText("");
        QGuiApplication::clipboard()->setText(QStringLiteral("1602"));
        QTest::keyClick(form_->ComboBox1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shell_->runs, 2);
        QCOMPARE(Fields(), (QList<QByteArray>{"1602", "\xB0\xA2", "B0A2"}));

        edit.selectAll();
        QTest::keyClick(form_->ComboBox1, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1602"));
        QCOMPARE(shell_->runs, 3);
        QCOMPARE(Fields(), (QList<QByteArray>{"", "", ""}));
    }
};

QTEST_MAIN(TestUnit1Boxes)
#include "test_unit1_boxes.moc"
