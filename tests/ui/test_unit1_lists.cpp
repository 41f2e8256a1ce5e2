// The reference list: its search and the input method over it.
#include "tests/support/TypeText.h"
#include "tests/ui/FormFixture.h"

#include <QInputMethodEvent>
#include <QListView>

using gbcode::TypeText;

class TestUnit1Lists : public QObject, gbcode::FormFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(Open()); }
    void cleanup() { Close(); }

    // ----- the reference list

    void ListSearchSelectsTheSyllable() {
        Focus(form_->ListBox1);
        TypeText(form_->ListBox1, QStringLiteral("ba"));
        QCOMPARE(form_->ListBox1->currentIndex().row(), 78);
        QCOMPARE(form_->ListBox1->selectionModel()->selectedRows().size(), 1);
        // Selecting a row changes nothing elsewhere.
        QCOMPARE(Fields(), (QList<QByteArray>{"", "", ""}));
        QCOMPARE(shell_->runs, 0);
        QTest::mouseClick(form_->ListBox1->viewport(), Qt::LeftButton, {},
                          form_->ListBox1->visualRect(form_->ListBox1->currentIndex()).center() +
                              QPoint(0, 24));
        QCOMPARE(form_->ListBox1->currentIndex().row(), 80);
        QCOMPARE(Fields(), (QList<QByteArray>{"", "", ""}));
        QCOMPARE(shell_->runs, 0);
    }

    // The list takes the input method, whichever row is current (Qt's item views take it
    // only for an editable current item), and what it commits is searched.
    void ListBoxTakesTheInputMethod() {
        const auto enabled = [this] {
            QInputMethodQueryEvent query(Qt::ImEnabled);
            QCoreApplication::sendEvent(form_->ListBox1, &query);
            return query.value(Qt::ImEnabled).toBool();
        };
        Focus(form_->ListBox1);
        QVERIFY(enabled());
        QInputMethodEvent composing(QStringLiteral("阿"), {});
        QCoreApplication::sendEvent(form_->ListBox1, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("啊"));
        QCoreApplication::sendEvent(form_->ListBox1, &commit);
        QCOMPARE(form_->ListBox1->currentIndex().data().toString(),
                 QStringLiteral("啊        1601"));
        QVERIFY(enabled());
        QCOMPARE(shell_->runs, 0);
    }
};

QTEST_MAIN(TestUnit1Lists)
#include "test_unit1_lists.moc"
