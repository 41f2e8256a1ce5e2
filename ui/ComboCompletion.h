#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string_view>

class QComboBox;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;

namespace gbcode {

class Cp936ListModel;

// The user's editing of one editable drop-down box, in place of Qt's completer:
//  - a typed character completes the text to the first item, from the top, that begins
//    with the text before the highlighted part plus that character (Latin letters
//    without regard to case), highlighting the completed rest; the box's change runs
//    only when that item differs from the one the text equalled before the key. With
//    no such item the character is inserted as usual and the change runs;
//  - Backspace removes the highlighted part or the character before the caret, then the
//    change runs, even when nothing was removed;
//  - Up, Down, Page Up and Page Down step through the items, with the list closed or
//    open, and the change runs at each step; picking an item from the list sets the
//    text to it and the change runs;
//  - every other edit by the user (Delete, paste, cut, undo) runs the change afterwards;
//  - the input method's composition is no edit: its committed text is typed as above,
//    over the text and selection from before the composition;
//  - Enter and Escape close the open list, picking its highlighted row if there is one.
// Texts are compared as CP936 bytes. The box's current index, which marks the row of its
// list, is kept on the item the text equals (or none), found by `entryOf`, the lookup
// of the table the items come from.
class ComboCompletion : public QObject {
    Q_OBJECT

public:
    using EntryOf = std::function<int(std::string_view text)>;

    ComboCompletion(QComboBox& box, const Cp936ListModel& model, EntryOf entryOf);

    // Puts the box's current index on the item its text equals, leaving the text, caret
    // and highlighted part as they are.
    void SyncCurrentIndex();

signals:
    // The user changed the text: the box's change runs.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool BoxKey(QKeyEvent& key);
    bool ListKey(QKeyEvent& key);
    bool HasHighlightedRow() const;
    bool KeepHighlightForList(QObject& receiver, const QFocusEvent& focusOut);
    void Committed(const QString& text);
    void Type(const QString& characters);
    void TypeOne(const QString& character);
    void Backspace();
    void Step(int rows);
    void UserEdited();
    void Picked();
    void ShowEntryInList();
    int Entry() const;

    QComboBox& box_;
    QLineEdit& edit_;
    const Cp936ListModel& model_;
    EntryOf entryOf_;
};

} // namespace gbcode
