#include "ui/text/Typing.h"

#include <QKeyEvent>

#include <algorithm>

namespace gbcode::Typing {

bool IsTyped(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                          [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

bool HasCommandModifier(const QKeyEvent& key) {
    return key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace gbcode::Typing
