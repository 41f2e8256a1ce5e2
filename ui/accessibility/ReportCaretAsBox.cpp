#include "ui/accessibility/ReportCaretAsBox.h"

#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace gbcode {

ReportCaretAsBox::ReportCaretAsBox(QComboBox& box) : QObject(&box), box_(box) {
    connect(box.lineEdit(), &QLineEdit::cursorPositionChanged, this, &ReportCaretAsBox::TellLater);
    // The box's completion consumes the keys it completes and writes the line edit with
    // its signals blocked: what a key did is looked at once it is released.
    box.installEventFilter(this);
}

bool ReportCaretAsBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        TellLater();
    }
    return QObject::eventFilter(watched, event);
}

void ReportCaretAsBox::TellLater() {
    if (!pending_) {
        pending_ = true;
        QMetaObject::invokeMethod(this, &ReportCaretAsBox::Tell, Qt::QueuedConnection);
    }
}

void ReportCaretAsBox::Tell() {
    pending_ = false;
    const QLineEdit& edit = *box_.lineEdit();
    const int position = edit.cursorPosition();
    const int selectionStart = edit.selectionStart();
    const int selectionLength = edit.selectionLength();
    if (position == position_ && selectionStart == selectionStart_ &&
        selectionLength == selectionLength_) {
        return;
    }
    position_ = position;
    selectionStart_ = selectionStart;
    selectionLength_ = selectionLength;
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(&box_, position);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace gbcode
