#include "ui/ListEnter.h"

#include "ui/ComboCompletion.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

namespace gbcode {

ListEnter::ListEnter(QComboBox& box) : QObject(&box), box_(box) {
    box_.view()->installEventFilter(this);
}

bool ListEnter::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key != Qt::Key_Enter && key != Qt::Key_Return) ||
        ComboCompletion::HighlightedRow(*box_.view()) >= 0) {
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        box_.hidePopup();
    }
    return true;
}

} // namespace gbcode
