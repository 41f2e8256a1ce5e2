#include "ui/boxes/PickOnlyHighlightedRow.h"

#include "ui/boxes/ComboCompletion.h"
#include "ui/input/EventFilter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

namespace gbcode::PickOnlyHighlightedRow {

void Install(QComboBox& box) {
    new EventFilter(*box.view(), [&box](QObject& /*watched*/, QEvent& event) {
        if (event.type() != QEvent::ShortcutOverride && event.type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent&>(event).key();
        if ((key != Qt::Key_Enter && key != Qt::Key_Return) ||
            ComboCompletion::HighlightedRow(*box.view()) >= 0) {
            return false;
        }
        if (event.type() == QEvent::KeyPress) {
            box.hidePopup();
        }
        return true;
    });
}

} // namespace gbcode::PickOnlyHighlightedRow
