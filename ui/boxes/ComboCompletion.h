#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAbstractItemView;
class QComboBox;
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
// list, is kept on the item the text equals (or none), the box's entry as `entry` reads
// it. The keys reach these edits through BoxKeys and ListKeys.
class ComboCompletion : public QObject {
    Q_OBJECT

public:
    using Entry = std::function<int()>;

    ComboCompletion(QComboBox& box, const Cp936ListModel& model, Entry entry);

    // Each character of the text (a character beyond the BMP whole) typed in turn.
    void Type(const QString& characters);
    void Backspace();
    // Moves that many rows on (negative: up), from the open list's highlighted row or
    // else from the box's entry.
    void Step(int rows);

    // Puts the box's current index on the item its text equals, leaving the text, caret
    // and highlighted part as they are.
    void SyncCurrentIndex();
    // Makes the open list's current row the box's entry, or none.
    void ShowEntryInList();

    // The list's highlighted row: its current row when that is also selected; -1 else.
    static int HighlightedRow(const QAbstractItemView& list);

signals:
    // The user changed the text: the box's change runs.
    void changed();

private:
    void Committed(const QString& text);
    void TypeOne(const QString& character);
    void UserEdited();
    void Picked();

    QComboBox& box_;
    QLineEdit& edit_;
    const Cp936ListModel& model_;
    Entry entry_;
};

} // namespace gbcode
