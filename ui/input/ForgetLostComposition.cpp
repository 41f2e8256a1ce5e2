#include "ui/input/ForgetLostComposition.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace gbcode {

void ForgetLostComposition() {
    QGuiApplication::inputMethod()->reset();
}

} // namespace gbcode
