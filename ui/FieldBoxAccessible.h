#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace gbcode {

// An editable drop-down box as assistive technology reads it: named by its caption (the
// label whose buddy it is), its text the value. Qt's own interface for combo boxes names
// them by their text on Unix, so that a filled field loses its caption; otherwise this is
// what Qt offers: the list and the line edit as children, the line edit the focus child,
// and the action that opens and closes the list.
class FieldBoxAccessible : public QAccessibleWidget {
public:
    explicit FieldBoxAccessible(QComboBox& box);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox& Box() const;
};

} // namespace gbcode
