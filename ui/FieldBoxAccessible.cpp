#include "ui/FieldBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace gbcode {

namespace {

enum Child { kList, kLineEdit, kChildren };

} // namespace

FieldBoxAccessible::FieldBoxAccessible(QComboBox& box)
    : QAccessibleWidget(&box, QAccessible::ComboBox) {}

QComboBox& FieldBoxAccessible::Box() const {
    return *static_cast<QComboBox*>(widget());
}

QString FieldBoxAccessible::text(QAccessible::Text t) const {
    // The name is the widget's: its accessible name, or the caption whose buddy it is.
    return t == QAccessible::Value ? Box().lineEdit()->text() : QAccessibleWidget::text(t);
}

QAccessible::State FieldBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Box().view()->isVisible();
    state.editable = true;
    return state;
}

int FieldBoxAccessible::childCount() const {
    return kChildren;
}

QAccessibleInterface* FieldBoxAccessible::child(int index) const {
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
    if (child->object() == Box().view()) {
        return kList;
    }
    return child->object() == Box().lineEdit() ? kLineEdit : -1;
}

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

} // namespace gbcode
