#include "cli/Messages.h"

#include <cstdio>

namespace gbcode::cli {

void Messages::Write(std::string_view message) const {
    // One write a line, so that lines of programs sharing a terminal do not mix; a
    // control character of what a message quotes (an argument's line end) is shown
    // escaped, so that each message stays one line for scripts that read them.
    std::string line = program_;
    line += ": ";
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            line += escape;
        } else {
            line += c;
        }
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), to_);
}

} // namespace gbcode::cli
