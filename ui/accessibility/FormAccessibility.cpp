#include "ui/accessibility/FormAccessibility.h"

#include "ui/accessibility/FieldBoxAccessible.h"
#include "ui/accessibility/LineEditAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QString>

namespace gbcode {

namespace {

QAccessibleInterface* InterfaceOf(const QString& className, QObject* object) {
    // Asked for a widget's own class first, then for each base class: a QWidget here is
    // one of no class that has an interface of its own, such as the main window's.
    if (className == QLatin1String("QWidget") && object->isWidgetType() &&
        static_cast<QWidget*>(object)->windowType() == Qt::Window) {
        // The window role; its name is the window's title, as for every window.
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    if (className == QLatin1String("QLineEdit")) {
        return new LineEditAccessible(*static_cast<QLineEdit*>(object));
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
