#include "ui/text/EditState.h"

#include <QLineEdit>

namespace gbcode {

EditState EditState::Of(const QLineEdit& edit) {
    EditState state;
    state.text_ = edit.text();
    state.cursor_ = edit.cursorPosition();
    state.selectionStart_ = edit.selectionStart();
    state.selectionLength_ = edit.selectionLength();
    return state;
}

void EditState::RestoreTo(QLineEdit& edit) const {
    if (edit.text() != text_) {
        edit.setText(text_);
    }
    if (selectionStart_ < 0) {
        edit.setCursorPosition(cursor_);
    } else if (cursor_ == selectionStart_) {
        edit.setSelection(selectionStart_ + selectionLength_, -selectionLength_);
    } else {
        edit.setSelection(selectionStart_, selectionLength_);
    }
}

} // namespace gbcode
