#include "ui/ListFocusOut.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace gbcode {

ListFocusOut::ListFocusOut(QComboBox& box) : QObject(&box), box_(box) {
    box_.installEventFilter(this);
    box_.lineEdit()->installEventFilter(this);
}

bool ListFocusOut::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut || !box_.view()->isVisible()) {
        return false;
    }
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
        return false;
    }
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(watched, &popup);
    return true;
}

} // namespace gbcode
