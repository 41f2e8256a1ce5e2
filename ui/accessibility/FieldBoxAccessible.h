#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace gbcode {

// An editable drop-down box as assistive technology reads it: named by its caption (the
// label whose buddy it is), its text the value. Qt's own interface for combo boxes names
// them by their text on Unix, so that a filled field loses its caption; otherwise this is
// what Qt offers: the list and the line edit as children, the line edit the focus child,
// and the action that opens and closes the list.
// The box also answers as a text, its line edit's: a screen reader that reads a combo box
// as one piece (Orca's flat review) reads what the box shows, not its name.
class FieldBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit FieldBoxAccessible(QComboBox& box);

    void* interface_cast(QAccessible::InterfaceType t) override;

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // QAccessibleTextInterface: the line edit's.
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

private:
    QComboBox& Box() const;
    QAccessibleTextInterface& EditText() const;
};

} // namespace gbcode
