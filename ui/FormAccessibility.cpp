#include "ui/FormAccessibility.h"

#include "ui/FieldBoxAccessible.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QString>

namespace gbcode {

namespace {

QAccessibleInterface* InterfaceOf(const QString& className, QObject* object) {
    if (className == QLatin1String(TForm1::staticMetaObject.className()) &&
        object->isWidgetType()) {
        // The window role; its name is the window's title, as for every window.
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    if (className == QLatin1String("QComboBox")) {
        if (auto* box = qobject_cast<QComboBox*>(object); box != nullptr && box->isEditable()) {
            return new FieldBoxAccessible(*box);
        }
    }
    return nullptr;
}

} // namespace

void FormAccessibility::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&InterfaceOf);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace gbcode
