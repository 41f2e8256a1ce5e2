/*
 * When the box gains focus because its window was activated, its line edit's queued method calls
 * are delivered at once.
 */
#include "ui/WindowActivation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace gbcode {

WindowActivation::WindowActivation(QComboBox& box) : QObject(&box), box_(box) {
    box_.installEventFilter(this);
}

bool WindowActivation::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
        QCoreApplication::sendPostedEvents(box_.lineEdit(), QEvent::MetaCall);
    }
    // False lets the box go on to handle every event as usual.
    return false;
}

} // namespace gbcode
