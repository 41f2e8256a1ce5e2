/*
 * Gives an editable QComboBox an accessible interface with two children, the popup list and the
 * line edit, and makes the box a text as well. The value is the line edit's text. The state adds
 * expandable, expanded and editable to the widget's own. Every text-interface call is handed
 * unchanged to the line edit's interface, so offsets and results are the line edit's. The press
 * and show-menu actions both open or close the popup.
 */
#include "ui/accessibility/FieldBoxAccessible.h"

#include "ui/accessibility/ReportCaretAsBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace gbcode {

namespace {

// The children's indices; kChildren follows the last of them, so it is their count, 2.
enum Child { kList, kLineEdit, kChildren };

} // namespace

FieldBoxAccessible::FieldBoxAccessible(QComboBox& box)
    : QAccessibleWidget(&box, QAccessible::ComboBox) {
    // Created with the interface for this box; no pointer to it is kept here.
    new ReportCaretAsBox(box);
}

QComboBox& FieldBoxAccessible::Box() const {
    // widget() is the box given to the constructor, so the cast always holds.
    return *static_cast<QComboBox*>(widget());
}

// The box's line edit is a QLineEdit, whose interface (LineEditAccessible) has one.
QAccessibleTextInterface& FieldBoxAccessible::EditText() const {
    return *child(kLineEdit)->textInterface();
}

void* FieldBoxAccessible::interface_cast(QAccessible::InterfaceType t) {
    // The box itself answers as the text interface; every other interface type, actions included,
    // falls to QAccessibleWidget.
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

QString FieldBoxAccessible::text(QAccessible::Text t) const {
    // The name is the widget's: its accessible name, or the caption whose buddy it is.
    return t == QAccessible::Value ? Box().lineEdit()->text() : QAccessibleWidget::text(t);
}

QAccessible::State FieldBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // Expanded follows whether the popup's list view is currently shown.
    state.expanded = Box().view()->isVisible();
    state.editable = true;
    return state;
}

int FieldBoxAccessible::childCount() const {
    return kChildren;
}

QAccessibleInterface* FieldBoxAccessible::child(int index) const {
    // Only indices 0 and 1 name a child; any other, such as -1 or 2, gives null.
    switch (index) {
    case kList:
        return QAccessible::queryAccessibleInterface(Box().view());
    case kLineEdit:
        return QAccessible::queryAccessibleInterface(Box().lineEdit());
    default:
        return nullptr;
    }
}

int FieldBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Children are matched by their object, so an interface that is neither the list nor the line
    // edit gives -1.
    if (child->object() == Box().view()) {
        return kList;
    }
    return child->object() == Box().lineEdit() ? kLineEdit : -1;
}

// x and y are screen coordinates, so the line edit's rectangle is mapped to the screen before the
// test. A point on the arrow button or in the open list gives null.
QAccessibleInterface* FieldBoxAccessible::childAt(int x, int y) const {
    const QLineEdit& edit = *Box().lineEdit();
    return QRect(edit.mapToGlobal(QPoint(0, 0)), edit.size()).contains(x, y) ? child(kLineEdit)
                                                                             : nullptr;
}

// The box holds the keyboard focus for its line edit, which is where the caret is.
QAccessibleInterface* FieldBoxAccessible::focusChild() const {
    return child(kLineEdit);
}

QStringList FieldBoxAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

// Both names do the same thing, toggling the popup by its visibility, and any other name is
// ignored.
void FieldBoxAccessible::doAction(const QString& actionName) {
    if (actionName != showMenuAction() && actionName != pressAction()) {
        return;
    }
    if (Box().view()->isVisible()) {
        Box().hidePopup();
    } else {
        Box().showPopup();
    }
}

void FieldBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    // Offsets are the line edit's, so a box showing "abc" selected from 1 to 3 reports 1 and 3.
    EditText().selection(selectionIndex, startOffset, endOffset);
}

int FieldBoxAccessible::selectionCount() const {
    return EditText().selectionCount();
}

void FieldBoxAccessible::addSelection(int startOffset, int endOffset) {
    EditText().addSelection(startOffset, endOffset);
}

void FieldBoxAccessible::removeSelection(int selectionIndex) {
    EditText().removeSelection(selectionIndex);
}

void FieldBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    EditText().setSelection(selectionIndex, startOffset, endOffset);
}

int FieldBoxAccessible::cursorPosition() const {
    return EditText().cursorPosition();
}

void FieldBoxAccessible::setCursorPosition(int position) {
    EditText().setCursorPosition(position);
}

QString FieldBoxAccessible::text(int startOffset, int endOffset) const {
    return EditText().text(startOffset, endOffset);
}

QString FieldBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return EditText().textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString FieldBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return EditText().textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString FieldBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return EditText().textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int FieldBoxAccessible::characterCount() const {
    return EditText().characterCount();
}

QRect FieldBoxAccessible::characterRect(int offset) const {
    return EditText().characterRect(offset);
}

int FieldBoxAccessible::offsetAtPoint(const QPoint& point) const {
    return EditText().offsetAtPoint(point);
}

void FieldBoxAccessible::scrollToSubstring(int startIndex, int endIndex) {
    EditText().scrollToSubstring(startIndex, endIndex);
}

QString FieldBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    return EditText().attributes(offset, startOffset, endOffset);
}

} // namespace gbcode
