#include "core/CodeTable.h"
#include "ui/lists/Cp936ListModel.h"

#include <QTest>

#include <array>
#include <string_view>

using gbcode::Cp936ListModel;

namespace {

// Rows with letters, so that case and two-byte characters can be told apart.
constexpr std::array<std::string_view, 6> kRows = {
    "A", "\xB0\xA1        1601", "AI", "Ai lower-case tail", "\x81\x61x", "\x81\x41y",
};

} // namespace

class TestCp936ListModel : public QObject {
    Q_OBJECT

private slots:
    // The model shows the table where it lies: no row is copied.
    void RowsAreTheTablesOwn() {
        const auto codes = gbcode::CodeTable::Builtin().AreaCodeList();
        Cp936ListModel model(codes);
        QCOMPARE(model.rowCount(), static_cast<int>(codes.size()));
        QCOMPARE(static_cast<const void*>(model.Row(0).data()),
                 static_cast<const void*>(codes[0].data()));
        QCOMPARE(model.data(model.index(0)).toString(), QStringLiteral("1601"));
    }

    void ShowsRowsDecoded() {
        Cp936ListModel model(kRows);
        QCOMPARE(model.data(model.index(1)).toString(), QStringLiteral("啊        1601"));
        QVERIFY(!model.data(model.index(1), Qt::DecorationRole).isValid());
        QVERIFY(!model.data(model.index(6)).isValid());
    }

    void IsReadOnly() {
        Cp936ListModel model(kRows);
        QVERIFY(!(model.flags(model.index(0)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(0), QStringLiteral("B")));
        QCOMPARE(model.Row(0), std::string_view("A"));
    }

    void FirstStartingWith_data() {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<int>("row");
        QTest::newRow("empty prefix, first row") << QByteArray() << 0;
        QTest::newRow("first from the top") << QByteArray("A") << 0;
        QTest::newRow("letters without regard to case") << QByteArray("ai") << 2;
        QTest::newRow("longer than some rows") << QByteArray("AI LOWER") << 3;
        QTest::newRow("two-byte character") << QByteArray("\xB0\xA1") << 1;
        QTest::newRow("no match") << QByteArray("B") << -1;
        // A trail byte that looks like a letter is compared exactly, not folded.
        QTest::newRow("trail byte a") << QByteArray("\x81\x61") << 4;
        QTest::newRow("trail byte A") << QByteArray("\x81\x41") << 5;
    }
    void FirstStartingWith() {
        QFETCH(QByteArray, prefix);
        QFETCH(int, row);
        Cp936ListModel model(kRows);
        QCOMPARE(model.FirstStartingWith(std::string_view(prefix.constData(), prefix.size())), row);
    }
};

QTEST_MAIN(TestCp936ListModel)
#include "test_cp936_list_model.moc"
