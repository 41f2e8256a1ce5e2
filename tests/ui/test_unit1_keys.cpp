// Focus, the keys that move it or run nothing, and the buttons.
#include "tests/support/TypeText.h"
#include "tests/ui/FormFixture.h"
#include "ui/look/FlatButton.h"

#include <QApplication>
#include <QListView>

using gbcode::TypeText;

class TestUnit1Keys : public QObject, gbcode::FormFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(Open()); }
    void cleanup() { Close(); }

    // ----- focus and keys

    void TabOrderWraps() {
        const QList<QWidget*> order{form_->ComboBox1, form_->ComboBox2, form_->Edit2,
                                    form_->ListBox1};
        for (int step = 1; step <= 8; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[step % 4]);
        }
        for (int step = 7; step >= 0; --step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), order[step % 4]);
        }
    }

    void TabWithControlOrAltDoesNothing() {
        for (QWidget* control :
             QList<QWidget*>{form_->ComboBox1, form_->ComboBox2, form_->Edit2, form_->ListBox1}) {
            Focus(control);
            for (const Qt::KeyboardModifiers modifiers :
                 {Qt::KeyboardModifiers(Qt::ControlModifier),
                  Qt::KeyboardModifiers(Qt::AltModifier),
                  Qt::ControlModifier | Qt::ShiftModifier}) {
                QTest::keyClick(control, Qt::Key_Tab, modifiers);
                QCOMPARE(QApplication::focusWidget(), control);
            }
        }
        QCOMPARE(Fields(), (QList<QByteArray>{"", "", ""}));
        QCOMPARE(shell_->runs, 0);
    }

    // Alt and the Super key (Qt's Meta) make a key a command: its letter or digit types
    // nothing in any field, and no handler runs.
    void CommandKeyWithALetterTypesNothing() {
        const QList<std::pair<QWidget*, QChar>> fields{{form_->ComboBox1, u'1'},
                                                       {form_->ComboBox2, u'a'},
                                                       {form_->Edit2, u'b'},
                                                       {form_->ListBox1, u'b'}};
        for (const auto& [control, typed] : fields) {
            Focus(control);
            for (const Qt::KeyboardModifier modifier : {Qt::AltModifier, Qt::MetaModifier}) {
                const auto key = static_cast<Qt::Key>(typed.toUpper().unicode());
                QTest::sendKeyEvent(QTest::Click, control, key, QString(typed), modifier);
                QVERIFY2(Fields() == (QList<QByteArray>{"", "", ""}),
                         qPrintable(control->objectName()));
                QVERIFY(form_->ListBox1->selectionModel()->selectedRows().isEmpty());
            }
        }
        QCOMPARE(shell_->runs, 0);
    }

    void EnteringTheInternalCodeBoxByKeyboardSelectsAll() {
        Focus(form_->Edit2);
        TypeText(form_->Edit2, QStringLiteral("B0A1"));
        Focus(form_->ComboBox2);
        QTest::keyClick(form_->ComboBox2, Qt::Key_Tab);
        QVERIFY(form_->Edit2->hasFocus());
        QCOMPARE(form_->Edit2->selectedText(), QStringLiteral("B0A1"));
    }

    void EnterAndEscapeDoNothing() {
        QTest::keyClick(form_->ComboBox1, '1');
        shell_->Reset();
        for (QWidget* control :
             QList<QWidget*>{form_->ComboBox1, form_->ComboBox2, form_->Edit2, form_->ListBox1}) {
            Focus(control);
            QTest::keyClick(control, Qt::Key_Return);
            QTest::keyClick(control, Qt::Key_Escape);
        }
        QVERIFY(form_->isVisible());
        QCOMPARE(shell_->runs, 0);
        QCOMPARE(Fields(), (QList<QByteArray>{"1601", "\xB0\xA1", "B0A1"}));
    }

    void FocusComesBackOnReactivation() {
        Focus(form_->Edit2);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!form_->Edit2->hasFocus());
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QVERIFY(form_->Edit2->hasFocus());
    }

    // ----- the buttons

    void ButtonsRunTheCommands() {
        QTest::mouseClick(form_->SpeedButton2, Qt::LeftButton);
        QCOMPARE(shell_->abouts, 1);
        QCOMPARE(shell_->terminates, 0);
        QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton);
        QCOMPARE(shell_->terminates, 1);
        QCOMPARE(shell_->runs, 2);
        QVERIFY(form_->ComboBox1->hasFocus());
    }

    void ReleaseOutsideRunsNothing() {
        const QPoint centre = form_->SpeedButton1->rect().center();
        QTest::mousePress(form_->SpeedButton1, Qt::LeftButton, {}, centre);
        QTest::mouseMove(form_->SpeedButton1, QPoint(-30, -30));
        QTest::mouseRelease(form_->SpeedButton1, Qt::LeftButton, {}, QPoint(-30, -30));
        QCOMPARE(shell_->terminates, 0);
        QCOMPARE(shell_->runs, 0);
    }
};

QTEST_MAIN(TestUnit1Keys)
#include "test_unit1_keys.moc"
