#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace gbcode {

// For the start-up benchmark: ends the program as soon as the widget it watches has been
// painted for the first time. The widget and its children are painted in one pass before
// the posted quit is taken.
class QuitOnFirstPaint : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace gbcode
