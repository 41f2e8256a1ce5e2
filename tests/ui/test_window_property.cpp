// Seeded random sequences of user actions through the real window, each checked against
// a model of the window written from its rules: completion, Backspace, picks and the
// other edits of the drop-down boxes, the internal-code box, focus and the reference
// list, with the in-memory view and the real FieldSync standing for the three-field
// chain.
//
//   GBCODE_PROPERTY_SEED     the seed (default 20261216)
//   GBCODE_PROPERTY_STEPS    the number of actions (default 3000)
//
// A failure names the seed and the step and lists the actions up to it.

#include "core/CodeTable.h"
#include "core/FieldSync.h"
#include "core/MemoryConverterView.h"
#include "core/PinyinReferenceList.h"
#include "tests/support/FakeShell.h"
#include "tests/support/FieldsInStep.h"
#include "ui/Unit1.h"
#include "ui/text/QStringCp936.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using gbcode::CodeTable;
using gbcode::Fields;
namespace QStringCp936 = gbcode::QStringCp936;
using gbcode::MemoryConverterView;
using gbcode::TForm1;

namespace {

using Field = MemoryConverterView::Field;

// One run of a handler: how deep inside another it ran (0: an event of its own) and what
// the fields held when it started.
struct Run {
    int depth = 0;
    Fields atStart;
    bool operator==(const Run&) const = default;
};

QString Show(std::string_view bytes) {
    QString shown;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        shown += b >= 0x20 && b < 0x7F ? QString(QChar(b)) : QStringLiteral("\\x%1").arg(b, 2, 16);
    }
    return shown;
}

QString Show(const Fields& fields) {
    return QStringLiteral("[%1 | %2 | %3]")
        .arg(Show(fields.code), Show(fields.character), Show(fields.internalCode));
}

QString Show(const std::vector<Run>& runs) {
    QStringList shown;
    for (const Run& run : runs) {
        shown << QStringLiteral("%1%2").arg(QString(run.depth * 2, u' '), Show(run.atStart));
    }
    return shown.join(u'\n');
}

// A one-line text field as the user edits it: text, caret and the anchor of the
// highlighted part (equal to the caret when nothing is highlighted). Positions count the
// characters of the text.
struct Line {
    QString text;
    int anchor = 0;
    int caret = 0;

    bool Highlighted() const { return anchor != caret; }
    int Start() const { return std::min(anchor, caret); }
    int End() const { return std::max(anchor, caret); }
    QString HighlightedText() const { return text.mid(Start(), End() - Start()); }
    void Place(int at) { anchor = caret = std::clamp(at, 0, static_cast<int>(text.size())); }
    void Extend(int to) { caret = std::clamp(to, 0, static_cast<int>(text.size())); }
    void SelectAll() {
        anchor = 0;
        caret = static_cast<int>(text.size());
    }
    void RemoveHighlighted() {
        const int start = Start();
        text.remove(start, End() - start);
        Place(start);
    }
    // Replaces the highlighted part, or inserts at the caret.
    void Insert(const QString& inserted) {
        RemoveHighlighted();
        text.insert(caret, inserted);
        Place(caret + static_cast<int>(inserted.size()));
    }
    void Backspace() {
        if (Highlighted()) {
            RemoveHighlighted();
        } else if (caret > 0) {
            text.remove(caret - 1, 1);
            Place(caret - 1);
        }
    }
    void Delete() {
        if (Highlighted()) {
            RemoveHighlighted();
        } else {
            text.remove(caret, 1);
        }
    }
    // A text written by the program: the caret at its end, nothing highlighted.
    void Replace(const QString& written) {
        text = written;
        Place(static_cast<int>(text.size()));
    }
};

bool StartsWith(std::string_view text, std::string_view prefix) {
    const auto folded = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [&](char a, char b) { return folded(a) == folded(b); });
}

int FirstStartingWith(std::span<const std::string_view> rows, std::string_view prefix) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](std::string_view row) { return StartsWith(row, prefix); });
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

// The in-memory view with the real FieldSync: the three-field chain as the window must
// run it. It also notes which boxes the chain rewrote and every handler run.
class ChainView : public MemoryConverterView {
public:
    gbcode::FieldSync sync{*this};
    std::vector<Run> runs;
    std::array<bool, 3> rewritten{};
    bool focusedCharacterBox = false;

    ChainView() { Connect(sync); }

    Fields Texts() const { return {CodeText(), CharacterText(), InternalCodeText()}; }

    // The user's edit of one field, its handler running as an event of its own.
    void Edit(Field field, const std::string& text) {
        rewritten = {};
        focusedCharacterBox = false;
        Fields atStart = Texts();
        (field == Field::Code        ? atStart.code
         : field == Field::Character ? atStart.character
                                     : atStart.internalCode) = text;
        runs.push_back({0, atStart});
        depth_ = 1;
        UserEdits(field, text);
        depth_ = 0;
    }

    void SetCodeText(std::string_view text) override {
        Noting(Field::Code, [&] { MemoryConverterView::SetCodeText(text); });
    }
    void SetCharacterText(std::string_view text) override {
        Noting(Field::Character, [&] { MemoryConverterView::SetCharacterText(text); });
    }
    void SetCodeEntry(int i) override {
        Noting(Field::Code, [&] { MemoryConverterView::SetCodeEntry(i); });
    }
    void SetCharacterEntry(int i) override {
        Noting(Field::Character, [&] { MemoryConverterView::SetCharacterEntry(i); });
    }
    void SetInternalCodeText(std::string_view text) override {
        const std::string_view kept = text.substr(0, text.find('\0'));
        if (kept != InternalCodeText()) {
            rewritten[2] = true;
            runs.push_back({depth_, {CodeText(), CharacterText(), std::string(kept)}});
        }
        ++depth_;
        MemoryConverterView::SetInternalCodeText(text);
        --depth_;
    }
    void FocusCharacterBox() override {
        focusedCharacterBox = true;
        MemoryConverterView::FocusCharacterBox();
    }

private:
    template <typename Write> void Noting(Field field, Write write) {
        const Fields before = Texts();
        write();
        if (Texts() != before) {
            rewritten[static_cast<std::size_t>(field)] = true;
        }
    }
    int depth_ = 0;
};

enum class Focus { Code, Character, InternalCode, List };

// What the window must show after each action.
class WindowModel {
public:
    ChainView chain;
    std::array<Line, 3> lines; // code box, character box, internal-code box
    Focus focus = Focus::Code;
    int openList = -1; // the drop-down box (0, 1) whose list is open
    int listRow = -1;  // the open list's current row
    QString clipboard;
    // The reference list's selected row (-1: none) may be any of these (timing decides where its
    // search prefix starts).
    std::vector<int> listRows{-1};
    QString listTyped;

    const CodeTable& table = CodeTable::Builtin();

    std::span<const std::string_view> Items(int box) const {
        return box == 0 ? table.AreaCodeList() : table.CharacterList();
    }
    int EntryOf(int box) const {
        const std::string text = QStringCp936::Encode(lines[box].text);
        return box == 0 ? table.IndexOfCode(text) : table.IndexOfCharacter(text);
    }
    static Field FieldOf(int box) { return box == 0 ? Field::Code : Field::Character; }

    // The user's change of a field is in place: its handler runs, and each box the chain
    // rewrote shows its new text with the caret at its end.
    void Changed(Field field) {
        const auto i = static_cast<std::size_t>(field);
        chain.Edit(field, QStringCp936::Encode(lines[i].text));
        for (std::size_t f = 0; f < 3; ++f) {
            if (chain.rewritten[f]) {
                const Fields texts = chain.Texts();
                lines[f].Replace(QStringCp936::Decode(f == 0   ? texts.code
                                               : f == 1 ? texts.character
                                                        : texts.internalCode));
            }
        }
        if (chain.focusedCharacterBox && focus != Focus::Character) {
            MoveFocus(Focus::Character, false);
        }
        if (openList >= 0) {
            listRow = EntryOf(openList);
        }
    }

    // Each typed or committed character goes through the completion in turn.
    void TypeIntoBox(int box, const QString& characters) {
        for (const QChar c : characters) {
            TypeOneIntoBox(box, QString(c));
        }
    }

    // Completion of one typed character in a drop-down box.
    void TypeOneIntoBox(int box, const QString& character) {
        Line& line = lines[box];
        const int entryBefore = EntryOf(box);
        const QString head = line.Highlighted() ? line.text.left(line.Start()) : line.text;
        const std::string candidate = QStringCp936::Encode(head + character);
        const int found = FirstStartingWith(Items(box), candidate);
        if (found < 0) {
            line.Insert(character);
            Changed(FieldOf(box));
            return;
        }
        line.text = QStringCp936::Decode(Items(box)[found]);
        line.anchor = static_cast<int>(line.text.size());
        line.caret = static_cast<int>(QStringCp936::Decode(candidate).size());
        if (found != entryBefore) {
            Changed(FieldOf(box));
        } else if (openList == box) {
            listRow = found;
        }
    }

    // Letters the user enters into the internal-code box show in upper case. The handler
    // runs when the edit changed the text, and after everything typed or pasted: that is
    // an edit even where it puts back the text that was there.
    void EditInternalCode(const std::function<void(Line&)>& edit, bool entered = false) {
        Line& line = lines[2];
        const QString before = line.text;
        edit(line);
        for (QChar& c : line.text) {
            if (c >= u'a' && c <= u'z') {
                c = QChar(c.unicode() - u'a' + u'A');
            }
        }
        line.Place(line.caret);
        if (line.text != before || entered) {
            Changed(Field::InternalCode);
        }
    }

    // Delete, paste, cut in a drop-down box: the handler runs after a change, and after
    // every paste.
    void EditBox(int box, const std::function<void(Line&)>& edit, bool paste = false) {
        const QString before = lines[box].text;
        edit(lines[box]);
        if (lines[box].text != before || paste) {
            Changed(FieldOf(box));
        }
    }

    void BackspaceInBox(int box) {
        lines[box].Backspace();
        Changed(FieldOf(box));
    }

    // Up, Down, Page Up, Page Down: the next item that many rows on, from the item the
    // text equals, or the first item from none.
    void Step(int box, int rows) {
        const int entry = EntryOf(box);
        const int last = static_cast<int>(Items(box).size()) - 1;
        const int to = entry < 0 ? 0 : std::clamp(entry + rows, 0, last);
        if (to == entry) {
            return;
        }
        lines[box].text = QStringCp936::Decode(Items(box)[to]);
        lines[box].SelectAll();
        Changed(FieldOf(box));
    }

    // The list opens with the box's text, caret and highlighted part as they were.
    void OpenList(int box) {
        openList = box;
        listRow = EntryOf(box);
    }

    void Pick(int box, int row) {
        lines[box].Replace(QStringCp936::Decode(Items(box)[row]));
        openList = -1;
        Changed(FieldOf(box));
    }

    void MoveFocus(Focus to, bool byKeyboard) {
        if (focus != Focus::List) {
            Line& left = lines[static_cast<std::size_t>(focus)];
            left.Place(left.caret);
        }
        focus = to;
        if (to != Focus::List && byKeyboard) {
            lines[static_cast<std::size_t>(to)].SelectAll();
        }
    }

    // The list's search prefix starts afresh after a pause that the test does not
    // control, so it may be any tail of what was typed: the selected row is the first
    // row that begins with one of them, or, for a tail that matches nothing, stays.
    void TypeIntoList(const QString& characters) {
        const std::span<const std::string_view> rows = gbcode::PinyinReferenceList();
        for (const QChar c : characters) {
            listTyped += c;
            std::vector<int> possible;
            for (qsizetype from = listTyped.size() - 1; from >= 0; --from) {
                const std::string prefix = QStringCp936::Encode(listTyped.mid(from));
                // No row is longer than 14 bytes: a longer prefix matches nothing.
                if (prefix.size() > 14) {
                    possible.insert(possible.end(), listRows.begin(), listRows.end());
                    break;
                }
                const int row = FirstStartingWith(rows, prefix);
                if (row >= 0) {
                    possible.push_back(row);
                } else {
                    possible.insert(possible.end(), listRows.begin(), listRows.end());
                }
            }
            std::sort(possible.begin(), possible.end());
            possible.erase(std::unique(possible.begin(), possible.end()), possible.end());
            listRows = possible;
        }
    }
};

QWidget* WidgetOf(const TForm1& form, Focus focus) {
    switch (focus) {
    case Focus::Code:
        return form.ComboBox1;
    case Focus::Character:
        return form.ComboBox2;
    case Focus::InternalCode:
        return form.Edit2;
    case Focus::List:
        break;
    }
    return form.ListBox1;
}

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

const QString kChinese = QStringLiteral("啊阿埃妹齄赝丂");

// Characters a person might type into each field: codes' digits and the characters of
// the table first, then what completes to nothing.
const std::array<QStringList, 4> kTyped{
    QStringList{"1", "1", "1", "6", "6", "0", "0", "2", "3", "5", "8", "9", "4", "7", " ", "a",
                "啊"},
    QStringList{"啊", "阿", "埃", "妹", "齄", "赝", "丂", "a", "b", "1", " "},
    QStringList{"b", "B", "0", "a", "A", "1", "c", "C", "3", "f", "7", "9", "g", " ", "啊"},
    QStringList{"b", "a", "i", "n", "g", "啊", "z"},
};

const QStringList kClipboards{"1601", "16",   "3535", " 1602 ", "啊", "妹",
                              "阿啊", "b0a1", "C3C3", "B0A12",  "x",  "8794"};

const std::array<QStringList, 4> kCommitted{
    QStringList{"1", "16", "3535", "啊"},
    QStringList{"啊", "妹", "阿啊", "a"},
    QStringList{"b0", "c3c3", "啊", "1"},
    QStringList{"ba", "啊"},
};

} // namespace

class TestWindowProperty : public QObject {
    Q_OBJECT

    std::unique_ptr<gbcode::FakeShell> shell_;
    // Every handler run with the fields it started from.
    std::vector<Run> runs_;
    std::unique_ptr<TForm1> form_;
    QWidget other_;
    WindowModel model_;
    std::mt19937 random_;
    QStringList actions_;
    bool failed_ = false;

    int Random(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Random(100) < percent; }
    template <typename T> const T& OneOf(const QList<T>& list) { return list[Random(list.size())]; }

    QLineEdit& LineOf(std::size_t field) const {
        return field == 0   ? *form_->ComboBox1->lineEdit()
               : field == 1 ? *form_->ComboBox2->lineEdit()
                            : *form_->Edit2;
    }
    QComboBox* Box(int box) const { return box == 0 ? form_->ComboBox1 : form_->ComboBox2; }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
        QTest::sendKeyEvent(QTest::Click, form_->windowHandle(), key, text, modifiers);
    }
    void TypeKey(const QString& character) {
        const QChar c = character.front();
        const Qt::Key key = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue())
                            : c.isLetter() && c.unicode() < 128
                                ? Qt::Key(Qt::Key_A + c.toUpper().unicode() - u'A')
                            : c == u' ' ? Qt::Key_Space
                                        : Qt::Key_unknown;
        Key(key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, character);
    }
    void InputMethod(const QString& preedit, const QString& commit) {
        QList<QInputMethodEvent::Attribute> attributes;
        if (!preedit.isEmpty()) {
            attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor,
                                                       static_cast<int>(preedit.size()), 1);
        }
        QInputMethodEvent event(preedit, attributes);
        if (!commit.isEmpty()) {
            event.setCommitString(commit);
        }
        // To the focused control, as an input method sends it: once a drop-down list has
        // closed, the offscreen platform leaves the list's window as the focus window.
        QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    void Act(const QString& action) { actions_ << action; }

    // One action chosen at random for the focused control, carried out on the window and
    // on the model.
    void Step() {
        if (model_.openList >= 0) {
            OpenListStep(model_.openList);
            return;
        }
        const int roll = Random(100);
        if (roll < 10) {
            TabStep();
        } else if (model_.focus == Focus::List) {
            ReferenceListStep();
        } else {
            FieldStep(static_cast<std::size_t>(model_.focus), roll);
        }
    }

    // Tab or Shift+Tab moves the focus; Ctrl+Tab does nothing.
    void TabStep() {
        const bool back = Chance(40);
        if (Chance(5)) {
            Act(QStringLiteral("Ctrl+Tab"));
            Key(Qt::Key_Tab, Qt::ControlModifier);
            return;
        }
        Act(back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab"));
        Key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        model_.MoveFocus(Focus((static_cast<int>(model_.focus) + (back ? 3 : 1)) % 4), true);
    }

    // Typing into the reference list, key by key or through the input method.
    void ReferenceListStep() {
        if (Chance(15)) {
            const QString committed = OneOf(kCommitted[3]);
            Act(QStringLiteral("commit \"%1\"").arg(committed));
            InputMethod({}, committed);
            model_.TypeIntoList(committed);
            return;
        }
        const QString typed = OneOf(kTyped[3]);
        Act(QStringLiteral("type %1").arg(typed));
        TypeKey(typed);
        model_.TypeIntoList(typed);
    }

    // An action in the focused field, by the roll of 10-99.
    void FieldStep(std::size_t field, int roll) {
        const int box = field < 2 ? static_cast<int>(field) : -1;
        if (roll < 50) {
            TypeStep(field);
        } else if (roll < 58) {
            BackspaceStep(field);
        } else if (roll < 62) {
            Act(QStringLiteral("Delete"));
            Key(Qt::Key_Delete);
            Edit(field, [](Line& l) { l.Delete(); });
        } else if (roll < 72) {
            CaretStep(model_.lines[field]);
        } else if (roll < 76) {
            Act(QStringLiteral("Ctrl+A"));
            Key(Qt::Key_A, Qt::ControlModifier);
            model_.lines[field].SelectAll();
        } else if (roll < 80) {
            PasteStep(field);
        } else if (roll < 84) {
            CutOrCopyStep(field);
        } else if (roll < 92 && box >= 0) {
            BoxStep(box);
        } else if (roll < 95 && box >= 0) {
            OpenTheList(box);
        } else if (roll < 97) {
            Compose(field);
        } else if (Chance(70)) {
            const bool enter = Chance(50);
            Act(enter ? QStringLiteral("Enter") : QStringLiteral("Escape"));
            Key(enter ? Qt::Key_Return : Qt::Key_Escape);
        } else {
            ReactivateStep();
        }
    }

    void TypeStep(std::size_t field) {
        const QString typed = OneOf(kTyped[field]);
        Act(QStringLiteral("type %1").arg(typed));
        TypeKey(typed);
        if (field < 2) {
            model_.TypeIntoBox(static_cast<int>(field), typed);
        } else {
            model_.EditInternalCode([&](Line& l) { l.Insert(typed); }, true);
        }
    }

    void BackspaceStep(std::size_t field) {
        Act(QStringLiteral("Backspace"));
        Key(Qt::Key_Backspace);
        if (field < 2) {
            model_.BackspaceInBox(static_cast<int>(field));
        } else {
            model_.EditInternalCode([](Line& l) { l.Backspace(); });
        }
    }

    void PasteStep(std::size_t field) {
        const QString text = OneOf(kClipboards);
        Act(QStringLiteral("paste \"%1\"").arg(text));
        QGuiApplication::clipboard()->setText(text);
        model_.clipboard = text;
        Key(Qt::Key_V, Qt::ControlModifier);
        Edit(
            field, [&](Line& l) { l.Insert(text); }, true);
    }

    void CutOrCopyStep(std::size_t field) {
        const bool cut = Chance(70);
        Act(cut ? QStringLiteral("Ctrl+X") : QStringLiteral("Ctrl+C"));
        Key(cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        const Line& line = model_.lines[field];
        if (line.Highlighted()) {
            model_.clipboard = line.HighlightedText();
            if (cut) {
                Edit(field, [](Line& l) { l.RemoveHighlighted(); });
            }
        }
    }

    // Up, Down, Page Up or Page Down in a drop-down box with its list closed.
    void BoxStep(int box) {
        const std::array<std::pair<Qt::Key, int>, 4> steps{
            {{Qt::Key_Up, -1}, {Qt::Key_Down, 1}, {Qt::Key_PageUp, -7}, {Qt::Key_PageDown, 7}}};
        const auto [key, rows] = steps[static_cast<std::size_t>(Random(4))];
        Act(QStringLiteral("key %1").arg(QKeySequence(key).toString()));
        Key(key);
        model_.Step(box, rows);
    }

    // F4 or Alt+Down opens the list; the box keeps its text, caret and highlighted part,
    // which Check holds it to.
    void OpenTheList(int box) {
        const bool f4 = Chance(30);
        Act(f4 ? QStringLiteral("F4 (open the list)") : QStringLiteral("Alt+Down (open the list)"));
        Key(f4 ? Qt::Key_F4 : Qt::Key_Down, f4 ? Qt::NoModifier : Qt::AltModifier);
        model_.OpenList(box);
        QTRY_VERIFY(Box(box)->view()->isVisible());
    }

    // The control that had the focus, with its text as it was, gets it back.
    void ReactivateStep() {
        Act(QStringLiteral("another window, then this one again"));
        other_.show();
        other_.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other_));
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    void Edit(std::size_t field, const std::function<void(Line&)>& edit, bool paste = false) {
        if (field == 2) {
            model_.EditInternalCode(edit, paste);
        } else {
            model_.EditBox(static_cast<int>(field), edit, paste);
        }
    }

    void CaretStep(Line& line) {
        const int which = Random(8);
        const bool shift = which >= 4;
        const std::array<Qt::Key, 4> keys{Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = keys[static_cast<std::size_t>(which % 4)];
        Act(QStringLiteral("%1%2").arg(shift ? "Shift+" : "", QKeySequence(key).toString()));
        Key(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        const int size = static_cast<int>(line.text.size());
        int to = 0;
        switch (key) {
        // From the caret, also over a highlighted part, as the toolkit's line edit does.
        case Qt::Key_Left:
            to = line.caret - 1;
            break;
        case Qt::Key_Right:
            to = line.caret + 1;
            break;
        case Qt::Key_Home:
            break;
        default:
            to = size;
            break;
        }
        if (shift) {
            line.Extend(to);
        } else {
            line.Place(to);
        }
    }

    // An input-method composition: a few preedit texts, then the commit, which counts as
    // typed, over a highlighted part as over none.
    void Compose(std::size_t field) {
        const QString committed = OneOf(kCommitted[field]);
        const int preedits = Random(3);
        for (int i = 1; i <= preedits; ++i) {
            const QString preedit = QStringLiteral("zhong").left(i * 2);
            Act(QStringLiteral("preedit \"%1\"").arg(preedit));
            InputMethod(preedit, {});
            if (!Check(false)) {
                return;
            }
        }
        Act(QStringLiteral("commit \"%1\"").arg(committed));
        InputMethod({}, committed);
        if (field < 2) {
            model_.TypeIntoBox(static_cast<int>(field), committed);
        } else {
            model_.EditInternalCode([&](Line& l) { l.Insert(committed); }, true);
        }
    }

    // With a list open: step through it, type into it, pick a row, or close it.
    void OpenListStep(int box) {
        WindowModel& m = model_;
        QAbstractItemView& list = *Box(box)->view();
        const int roll = Random(100);
        if (roll < 30) {
            const std::array<std::pair<Qt::Key, int>, 4> steps{
                {{Qt::Key_Up, -1}, {Qt::Key_PageUp, -7}, {Qt::Key_Down, 1}, {Qt::Key_PageDown, 7}}};
            const auto [key, rows] = steps[static_cast<std::size_t>(Random(4))];
            Act(QStringLiteral("list: key %1").arg(QKeySequence(key).toString()));
            Key(key);
            m.Step(box, rows);
            m.listRow = m.EntryOf(box);
        } else if (roll < 50) {
            const QString typed = OneOf(kTyped[static_cast<std::size_t>(box)]);
            Act(QStringLiteral("list: type %1").arg(typed));
            TypeKey(typed);
            m.TypeIntoBox(box, typed);
            m.listRow = m.EntryOf(box);
        } else if (roll < 58) {
            Act(QStringLiteral("list: Backspace"));
            Key(Qt::Key_Backspace);
            m.BackspaceInBox(box);
        } else if (roll < 80) {
            // A row the user can see.
            const QRect viewport = list.viewport()->rect();
            const int top = list.indexAt(viewport.topLeft() + QPoint(1, 1)).row();
            int bottom = list.indexAt(viewport.bottomLeft() + QPoint(1, -1)).row();
            if (bottom < 0) {
                bottom = list.model()->rowCount() - 1;
            }
            int row = top + Random(std::max(1, bottom - top + 1));
            if (!viewport.contains(list.visualRect(list.model()->index(row, 0)).center())) {
                --row;
            }
            Act(QStringLiteral("list: click row %1").arg(row));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              list.visualRect(list.model()->index(row, 0)).center());
            m.Pick(box, row);
        } else if (roll < 92) {
            // Enter picks the list's row; with none it only closes the list.
            Act(QStringLiteral("list: Enter"));
            Key(Qt::Key_Return);
            if (m.listRow >= 0) {
                m.Pick(box, m.listRow);
            } else {
                m.openList = -1;
            }
        } else {
            Act(QStringLiteral("list: Escape"));
            Key(Qt::Key_Escape);
            m.openList = -1;
        }
    }

    // Compares the window with the model; on a difference says what differs, the seed,
    // the step and the actions so far.
    bool Check(bool withCaret = true) {
        QStringList wrong;
        CheckChain(wrong);
        CheckFocusAndLists(wrong);
        if (withCaret) {
            CheckLines(wrong);
        }
        CheckReferenceList(wrong);
        if (wrong.isEmpty()) {
            return true;
        }
        failed_ = true;
        qWarning().noquote() << QStringLiteral("seed %1, step %2 (%3), actions:\n  %4\n%5")
                                    .arg(seed_)
                                    .arg(actions_.size())
                                    .arg(actions_.back(), actions_.join(QStringLiteral("\n  ")),
                                         wrong.join(u'\n'));
        return false;
    }

    // The field texts, the handler runs and their errors, the clipboard.
    void CheckChain(QStringList& wrong) const {
        const WindowModel& m = model_;
        const Fields shown = gbcode::FieldsOf(*form_);
        if (shown != m.chain.Texts()) {
            wrong
                << QStringLiteral("fields %1, expected %2").arg(Show(shown), Show(m.chain.Texts()));
        }
        if (runs_ != m.chain.runs) {
            wrong << QStringLiteral("handler runs:\n%1\nexpected:\n%2")
                         .arg(Show(runs_), Show(m.chain.runs));
        }
        if (shell_->errors != m.chain.Errors()) {
            wrong << QStringLiteral("errors: %1, expected %2")
                         .arg(shell_->errors.size())
                         .arg(m.chain.Errors().size());
        }
        if (QGuiApplication::clipboard()->text() != m.clipboard) {
            wrong << QStringLiteral("clipboard \"%1\", expected \"%2\"")
                         .arg(QGuiApplication::clipboard()->text(), m.clipboard);
        }
    }

    // The focus (with no list open), which list is open and the open list's row.
    void CheckFocusAndLists(QStringList& wrong) const {
        const WindowModel& m = model_;
        QWidget* focused = QApplication::focusWidget();
        QWidget* expectedFocus = WidgetOf(*form_, m.focus);
        if (m.openList < 0 && focused != expectedFocus) {
            wrong << QStringLiteral("focus on %1, expected %2")
                         .arg(focused
                                  ? QStringLiteral("%1 %2 in %3")
                                        .arg(focused->metaObject()->className(),
                                             focused->objectName(), focused->window()->objectName())
                                  : QStringLiteral("nothing"),
                              expectedFocus->objectName());
        }
        for (int box = 0; box < 2; ++box) {
            if (Box(box)->view()->isVisible() != (m.openList == box)) {
                wrong << QStringLiteral("list of box %1 %2")
                             .arg(box + 1)
                             .arg(m.openList == box ? "closed" : "open");
            }
        }
        if (m.openList >= 0) {
            const QModelIndex current = Box(m.openList)->view()->currentIndex();
            const int row = current.isValid() ? current.row() : -1;
            if (m.listRow >= 0 && row != m.listRow) {
                wrong << QStringLiteral("list row %1, expected %2").arg(row).arg(m.listRow);
            }
        }
    }

    // Each field's text, caret and highlighted part.
    void CheckLines(QStringList& wrong) const {
        for (std::size_t f = 0; f < 3; ++f) {
            const QLineEdit& edit = LineOf(f);
            const Line& line = model_.lines[f];
            const int start =
                edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
            const int length = static_cast<int>(edit.selectedText().size());
            if (edit.text() != line.text || edit.cursorPosition() != line.caret ||
                start != line.Start() || length != line.End() - line.Start()) {
                wrong << QStringLiteral("field %1 shows \"%2\" caret %3 highlight %4+%5, "
                                        "expected \"%6\" caret %7 highlight %8+%9")
                             .arg(f + 1)
                             .arg(edit.text())
                             .arg(edit.cursorPosition())
                             .arg(start)
                             .arg(length)
                             .arg(line.text)
                             .arg(line.caret)
                             .arg(line.Start())
                             .arg(line.End() - line.Start());
            }
        }
    }

    // The reference list's selected row, one of those the model allows.
    void CheckReferenceList(QStringList& wrong) const {
        const QModelIndexList selected = form_->ListBox1->selectionModel()->selectedRows();
        const int listRow = selected.size() == 1 ? selected.front().row() : -1;
        const std::vector<int>& rows = model_.listRows;
        if (std::find(rows.begin(), rows.end(), listRow) == rows.end()) {
            wrong << QStringLiteral("reference list on row %1").arg(listRow);
        }
    }

    unsigned seed_ = 0;

private slots:
    void RandomActions() {
        seed_ = static_cast<unsigned>(EnvInt("GBCODE_PROPERTY_SEED", 20261216));
        const int steps = EnvInt("GBCODE_PROPERTY_STEPS", 3000);
        random_.seed(seed_);
        qInfo("seed %u, %d steps", seed_, steps);

        shell_ = std::make_unique<gbcode::FakeShell>();
        form_ = std::make_unique<TForm1>(*shell_);
        shell_->started = [this](int depth) { runs_.push_back({depth, gbcode::FieldsOf(*form_)}); };
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QVERIFY(Check());

        std::size_t runs = 0;
        for (int step = 0; step < steps; ++step) {
            // Each action's runs are compared on their own.
            runs += runs_.size();
            runs_.clear();
            model_.chain.runs.clear();
            Step();
            if (model_.openList >= 0) {
                QTRY_VERIFY(Box(model_.openList)->view()->isVisible());
            } else {
                for (int box = 0; box < 2; ++box) {
                    QTRY_VERIFY(!Box(box)->view()->isVisible());
                }
                // A closed list gives the focus back to the window once the window is
                // active again.
                QTRY_VERIFY(QApplication::focusWidget() != nullptr);
            }
            if (failed_ || (!actions_.isEmpty() && !Check())) {
                QFAIL(qPrintable(QStringLiteral("seed %1, step %2: the window differs from "
                                                "the model (above); again with "
                                                "GBCODE_PROPERTY_SEED=%1")
                                     .arg(seed_)
                                     .arg(actions_.size())));
            }
        }
        for (const QString& a : actions_)
            fprintf(stderr, "ACT %s\n", qPrintable(a));
        qInfo("%lld actions, %zu handler runs, %zu errors", static_cast<long long>(actions_.size()),
              runs + runs_.size(), shell_->errors.size());
    }
};

QTEST_MAIN(TestWindowProperty)
#include "test_window_property.moc"
