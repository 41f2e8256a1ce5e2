#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace gbcode::cli {

// The one writer of messages to standard error: each on a line of its own after the
// program's name, as in "gbcode-lookup: code 0000 names no GB2312 character".
class Messages {
public:
    // to: standard error, or another file where a test gathers the messages.
    explicit Messages(std::string_view program, std::FILE* to = stderr)
        : program_(program), to_(to) {}

    void Write(std::string_view message) const;
    const std::string& Program() const { return program_; }

private:
    std::string program_;
    std::FILE* to_;
};

} // namespace gbcode::cli
