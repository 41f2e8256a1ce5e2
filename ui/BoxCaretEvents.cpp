#include "ui/BoxCaretEvents.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>

namespace gbcode {

BoxCaretEvents::BoxCaretEvents(QComboBox& box) : QObject(&box), box_(box) {
    // Queued: a move that entering the box makes (its text selected) is told after the
    // box's focus, which Qt tells after it.
    connect(
        box.lineEdit(), &QLineEdit::cursorPositionChanged, this,
        [this](int, int position) {
            if (QAccessible::isActive()) {
                QAccessibleTextCursorEvent event(&box_, position);
                QAccessible::updateAccessibility(&event);
            }
        },
        Qt::QueuedConnection);
}

} // namespace gbcode
