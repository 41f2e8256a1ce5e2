#pragma once

#include "tests/support/FakeShell.h"
#include "ui/Unit1.h"

#include <QByteArray>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QTest>

#include <memory>
#include <string>

namespace gbcode {

// The window shown and active under a fake shell, as every test of TForm1 starts it, and
// the ways those tests reach its controls and read its fields.
class FormFixture {
protected:
    // Whether the window came up active; a test slot's init() checks it.
    bool Open() {
        shell_ = std::make_unique<FakeShell>();
        form_ = std::make_unique<TForm1>(*shell_);
        form_->show();
        return QTest::qWaitForWindowActive(form_.get());
    }
    void Close() {
        form_.reset();
        shell_.reset();
    }

    QLineEdit& Edit(QComboBox* box) const { return *box->lineEdit(); }
    QComboBox* Box(int number) const { return number == 1 ? form_->ComboBox1 : form_->ComboBox2; }
    // The three fields as the core reads them.
    QList<QByteArray> Fields() const {
        return {Bytes(form_->CodeText()), Bytes(form_->CharacterText()),
                Bytes(form_->InternalCodeText())};
    }
    void Focus(QWidget* widget) {
        widget->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(widget->hasFocus());
    }
    static QByteArray Bytes(const std::string& text) { return QByteArray::fromStdString(text); }

    std::unique_ptr<FakeShell> shell_;
    std::unique_ptr<TForm1> form_;
};

} // namespace gbcode
