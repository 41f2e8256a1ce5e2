#pragma once

#include "app/MessageBoxes.h"

namespace gbcode {

// The message boxes on QMessageBox: application-modal over the active window, which is
// active again once the box is closed. As with the system message box of Windows, Ctrl+C
// copies the box (caption, text and button) to the clipboard.
class QtMessageBoxes : public MessageBoxes {
public:
    void Show(const QString& caption, std::string_view text, Icon icon) override;

    // What Ctrl+C copies: caption, text and button between dashed lines.
    static QString CopiedText(const QString& caption, const QString& text);

    // The text as the box lays it out: each line end (CR LF, LF CR, LF or CR) is one
    // line break; of a text longer than a box can lay out at once (an invalid internal
    // code pasted by the megabyte), its first and last 120 characters with "…" between.
    static QString DisplayText(std::string_view text);
};

} // namespace gbcode
