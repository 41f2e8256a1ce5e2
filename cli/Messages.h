#pragma once

#include <string>
#include <string_view>

namespace gbcode::cli {

// The one writer of messages to standard error: each on a line of its own after the
// program's name, as in "gbcode-lookup: code 0000 names no GB2312 character".
class Messages {
public:
    explicit Messages(std::string_view program) : program_(program) {}

    void Write(std::string_view message) const;
    const std::string& Program() const { return program_; }

private:
    std::string program_;
};

} // namespace gbcode::cli
