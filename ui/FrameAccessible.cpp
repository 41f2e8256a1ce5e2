#include "ui/FrameAccessible.h"

#include "ui/Unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

namespace gbcode {

namespace {

QAccessibleInterface* FrameOf(const QString& className, QObject* object) {
    if (className != QLatin1String(TForm1::staticMetaObject.className()) ||
        !object->isWidgetType()) {
        return nullptr;
    }
    // The window role; its name is the window's title, as for every window.
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void FrameAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&FrameOf);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace gbcode
