#include "core/PinyinReferenceList.h"
#include "tests/support/TypeText.h"
#include "ui/lists/Cp936ListModel.h"
#include "ui/lists/ListPrefixSearch.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListView>
#include <QTest>

#include <chrono>
#include <memory>

using gbcode::Cp936ListModel;
using gbcode::ListPrefixSearch;
using gbcode::TypeText;
using namespace std::chrono_literals;

namespace {

// Rows of the reference list (counting from 0).
constexpr int kA = 0;
constexpr int kAi = 7;
constexpr int kBa = 78;
constexpr int kBai = 105;

// The window around the list: records the keys the list leaves to it.
class Window : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

} // namespace

// The list's prefix search over the real reference list, on a clock the test sets.
class TestListPrefixSearch : public QObject {
    Q_OBJECT

    std::chrono::milliseconds now_{};
    std::unique_ptr<Cp936ListModel> model_;
    std::unique_ptr<Window> window_;
    QListView* list_ = nullptr;
    ListPrefixSearch* search_ = nullptr;

    int Selected() const {
        const QModelIndexList rows = list_->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows[0].row() : -1;
    }
    // Types one key at the given time.
    void Key(char key, std::chrono::milliseconds at) {
        now_ = at;
        QTest::keyClick(list_, key);
    }

private slots:
    void init() {
        now_ = 0ms;
        model_ = std::make_unique<Cp936ListModel>(gbcode::PinyinReferenceList());
        window_ = std::make_unique<Window>();
        list_ = new QListView(window_.get());
        list_->setModel(model_.get());
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        search_ = new ListPrefixSearch(*list_, *model_, [this] { return now_; });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() {
        window_.reset();
        model_.reset();
    }

    void SanityOfTheRowsUsed() {
        QCOMPARE(model_->Row(kAi), std::string_view("AI"));
        QCOMPARE(model_->Row(kBa), std::string_view("BA"));
        QCOMPARE(model_->Row(kBai), std::string_view("BAI"));
    }

    void SyllableSelectsItsHeader() {
        Key('b', 0ms);
        Key('a', 100ms);
        QCOMPARE(Selected(), kBa);
        Key('i', 200ms);
        QCOMPARE(Selected(), kBai);
        QCOMPARE(search_->Prefix(), QStringLiteral("bai"));
    }

    void SelectedRowIsScrolledIntoView() {
        Key('r', 0ms);
        Key('u', 10ms);
        const QModelIndex ru = list_->currentIndex();
        QCOMPARE(model_->Row(ru.row()), std::string_view("RU"));
        QVERIFY(list_->viewport()->rect().intersects(list_->visualRect(ru)));
    }

    void RestartsAfter500ms_data() {
        QTest::addColumn<int>("pause");
        QTest::addColumn<int>("row");
        // After "b", "a" either continues the prefix ("ba") or starts afresh ("a").
        QTest::newRow("499 ms continues") << 499 << kBa;
        QTest::newRow("500 ms starts afresh") << 500 << kA;
        QTest::newRow("2 s starts afresh") << 2000 << kA;
    }
    void RestartsAfter500ms() {
        QFETCH(int, pause);
        QFETCH(int, row);
        Key('b', 1000ms);
        Key('a', 1000ms + std::chrono::milliseconds(pause));
        QCOMPARE(Selected(), row);
    }

    // The pause counts from the previous character, not from the first.
    void PauseCountsFromThePreviousCharacter() {
        Key('b', 0ms);
        Key('a', 400ms);
        Key('i', 800ms);
        QCOMPARE(Selected(), kBai);
    }

    void BackspaceShortensThePrefix() {
        Key('b', 0ms);
        Key('a', 10ms);
        Key('i', 20ms);
        now_ = 30ms;
        QTest::keyClick(list_, Qt::Key_Backspace);
        QCOMPARE(search_->Prefix(), QStringLiteral("ba"));
        QCOMPARE(Selected(), kBa);
        QTest::keyClick(list_, Qt::Key_Backspace);
        QTest::keyClick(list_, Qt::Key_Backspace);
        // An empty prefix selects the first row.
        QCOMPARE(search_->Prefix(), QString());
        QCOMPARE(Selected(), kA);
    }

    // Qt's own search would go on to the next row beginning with "A" ("AI").
    void NoMatchLeavesTheSelection() {
        Key('a', 0ms);
        QCOMPARE(Selected(), kA);
        Key('a', 10ms);
        QCOMPARE(Selected(), kA);
        Key('z', 1000ms);
        QCOMPARE(Selected(), kA);
    }

    void LettersWithoutRegardToCase() {
        QTest::keyClick(list_, 'B', Qt::ShiftModifier);
        QTest::keyClick(list_, 'a');
        QCOMPARE(Selected(), kBa);
    }

    void CharacterSelectsItsEntry() {
        TypeText(list_, QStringLiteral("埃"));
        QCOMPARE(model_->Row(Selected()), std::string_view("\xB0\xA3        1603"));
    }

    void InputMethodCommitSearches() {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("埃"));
        QCoreApplication::sendEvent(list_, &commit);
        QCOMPARE(model_->Row(Selected()), std::string_view("\xB0\xA3        1603"));
    }

    void TypedCharactersStayInTheList() {
        TypeText(list_, QStringLiteral("b1 -啊"));
        QVERIFY(window_->keys.isEmpty());
        // Backspace edits the prefix and is left to the window as well.
        QTest::keyClick(list_, Qt::Key_Backspace);
        QCOMPARE(window_->keys, QList<int>{Qt::Key_Backspace});
    }

    void EnterAndEscapeAreNotSearched() {
        Key('b', 0ms);
        Key('a', 10ms);
        QTest::keyClick(list_, Qt::Key_Escape);
        QTest::keyClick(list_, Qt::Key_Return);
        QCOMPARE(search_->Prefix(), QStringLiteral("ba"));
        QCOMPARE(Selected(), kBa);
    }
};

QTEST_MAIN(TestListPrefixSearch)
#include "test_list_prefix_search.moc"
