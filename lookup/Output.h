#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace gbcode::lookup {

// Standard output (out) through a buffer of its own. Held, it keeps everything back until
// Release: in memory up to the buffer's size, beyond that in an unnamed temporary
// file, so that what is held costs no memory however long it grows. A failed write
// throws cli::Error.
class Output {
public:
    Output(std::FILE* out, bool held);
    // Not held, what is still in the buffer goes out: a run that ends in an error
    // (invalid input half-way) keeps the rows before it. Held, it is dropped.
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

    // Writes what is not yet on standard output, held or not, and flushes it.
    void Release();

private:
    // Moves the buffer on: to standard output, or, held, to the temporary file.
    void Spill();
    void Write(std::string_view bytes);

    static constexpr std::size_t kBufferSize = 1 << 16;

    std::FILE* out_;
    bool held_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::FILE* spill_ = nullptr;
};

} // namespace gbcode::lookup
