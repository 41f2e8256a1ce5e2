#pragma once

// Typing in a widget test.

#include <QString>
#include <QTest>
#include <QWidget>

namespace gbcode {

// Types the text key by key straight into the widget, each character (one beyond the BMP
// whole) as one key with its text; QTest's own keyClicks takes ASCII only.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
    }
}

} // namespace gbcode
