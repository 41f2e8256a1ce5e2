#include "ui/boxes/KeepHighlightAfterActivation.h"

#include "ui/input/EventFilter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace gbcode::KeepHighlightAfterActivation {

void Install(QComboBox& box) {
    new EventFilter(box, [&box](QObject& /*watched*/, QEvent& event) {
        if (event.type() == QEvent::FocusIn &&
            static_cast<QFocusEvent&>(event).reason() == Qt::ActiveWindowFocusReason) {
            QCoreApplication::sendPostedEvents(box.lineEdit(), QEvent::MetaCall);
        }
        return false;
    });
}

} // namespace gbcode::KeepHighlightAfterActivation
