#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace gbcode::cli {

// Standard output (out) through a buffer of its own; or, held, bytes kept back until
// they are drained: in memory up to the buffer's size, beyond that in an unnamed
// temporary file, so that what is held costs no memory however long it grows. A
// failed write throws Error.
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

    // Not held: hands what is not yet written to out's stdio buffer; RunProgram
    // flushes standard output and checks it once, at the end.
    void Release();

    // Held: hands what is held to each(std::string_view), a piece at a time, in order,
    // and holds nothing more.
    template <typename Each> void Drain(Each each) {
        if (spill_ != nullptr) {
            std::rewind(spill_);
            std::vector<char> chunk(kBufferSize);
            while (const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), spill_)) {
                each(std::string_view(chunk.data(), read));
            }
            CheckReadBack();
            std::fclose(spill_);
            spill_ = nullptr;
        }
        each(std::string_view(buffer_.data(), used_));
        used_ = 0;
    }

private:
    // Moves the buffer on: to standard output, or, held, to the temporary file.
    void Spill();
    void Write(std::string_view bytes);
    void CheckReadBack() const;

    std::FILE* out_;
    bool held_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::FILE* spill_ = nullptr;
};

} // namespace gbcode::cli
