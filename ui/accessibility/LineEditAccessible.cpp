/*
 * Answers the accessible text and editable-text interfaces of a QLineEdit from Shown(), the text
 * as it is displayed. Offsets from a client are clamped to the shown length before they reach the
 * edit. Queries before, at or after an offset take their range from TextBoundaries, and Part turns
 * that range into text and out-offsets. Edits select the range and then insert or delete through
 * the edit, so they take the same path as typing.
 */
#include "ui/accessibility/LineEditAccessible.h"

#include "ui/accessibility/TextBoundaries.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

namespace gbcode {

namespace {

// Writes the range to the out-parameters and returns its text: on "abcdef" the range 2..5 gives
// "cde", with 2 and 5.
QString Part(const QString& text, TextRange range, int* startOffset, int* endOffset) {
    *startOffset = range.start;
    *endOffset = range.end;
    return text.mid(range.start, range.end - range.start);
}

} // namespace

LineEditAccessible::LineEditAccessible(QLineEdit& edit)
    : QAccessibleWidget(&edit, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit& LineEditAccessible::Edit() const {
    return *static_cast<QLineEdit*>(widget());
}

QString LineEditAccessible::Shown() const {
    // NoEcho shows nothing, so characterCount is 0. Every other mode than Normal masks one '*' per
    // character, so "abc" reads as "***".
    switch (Edit().echoMode()) {
    case QLineEdit::Normal:
        return Edit().text();
    case QLineEdit::NoEcho:
        return {};
    default:
        return QString(Edit().text().size(), QLatin1Char('*'));
    }
}

// With a shown length of 3, -1 gives 0 and 7 gives 3.
int LineEditAccessible::Clamped(int offset) const {
    return std::clamp(offset, 0, int(Shown().size()));
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (t == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

QString LineEditAccessible::text(QAccessible::Text t) const {
    // The value is the shown text, so a password's characters are never read out.
    if (t == QAccessible::Value) {
        return Shown();
    }
    QString text = QAccessibleWidget::text(t);
    // With no description set, the placeholder text describes the field.
    if (text.isEmpty() && t == QAccessible::Description) {
        text = Edit().placeholderText();
    }
    return text;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value) {
        // Setting the value replaces the whole shown text through replaceText, so it counts as an
        // edit.
        replaceText(0, characterCount(), text);
    } else {
        QAccessibleWidget::setText(t, text);
    }
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (Edit().isReadOnly()) {
        state.readOnly = true;
    } else {
        state.editable = true;
    }
    // Any echo mode other than Normal counts as a password, NoEcho included.
    state.passwordEdit = Edit().echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    // The line edit of a drop-down box: the box is the focus (ReportCaretAsBox).
    if (auto* box = qobject_cast<QComboBox*>(Edit().parentWidget());
        box != nullptr && box->lineEdit() == &Edit()) {
        state.focused = false;
    }
    return state;
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    // A line edit has at most one selection, index 0; any other index, or no selection, reports 0
    // and 0.
    if (selectionIndex != 0 || !Edit().hasSelectedText()) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = Edit().selectionStart();
    *endOffset = Edit().selectionEnd();
}

int LineEditAccessible::selectionCount() const {
    return Edit().hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        Edit().deselect();
    }
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) {
        return;
    }
    const int start = Clamped(startOffset);
    // QLineEdit takes a length that may be negative. Start 4 and end 1 give -3, which selects
    // backward from 4 to 1.
    Edit().setSelection(start, Clamped(endOffset) - start);
}

int LineEditAccessible::cursorPosition() const {
    return Edit().cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    Edit().setCursorPosition(Clamped(position));
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    const QString shown = Shown();
    // -1 as the end is the end of the text.
    const int end = endOffset < 0 ? int(shown.size()) : Clamped(endOffset);
    // Any negative end means the end of the text, and start never passes end: (5, 2) on "abcdef"
    // gives an empty string.
    const int start = std::min(Clamped(startOffset), end);
    return shown.mid(start, end - start);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    const QString shown = Shown();
    // Boundaries are found in the shown text, so a masked field is split as its asterisks.
    return Part(shown, TextBoundaries::Before(shown, offset, boundaryType), startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    const QString shown = Shown();
    return Part(shown, TextBoundaries::After(shown, offset, boundaryType), startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    const QString shown = Shown();
    return Part(shown, TextBoundaries::At(shown, offset, boundaryType), startOffset, endOffset);
}

int LineEditAccessible::characterCount() const {
    return int(Shown().size());
}

// Measured from the caret, the one place in the text whose position the line edit
// tells (as the input method reads it), so that the sideways scroll is counted.
QRect LineEditAccessible::characterRect(int offset) const {
    const QString shown = Shown();
    // An offset outside the text has no rectangle and gives an empty one.
    if (offset < 0 || offset >= shown.size()) {
        return {};
    }
    const QFontMetrics metrics(Edit().font());
    const QRect caret = Edit().inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The caret stands in the middle of its rectangle.
    const int origin = caret.x() + caret.width() / 2 -
                       metrics.horizontalAdvance(shown.left(Edit().cursorPosition()));
    const QRect rect(origin + metrics.horizontalAdvance(shown.left(offset)), caret.y(),
                     metrics.horizontalAdvance(shown.mid(offset, 1)), caret.height());
    // The rectangle is turned into screen coordinates.
    return QRect(Edit().mapToGlobal(rect.topLeft()), rect.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = Edit().mapFromGlobal(point);
    // A point outside the edit gives -1, not the nearest position.
    if (!Edit().rect().contains(local)) {
        return -1;
    }
    return Edit().cursorPositionAt(local);
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The first move scrolls toward the end of the range, and the second leaves the caret at its
    // start.
    Edit().setCursorPosition(Clamped(endIndex));
    Edit().setCursorPosition(Clamped(startIndex));
}

// The text has no attributes of its own: one run, the whole text, holds every offset.
QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One run holds every offset, so the offset asked for does not matter.
    static_cast<void>(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// As the user replaces a selection: the edit's own insertion reports it as edited.
void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // A read-only edit takes no change from a client.
    if (Edit().isReadOnly()) {
        return;
    }
    const int start = Clamped(startOffset);
    // An end before the start is raised to it, so (5, 2) makes an empty selection at 5 and the
    // text is inserted there.
    const int end = std::max(start, Clamped(endOffset));
    Edit().setSelection(start, end - start);
    // del() removes the selected range. Otherwise insert() replaces the selection, so empty text
    // over an empty range changes nothing.
    if (text.isEmpty() && end > start) {
        Edit().del();
    } else {
        Edit().insert(text);
    }
}

} // namespace gbcode
