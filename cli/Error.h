#pragma once

#include <stdexcept>
#include <string>

namespace gbcode::cli {

// The exit statuses of the command-line programs, which scripts read; grep's.
enum class ExitStatus : int {
    kSuccess = 0,
    // The run went through, but something asked for was not there: a character
    // outside the character set, a code that names nothing.
    kNotFound = 1,
    // Bad input, or standard input or output failed.
    kError = 2,
    // A fault of the program itself, which a user should report.
    kInternalError = 3,
};

// What ends a run early: the message for standard error, translated, naming what was
// wrong, and the exit status.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, ExitStatus status = ExitStatus::kError)
        : std::runtime_error(message), status_(status) {}

    ExitStatus Status() const { return status_; }

private:
    ExitStatus status_;
};

} // namespace gbcode::cli
