#pragma once

#include "ui/FormShell.h"

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace gbcode {

class MessageBoxes;

// The application around the window: the guard that every event's handler runs in, the
// exit and about commands, and the display of errors.
class Shell : public FormShell {
public:
    Shell(MessageBoxes& boxes, QString title);

    // Called with the built window just before it is first shown.
    using BeforeShow = std::function<void(QWidget& window)>;

    // The program: keeps off any session bus it would have to start (SessionBus), works
    // out the title, builds the window hidden, shows it centred and runs the event loop
    // until the application is asked to end. Returns 0. A program built around the same
    // window (the start-up benchmark) hooks in with beforeShow.
    static int Run(int argc, char* argv[], const BeforeShow& beforeShow = {});

    void RunEvent(const std::function<void()>& handler) override;
    void Terminate() override;
    void ShowAbout() override;

    // The error box: the message (with the "." rule), captioned with the title.
    void ShowError(std::string_view message);

    const QString& Title() const { return title_; }

private:
    MessageBoxes& boxes_;
    QString title_;
};

} // namespace gbcode
