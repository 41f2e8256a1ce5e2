#include "ui/boxes/KeepHighlightWhenListOpens.h"

#include "ui/input/EventFilter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace gbcode::KeepHighlightWhenListOpens {

void Install(QComboBox& box) {
    const auto asTheLists = [&box](QObject& watched, QEvent& event) {
        if (event.type() != QEvent::FocusOut || !box.view()->isVisible()) {
            return false;
        }
        const Qt::FocusReason reason = static_cast<QFocusEvent&>(event).reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
            return false;
        }
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(&watched, &popup);
        return true;
    };
    new EventFilter(box, asTheLists);
    new EventFilter(*box.lineEdit(), asTheLists);
}

} // namespace gbcode::KeepHighlightWhenListOpens
