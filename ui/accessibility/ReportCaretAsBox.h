#pragma once

#include <QObject>

class QComboBox;

namespace gbcode {

// Reports each caret move in an editable drop-down box's line edit as the box's own, for
// Qt 6.4 on AT-SPI: the box holds the keyboard focus for its line edit, and Qt says so
// only of the box (no focused-state change of the line edit), so that a screen reader
// that read the line edit's state before the box was entered still holds it for
// unfocused. Orca then keeps the box as its focus and drops the line edit's caret moves
// as another object's: Left and Right in the box say nothing. The box answers as the
// line edit's text (FieldBoxAccessible), so the move is read there.
class ReportCaretAsBox : public QObject {
    Q_OBJECT

public:
    explicit ReportCaretAsBox(QComboBox& box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Queued: a move that entering the box makes (its text selected) is told after the
    // box's focus, which Qt tells after it.
    void TellLater();
    void Tell();

    QComboBox& box_;
    bool pending_ = false;
    // The caret and selection last told.
    int position_ = -1;
    int selectionStart_ = -1;
    int selectionLength_ = -1;
};

} // namespace gbcode
