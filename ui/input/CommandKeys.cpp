#include "ui/input/CommandKeys.h"

#include "ui/input/EventFilter.h"
#include "ui/text/Typing.h"

#include <QKeyEvent>
#include <QWidget>

namespace gbcode::CommandKeys {

void Install(QWidget& control) {
    new EventFilter(control, [](QObject& /*watched*/, QEvent& event) {
        if (event.type() != QEvent::KeyPress) {
            return false;
        }
        // With Ctrl the key is one of Qt's editing shortcuts (Ctrl+V), which Qt's controls
        // tell from typing themselves.
        const auto& key = static_cast<QKeyEvent&>(event);
        return Typing::HasCommandModifier(key) && !(key.modifiers() & Qt::ControlModifier) &&
               Typing::IsTyped(key.text());
    });
}

} // namespace gbcode::CommandKeys
