#pragma once

#include <QString>

class QLineEdit;

namespace gbcode {

// A line edit's text with its caret and selection, taken to be put back after Qt has
// changed them on its own (a drop-down box rewriting its text for a new current index,
// a composition shown in place of the selection).
class EditState {
public:
    static EditState Of(const QLineEdit& edit);

    const QString& Text() const { return text_; }

    // Puts text, caret and selection back, the selection running the same way as before.
    void RestoreTo(QLineEdit& edit) const;

private:
    QString text_;
    int cursor_ = 0;
    int selectionStart_ = -1;
    int selectionLength_ = 0;
};

} // namespace gbcode
