#include "cli/Messages.h"

namespace gbcode::cli {

void Messages::Write(std::string_view message) const {
    // One write a line, so that lines of programs sharing a terminal do not mix.
    std::string line = program_;
    line += ": ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), to_);
}

} // namespace gbcode::cli
