/*
 * Bytes reach a stdio stream through Output's own 64 KiB buffer: Append and Room fill it, and
 * Spill empties it through Write, which throws Error with errno's reason on a short fwrite.
 */
#include "cli/Output.h"

#include "cli/Error.h"
#include "cli/Localisation.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace gbcode::cli {

void FailToWriteStandardOutput() {
    const std::string reason = std::strerror(errno);
    throw Error(Substitute(Tr("standard output: cannot be written: {1}"), {reason}));
}

Output::Output(std::FILE* out) : out_(out), buffer_(kBufferSize) {}

Output::~Output() {
    // Unchecked, since a throw from a destructor during unwinding would end the program.
    if (used_ != 0) {
        std::fwrite(buffer_.data(), 1, used_, out_);
    }
}

void Output::Write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
        FailToWriteStandardOutput();
    }
}

void Output::Spill() {
    const std::string_view bytes(buffer_.data(), used_);
    // Gone from the buffer even when the write fails: nothing is written twice.
    used_ = 0;
    if (!bytes.empty()) {
        Write(bytes);
    }
}

void Output::Release() {
    Spill();
}

} // namespace gbcode::cli
