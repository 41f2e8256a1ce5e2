#include "ui/ComboCompletion.h"

#include "ui/Composition.h"
#include "ui/Cp936.h"
#include "ui/Cp936ListModel.h"
#include "ui/EditState.h"
#include "ui/FieldInput.h"
#include "ui/Typing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace gbcode {

namespace {

// The rows that Page Up and Page Down move: one list page less the row kept in view.
int PageRows(const QComboBox& box) {
    return std::max(1, box.maxVisibleItems() - 1);
}

} // namespace

ComboCompletion::ComboCompletion(QComboBox& box, const Cp936ListModel& model, EntryOf entryOf)
    : QObject(&box), box_(box), edit_(*box.lineEdit()), model_(model),
      entryOf_(std::move(entryOf)) {
    // Key and input-method events reach the box, which hands them to its line edit
    // itself; while the list is open they reach the list. The line edit is watched for
    // the focus leaving it.
    box_.installEventFilter(this);
    box_.view()->installEventFilter(this);
    edit_.installEventFilter(this);
    connect(new Composition(box_, edit_), &Composition::committed, this,
            &ComboCompletion::Committed);
    connect(&edit_, &QLineEdit::textEdited, this, &ComboCompletion::UserEdited);
    connect(&box_, &QComboBox::activated, this, &ComboCompletion::Picked);
}

int ComboCompletion::Entry() const {
    return entryOf_(Cp936::Encode(edit_.text()));
}

void ComboCompletion::SyncCurrentIndex() {
    const int entry = Entry();
    if (box_.currentIndex() == entry) {
        return;
    }
    // Changing the index rewrites the text (for no item, to the empty text), so the
    // text and its selection are put back afterwards.
    const EditState state = EditState::Of(edit_);
    const QSignalBlocker boxBlocker(box_);
    const QSignalBlocker editBlocker(edit_);
    box_.setCurrentIndex(entry);
    state.RestoreTo(edit_);
}

bool ComboCompletion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == &box_ || watched == &edit_)) {
        return KeepHighlightForList(*watched, *static_cast<QFocusEvent*>(event));
    }
    if (watched == &edit_) {
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto& key = *static_cast<QKeyEvent*>(event);
        return watched == &box_ ? BoxKey(key) : ListKey(key);
    }
    // Qt's list takes Enter before it is pressed, as a shortcut, and picks its current
    // row; a row that is not highlighted is left to the key press, which closes the list.
    if (event->type() == QEvent::ShortcutOverride && watched != &box_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return (key == Qt::Key_Enter || key == Qt::Key_Return) && !HasHighlightedRow();
    }
    return false;
}

void ComboCompletion::Committed(const QString& text) {
    if (Typing::IsTyped(text)) {
        Type(text);
    } else {
        edit_.insert(text);
    }
}

// Opening the list moves the focus to it. Where the list's window already counts as
// active, the focus leaves for an ordinary reason, and the line edit (or the box, which
// hands the event on to it) drops its highlighted part, which typing into the list
// completes from. So it hears it as the list's.
bool ComboCompletion::KeepHighlightForList(QObject& receiver, const QFocusEvent& focusOut) {
    const Qt::FocusReason reason = focusOut.reason();
    if (!box_.view()->isVisible() || reason == Qt::PopupFocusReason ||
        reason == Qt::ActiveWindowFocusReason) {
        return false;
    }
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(&receiver, &popup);
    return true;
}

bool ComboCompletion::BoxKey(QKeyEvent& key) {
    const bool alt = key.modifiers() & Qt::AltModifier;
    const bool control = key.modifiers() & Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_Backspace:
        if (control || alt) {
            return false;
        }
        Backspace();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (control || alt) {
            return false;
        }
        Step(key.key() == Qt::Key_Up       ? -1
             : key.key() == Qt::Key_Down   ? 1
             : key.key() == Qt::Key_PageUp ? -PageRows(box_)
                                           : PageRows(box_));
        return true;
    default:
        break;
    }
    if (Typing::HasCommandModifier(key) || !Typing::IsTyped(key.text())) {
        return false;
    }
    Type(key.text());
    return true;
}

// With the list open the keys go to the list. Typing and stepping work as with the
// list closed; the list's own keys (Enter, Escape, F4, Alt+Up/Down, Tab) stay with it;
// every other key is the line edit's.
bool ComboCompletion::ListKey(QKeyEvent& key) {
    const bool alt = key.modifiers() & Qt::AltModifier;
    switch (key.key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // With no row highlighted (the text is no item) Qt's list would stay open.
        if (HasHighlightedRow()) {
            return false;
        }
        box_.hidePopup();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F4:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt) {
            return false;
        }
        break;
    default:
        break;
    }
    if (BoxKey(key)) {
        ShowEntryInList();
        return true;
    }
    QCoreApplication::sendEvent(&edit_, &key);
    return true;
}

bool ComboCompletion::HasHighlightedRow() const {
    const QAbstractItemView& list = *box_.view();
    return list.currentIndex().isValid() && list.selectionModel()->isSelected(list.currentIndex());
}

void ComboCompletion::Type(const QString& characters) {
    for (qsizetype i = 0; i < characters.size();) {
        const qsizetype length =
            characters[i].isHighSurrogate() && i + 1 < characters.size() ? 2 : 1;
        TypeOne(characters.mid(i, length));
        i += length;
    }
}

void ComboCompletion::TypeOne(const QString& character) {
    const int entryBefore = Entry();
    const QString text = edit_.text();
    const QString head = edit_.hasSelectedText() ? text.left(edit_.selectionStart()) : text;
    const std::string candidate = Cp936::Encode(head + character);
    const int found = model_.FirstStartingWith(candidate);
    {
        const QSignalBlocker blocker(edit_);
        if (found < 0) {
            edit_.insert(FieldInput::Held(character));
        } else {
            std::string completed = candidate;
            completed.append(model_.Row(found).substr(candidate.size()));
            const QString shown = Cp936::Decode(completed);
            const auto rest = static_cast<int>(shown.size() - Cp936::Decode(candidate).size());
            edit_.setText(shown);
            // The caret stands after the candidate, at the start of the highlighted rest.
            edit_.setSelection(static_cast<int>(shown.size()), -rest);
        }
    }
    SyncCurrentIndex();
    if (found < 0 || found != entryBefore) {
        emit changed();
    }
}

void ComboCompletion::Backspace() {
    {
        const QSignalBlocker blocker(edit_);
        edit_.backspace();
    }
    SyncCurrentIndex();
    emit changed();
}

void ComboCompletion::Step(int rows) {
    if (model_.rowCount() == 0) {
        return;
    }
    const int entry = Entry();
    // From the open list's highlighted row; Qt makes the first row current, but not
    // highlighted, when the list takes the focus with no row to show.
    const int from =
        box_.view()->isVisible() && HasHighlightedRow() ? box_.view()->currentIndex().row() : entry;
    const int to = from < 0 ? 0 : std::clamp(from + rows, 0, model_.rowCount() - 1);
    if (to == entry) {
        return;
    }
    {
        const QSignalBlocker boxBlocker(box_);
        const QSignalBlocker editBlocker(edit_);
        box_.setCurrentIndex(to);
        edit_.selectAll();
    }
    emit changed();
}

void ComboCompletion::UserEdited() {
    FieldInput::Settle(edit_);
    SyncCurrentIndex();
    if (box_.view()->isVisible()) {
        ShowEntryInList();
    }
    emit changed();
}

void ComboCompletion::Picked() {
    SyncCurrentIndex();
    emit changed();
}

void ComboCompletion::ShowEntryInList() {
    QAbstractItemView& list = *box_.view();
    const int entry = Entry();
    if (entry < 0) {
        list.clearSelection();
        list.setCurrentIndex({});
        return;
    }
    const QModelIndex index = model_.index(entry);
    list.setCurrentIndex(index);
    list.scrollTo(index);
}

} // namespace gbcode
