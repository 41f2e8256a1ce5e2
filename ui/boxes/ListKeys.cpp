#include "ui/boxes/ListKeys.h"

#include "ui/boxes/BoxKeys.h"
#include "ui/boxes/ComboCompletion.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace gbcode {

ListKeys::ListKeys(QComboBox& box, ComboCompletion& completion, BoxKeys& boxKeys)
    : QObject(&box), box_(box), completion_(completion), boxKeys_(boxKeys) {
    box_.view()->installEventFilter(this);
}

bool ListKeys::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto& key = *static_cast<QKeyEvent*>(event);
    switch (key.key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Escape:
    case Qt::Key_F4:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (key.modifiers() & Qt::AltModifier) {
            return false;
        }
        break;
    default:
        break;
    }
    if (boxKeys_.Press(key)) {
        completion_.ShowEntryInList();
        return true;
    }
    QCoreApplication::sendEvent(box_.lineEdit(), &key);
    return true;
}

} // namespace gbcode
