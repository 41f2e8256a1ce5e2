#include "ui/boxes/BoxKeys.h"

#include "ui/boxes/ComboCompletion.h"
#include "ui/text/Typing.h"

#include <QComboBox>
#include <QKeyEvent>

#include <algorithm>

namespace gbcode {

namespace {

// The rows that Page Up and Page Down move: one list page less the row kept in view.
int PageRows(const QComboBox& box) {
    return std::max(1, box.maxVisibleItems() - 1);
}

} // namespace

BoxKeys::BoxKeys(QComboBox& box, ComboCompletion& completion)
    : QObject(&box), box_(box), completion_(completion) {
    // Key events reach the box, which hands them to its line edit itself.
    box_.installEventFilter(this);
}

bool BoxKeys::eventFilter(QObject* /*watched*/, QEvent* event) {
    return event->type() == QEvent::KeyPress && Press(*static_cast<QKeyEvent*>(event));
}

bool BoxKeys::Press(const QKeyEvent& key) {
    if (Typing::HasCommandModifier(key)) {
        return false;
    }
    switch (key.key()) {
    case Qt::Key_Backspace:
        completion_.Backspace();
        return true;
    case Qt::Key_Up:
        completion_.Step(-1);
        return true;
    case Qt::Key_Down:
        completion_.Step(1);
        return true;
    case Qt::Key_PageUp:
        completion_.Step(-PageRows(box_));
        return true;
    case Qt::Key_PageDown:
        completion_.Step(PageRows(box_));
        return true;
    default:
        break;
    }
    if (!Typing::IsTyped(key.text())) {
        return false;
    }
    completion_.Type(key.text());
    return true;
}

} // namespace gbcode
