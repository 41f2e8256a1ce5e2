#include "cli/Output.h"

#include "cli/Error.h"
#include "cli/Localisation.h"

namespace gbcode::cli {

namespace {

[[noreturn]] void FailToWrite() {
    throw Error(Tr("standard output: cannot be written"));
}

} // namespace

Output::Output(std::FILE* out, bool held) : out_(out), held_(held), buffer_(kBufferSize) {}

Output::~Output() {
    if (!held_ && used_ != 0) {
        std::fwrite(buffer_.data(), 1, used_, out_);
    }
    if (spill_ != nullptr) {
        std::fclose(spill_);
    }
}

void Output::Write(std::string_view bytes) {
    if (held_ && spill_ == nullptr) {
        spill_ = std::tmpfile();
        if (spill_ == nullptr) {
            throw Error(Tr("no temporary file for the output held back"));
        }
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), held_ ? spill_ : out_) != bytes.size()) {
        FailToWrite();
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

void Output::CheckReadBack() const {
    if (std::ferror(spill_) != 0) {
        throw Error(Tr("the output held back cannot be read again"));
    }
}

void Output::Release() {
    Spill();
}

} // namespace gbcode::cli
