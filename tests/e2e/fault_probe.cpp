// A window of the main window's size and frame, with Qt alone or with the window's
// workarounds for Qt's faults on the desktop, for the e2e tests that show each fault
// present with Qt alone and gone with its workaround.
// Usage: fault_probe [--mended]
#include "ui/frame/FixedFrame.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool mended = argc > 1 && std::strcmp(argv[1], "--mended") == 0;
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("fault probe"));
    window.setFixedSize(237, 211);
    // A field with the focus, whose caret blinks, draws the window anew as the main
    // window's does.
    auto* field = new QLineEdit(&window);
    field->setGeometry(144, 120, 85, 20);
    field->setFocus();
    if (mended) {
        new gbcode::FixedFrame(window);
    }
    window.show();
    return QApplication::exec();
}
