// The internal-code box and the view the core reads and writes the fields through.
#include "tests/support/TypeText.h"
#include "tests/ui/FormFixture.h"

#include <QApplication>
#include <QClipboard>

#include <string>
#include <vector>

using gbcode::TypeText;

class TestUnit1View : public QObject, gbcode::FormFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(Open()); }
    void cleanup() { Close(); }

    // ----- the internal-code box

    void InternalCodeShowsUpperCase() {
        Focus(form_->Edit2);
        TypeText(form_->Edit2, QStringLiteral("b0a1"));
        QCOMPARE(form_->Edit2->text(), QStringLiteral("B0A1"));
        QCOMPARE(form_->Edit2->cursorPosition(), 4);
        QCOMPARE(shell_->runs, 4);
        QCOMPARE(Fields(), (QList<QByteArray>{"1601", "\xB0\xA1", "B0A1"}));

        form_->Edit2->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("c3c3"));
        QTest::keyClick(form_->Edit2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form_->Edit2->text(), QStringLiteral("C3C3"));
        QCOMPARE(Fields(), (QList<QByteArray>{"3535", "\xC3\xC3", "C3C3"}));
    }

    void InvalidInternalCodeIsAnErrorOfThatEvent() {
        form_->SetCodeText("1601");
        Focus(form_->Edit2);
        TypeText(form_->Edit2, QStringLiteral("G0A"));
        QVERIFY(shell_->errors.empty());
        form_->SetCodeText("1601");
        form_->SetCharacterText("\xB0\xA1");
        QTest::keyClick(form_->Edit2, '1');
        QCOMPARE(shell_->errors, std::vector<std::string>{"'$G0' is not a valid integer value"});
        QCOMPARE(Fields(), (QList<QByteArray>{"1601", "\xB0\xA1", "G0A1"}));
        // The next edit is an event of its own, with its own error.
        QTest::keyClick(form_->Edit2, '2');
        QCOMPARE(shell_->errors.size(), std::size_t{2});
    }

    // ----- the view contract

    void SettingABoxRunsNoHandler() {
        form_->SetCodeText("1601");
        form_->SetCharacterText("\xB0\xA2");
        form_->SetCharacterEntry(5);
        form_->SetCodeEntry(9);
        QCOMPARE(shell_->runs + shell_->nestedRuns, 0);
        QCOMPARE(Fields(), (QList<QByteArray>{"1610", "\xB0\xA6", ""}));
        QCOMPARE(form_->ComboBox1->currentIndex(), 9);
    }

    void GetAfterSet_data() {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("character") << QByteArray("\xB0\xA1") << QByteArray("\xB0\xA1") << "啊";
        QTest::newRow("blanks") << QByteArray(" 16 ") << QByteArray(" 16 ") << " 16 ";
        QTest::newRow("control bytes")
            << QByteArray("\x02\x12") << QByteArray("\x02\x12") << "\x02\x12";
        // Bytes that are no CP936 text still read back as given.
        QTest::newRow("bad trail byte")
            << QByteArray("\xB0\x05") << QByteArray("\xB0\x05") << "\uFFFD\x05";
        QTest::newRow("lone lead byte") << QByteArray("\xB0") << QByteArray("\xB0") << "\uFFFD";
        QTest::newRow("undefined bytes")
            << QByteArray("\xFF\xFF") << QByteArray("\xFF\xFF") << "\uF8F5\uF8F5";
        QTest::newRow("ends at a zero byte") << QByteArray("\xB0\xA1\0"
                                                           "1",
                                                           4)
                                             << QByteArray("\xB0\xA1") << "啊";
        // clang-format on
    }
    void GetAfterSet() {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, kept);
        QFETCH(QString, shown);
        const std::string text = given.toStdString();
        form_->SetCodeText(text);
        form_->SetCharacterText(text);
        QCOMPARE(Bytes(form_->CodeText()), kept);
        QCOMPARE(Bytes(form_->CharacterText()), kept);
        QCOMPARE(Edit(form_->ComboBox2).text(), shown);
        // Under four bytes Edit2Change leaves the internal-code box as it is.
        form_->SetInternalCodeText(text);
        QCOMPARE(shell_->runs, 1);
        QCOMPARE(form_->Edit2->text(), shown);
        QCOMPARE(Bytes(form_->InternalCodeText()), kept);
    }

    void SettingTheInternalCodeRunsEdit2ChangeBeforeReturning() {
        form_->SetInternalCodeText("B0A1");
        QCOMPARE(shell_->runs, 1);
        QCOMPARE(Fields(), (QList<QByteArray>{"1601", "\xB0\xA1", "B0A1"}));
        form_->SetInternalCodeText("B0A1");
        QCOMPARE(shell_->runs, 1);
        // Not upper-cased: what is set is what is read.
        form_->SetInternalCodeText("b0a");
        QCOMPARE(Bytes(form_->InternalCodeText()), QByteArray("b0a"));
        QCOMPARE(form_->Edit2->text(), QStringLiteral("b0a"));
        QCOMPARE(shell_->runs, 2);
        // An error of the nested run ends only that run.
        form_->SetInternalCodeText("G0A1");
        QCOMPARE(shell_->errors.size(), std::size_t{1});
        QCOMPARE(Bytes(form_->InternalCodeText()), QByteArray("G0A1"));
    }

    void SettingTheCurrentEntry() {
        QLineEdit& code = Edit(form_->ComboBox1);
        QTest::keyClick(form_->ComboBox1, '1');
        QCOMPARE(form_->CodeEntry(), 0);
        // Already there: text, caret and highlight stay.
        form_->SetCodeEntry(0);
        QCOMPARE(code.selectedText(), QStringLiteral("601"));
        QCOMPARE(code.cursorPosition(), 1);
        form_->SetCodeEntry(1);
        QCOMPARE(code.text(), QStringLiteral("1602"));
        form_->SetCodeEntry(-1);
        QCOMPARE(code.text(), QString());
        // No entry already: a partial code stays.
        form_->SetCodeText("16");
        form_->SetCodeEntry(-1);
        QCOMPARE(code.text(), QStringLiteral("16"));
        form_->SetCodeText(" 1601");
        QCOMPARE(form_->CodeEntry(), -1);
    }

    void FocusTheCharacterBox() {
        form_->FocusCharacterBox();
        QTRY_VERIFY(form_->ComboBox2->hasFocus());
        form_->FocusCharacterBox();
        QVERIFY(form_->ComboBox2->hasFocus());
    }
};

QTEST_MAIN(TestUnit1View)
#include "test_unit1_view.moc"

#include <QApplication>
#include <QClipboard>
