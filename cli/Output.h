#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace gbcode::cli {

// Standard output (out) through a buffer of its own. A failed write throws Error
// with the system's reason (FailToWriteStandardOutput).
// Throws Error: standard output cannot be written, and the system's reason (errno).
[[noreturn]] void FailToWriteStandardOutput();

class Output {
public:
    explicit Output(std::FILE* out);
    // What is still in the buffer goes out: a run that ends in an error (invalid input
    // half-way) keeps the rows before it.
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Append(std::string_view bytes) {
        if (bytes.size() > buffer_.size() - used_) {
            Spill();
        }
        if (bytes.size() > buffer_.size()) {
            Write(bytes);
            return;
        }
        std::copy(bytes.begin(), bytes.end(), buffer_.data() + used_);
        used_ += bytes.size();
    }
    template <std::size_t N> void Append(const std::array<char, N>& block) {
        AppendStart(block, N);
    }
    void Append(char c) {
        if (used_ == buffer_.size()) {
            Spill();
        }
        buffer_[used_++] = c;
    }
    // The first size bytes of a block: a copy of the whole block, of a size the compiler
    // knows, is quicker than one of size bytes when the block is small.
    template <std::size_t N> void AppendStart(const std::array<char, N>& block, std::size_t size) {
        static_assert(N <= kBufferSize);
        if (N > buffer_.size() - used_) {
            Spill();
        }
        std::memcpy(buffer_.data() + used_, block.data(), N);
        used_ += size;
    }

    // At least size bytes (at most the buffer's) to write in place, then Commit how
    // many were written: for bytes made a few at a time, millions of times.
    char* Room(std::size_t size) {
        if (size > buffer_.size() - used_) {
            Spill();
        }
        return buffer_.data() + used_;
    }
    void Commit(std::size_t size) { used_ += size; }
    static constexpr std::size_t kBufferSize = 1 << 16;

    // Hands what is not yet written to out's stdio buffer; RunProgram flushes standard
    // output and checks it once, at the end.
    void Release();

private:
    // Moves the buffer on to standard output.
    void Spill();
    void Write(std::string_view bytes);

    std::FILE* out_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

} // namespace gbcode::cli
