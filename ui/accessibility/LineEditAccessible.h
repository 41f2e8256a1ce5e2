#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace gbcode {

// A one-line edit as assistive technology reads it: the role, states, value and texts
// of Qt's own interface for QLineEdit, with the text interface answered here. Works
// around Qt 6.4's QAccessibleLineEdit, whose text interface a screen reader cannot
// use:
// - asking for the word, sentence or line before, at or after an offset never returns
//   once the boundary search reaches the end of the text (QTextBoundaryFinder answers
//   -1 there, which its loop takes for a position before the end): the program spins
//   and takes no input, e.g. for the word at the caret after a field's one character;
// - the text attributes cover no character (an empty run at the offset), so that a
//   client building the selected text from attribute runs loses its last character.
// Edits through the editable-text interface are made as the user's own (selection and
// insertion), so that the other fields follow them as they follow typing.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit& edit);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit& Edit() const;
    // The text as the screen shows it: nothing of a hidden one, a mask for a password.
    QString Shown() const;
    int Clamped(int offset) const;
};

} // namespace gbcode
