#pragma once

#include <functional>

namespace gbcode {

// What the window needs of the application shell around it.
class FormShell {
public:
    virtual ~FormShell() = default;

    // Runs the handler of one event. An error it raises ends the handler there and is
    // shown; it never reaches the caller, so it never crosses the event loop.
    virtual void RunEvent(const std::function<void()>& handler) = 0;
    // The exit command: asks the application to end once the current event is done.
    virtual void Terminate() = 0;
    // The about command: shows the about message; returns when the user has closed it.
    virtual void ShowAbout() = 0;
};

} // namespace gbcode
