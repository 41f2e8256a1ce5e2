#pragma once

// The shell under a window in a widget test.

#include "ui/FormShell.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace gbcode {

// Runs each handler as the real shell does, catching what it raises, and counts: the
// runs started by the user (an event of their own) and those started by a write into
// the internal-code box inside another, the errors, the exit and about commands.
class FakeShell : public FormShell {
public:
    int runs = 0;
    int nestedRuns = 0;
    int terminates = 0;
    int abouts = 0;
    std::vector<std::string> errors;
    // Told of each run as it starts, with how deep inside another it runs (0: an event of
    // its own).
    std::function<void(int depth)> started;

    void RunEvent(const std::function<void()>& handler) override {
        if (started) {
            started(depth_);
        }
        ++(depth_ == 0 ? runs : nestedRuns);
        ++depth_;
        try {
            handler();
        } catch (const std::exception& error) {
            errors.emplace_back(error.what());
        }
        --depth_;
    }
    void Terminate() override { ++terminates; }
    void ShowAbout() override { ++abouts; }

    // Forgets the runs and errors so far.
    void Reset() {
        runs = 0;
        nestedRuns = 0;
        errors.clear();
    }

private:
    int depth_ = 0;
};

} // namespace gbcode
