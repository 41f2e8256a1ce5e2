#include "ui/InputMethodReset.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace gbcode::InputMethodReset {

void Forget() {
    QGuiApplication::inputMethod()->reset();
}

} // namespace gbcode::InputMethodReset
