#include "ui/text/FieldInput.h"

#include "core/LatinCase.h"
#include "ui/text/QStringCp936.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace gbcode::FieldInput {

QString Held(QStringView text) {
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    return QStringCp936::Decode(QStringCp936::Encode(zero < 0 ? text : text.left(zero)));
}

void Settle(QLineEdit& edit, Letters letters) {
    const QString text = edit.text();
    QString held = Held(text);
    if (letters == Letters::UpperCase) {
        std::transform(held.begin(), held.end(), held.begin(), [](QChar c) {
            return QChar(static_cast<char16_t>(LatinCase::ToUpper(char32_t{c.unicode()})));
        });
    }
    if (held == text) {
        return;
    }
    const QString head = Held(QStringView(text).left(edit.cursorPosition()));
    const QSignalBlocker blocker(edit);
    edit.setText(held);
    edit.setCursorPosition(static_cast<int>(std::min(head.size(), held.size())));
}

} // namespace gbcode::FieldInput
