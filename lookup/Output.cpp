/*
 * Buffers output for standard output. When held, the buffer goes to a temporary file made at the
 * first spill, and Release plays it back in chunks before flushing. Write failures are remembered
 * in failed_ and reported by Release.
 */
#include "lookup/Output.h"

#include <algorithm>

namespace gbcode::lookup {

Output::Output(bool held) : held_(held), buffer_(kBufferSize) {}

Output::~Output() {
    if (spill_ != nullptr) {
        std::fclose(spill_);
    }
}

void Output::Write(std::string_view bytes) {
    if (held_ && spill_ == nullptr) {
        spill_ = std::tmpfile();
        failed_ = failed_ || spill_ == nullptr;
    }
    std::FILE* to = held_ ? spill_ : stdout;
    if (to != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), to) != bytes.size()) {
        failed_ = true;
    }
}

void Output::Spill() {
    if (used_ == 0) {
        return;
    }
    Write(std::string_view(buffer_.data(), used_));
    used_ = 0;
}

bool Output::Release() {
    if (held_) {
        // Cleared first so that Write sends the chunks to standard output, not back into the file.
        held_ = false;
        if (spill_ != nullptr) {
            std::rewind(spill_);
            std::vector<char> chunk(kBufferSize);
            while (const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), spill_)) {
                Write(std::string_view(chunk.data(), read));
            }
            failed_ = failed_ || std::ferror(spill_) != 0;
        }
    }
    Spill();
    return std::fflush(stdout) == 0 && !failed_;
}

} // namespace gbcode::lookup
