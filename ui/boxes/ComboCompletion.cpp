#include "ui/boxes/ComboCompletion.h"

#include "ui/boxes/BoxKeys.h"
#include "ui/boxes/KeepHighlightAfterActivation.h"
#include "ui/boxes/KeepHighlightWhenListOpens.h"
#include "ui/boxes/ListKeys.h"
#include "ui/boxes/PickOnlyHighlightedRow.h"
#include "ui/input/Composition.h"
#include "ui/lists/Cp936ListModel.h"
#include "ui/text/QStringCp936.h"
#include "ui/text/EditState.h"
#include "ui/text/FieldInput.h"
#include "ui/text/Typing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace gbcode {

ComboCompletion::ComboCompletion(QComboBox& box, const Cp936ListModel& model, Entry entry)
    : QObject(&box), box_(box), edit_(*box.lineEdit()), model_(model), entry_(std::move(entry)) {
    auto* keys = new BoxKeys(box_, *this);
    new ListKeys(box_, *this, *keys);
    PickOnlyHighlightedRow::Install(box_);
    KeepHighlightWhenListOpens::Install(box_);
    KeepHighlightAfterActivation::Install(box_);
    connect(new Composition(box_, edit_), &Composition::committed, this,
            &ComboCompletion::Committed);
    connect(&edit_, &QLineEdit::textEdited, this, &ComboCompletion::UserEdited);
    connect(&box_, &QComboBox::activated, this, &ComboCompletion::Picked);
}

int ComboCompletion::HighlightedRow(const QAbstractItemView& list) {
    const QModelIndex current = list.currentIndex();
    return current.isValid() && list.selectionModel()->isSelected(current) ? current.row() : -1;
}

void ComboCompletion::SyncCurrentIndex() {
    const int entry = entry_();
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

void ComboCompletion::Committed(const QString& text) {
    if (Typing::IsTyped(text)) {
        Type(text);
    } else {
        edit_.insert(text);
    }
}

void ComboCompletion::Type(const QString& characters) {
    for (const char32_t c : characters.toUcs4()) {
        TypeOne(QString::fromUcs4(&c, 1));
    }
}

void ComboCompletion::TypeOne(const QString& character) {
    const int entryBefore = entry_();
    const QString text = edit_.text();
    const QString head = edit_.hasSelectedText() ? text.left(edit_.selectionStart()) : text;
    const std::string candidate = QStringCp936::Encode(head + character);
    const int found = model_.FirstStartingWith(candidate);
    {
        const QSignalBlocker blocker(edit_);
        if (found < 0) {
            edit_.insert(FieldInput::Held(character));
        } else {
            std::string completed = candidate;
            completed.append(model_.Row(found).substr(candidate.size()));
            const QString shown = QStringCp936::Decode(completed);
            const auto rest = static_cast<int>(shown.size() - QStringCp936::Decode(candidate).size());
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
    const int entry = entry_();
    // From the open list's highlighted row; Qt makes the first row current, but not
    // highlighted, when the list takes the focus with no row to show.
    const int highlighted = box_.view()->isVisible() ? HighlightedRow(*box_.view()) : -1;
    const int from = highlighted >= 0 ? highlighted : entry;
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
    const int entry = entry_();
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
