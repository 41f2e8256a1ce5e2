// A window of the main window's size and frame with an editable drop-down box and a
// field at the code and internal-code boxes' places, with Qt alone or with the window's workarounds
// for Qt's faults on the desktop, for the e2e tests that show each fault present with Qt alone and
// gone with its workaround. Usage: fault_probe [--mended]
#include "ui/accessibility/FormAccessibility.h"
#include "ui/frame/FixedFrame.h"
#include "ui/input/Composition.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTextStream>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool mended = argc > 1 && std::strcmp(argv[1], "--mended") == 0;
    if (mended) {
        // The drop-down box read as the window's are, which tell its caret as the box's
        // (ReportCaretAsBox).
        gbcode::FormAccessibility::Install();
    }
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("fault probe"));
    window.setFixedSize(237, 211);
    // The box has the focus, and its blinking caret draws the window anew as the main
    // window's does.
    auto* box = new QComboBox(&window);
    box->setEditable(true);
    box->addItems({QStringLiteral("1601"), QStringLiteral("1602")});
    box->setGeometry(144, 24, 85, 20);
    box->setFocus();
    // A field after it in the focus order, for the focus to come back to the box.
    auto* field = new QLineEdit(&window);
    field->setGeometry(144, 120, 85, 20);
    QTextStream out(stdout);
    for (auto [name, edit] : {std::pair{"box", box->lineEdit()}, std::pair{"field", field}}) {
        QObject::connect(edit, &QLineEdit::textChanged, [&out, name](const QString& text) {
            out << name << ": " << text << Qt::endl;
        });
    }
    if (mended) {
        new gbcode::FixedFrame(window);
        // The input method's composition in the box as the window's boxes take it, which
        // has the input method forget one that is lost (ForgetLostComposition).
        QObject::connect(new gbcode::Composition(*box, *box->lineEdit()),
                         &gbcode::Composition::committed, box->lineEdit(), &QLineEdit::insert);
    }
    window.show();
    return QApplication::exec();
}
