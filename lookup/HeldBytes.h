#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace gbcode::lookup {

// Bytes kept back until they are drained: in memory up to a limit, beyond it in a
// temporary file of its own in $TMPDIR (else /tmp), removed at once, so that what is
// held costs the same memory however long it grows. A failure of the file throws
// cli::Error naming it and the system's reason.
class HeldBytes {
public:
    // What is held in memory at most: the bytes of a text of some 10 MB stay out of the
    // file, whose writing and reading back would cost a fifth of the run.
    static constexpr std::size_t kMemoryLimit = 8 << 20;

    explicit HeldBytes(std::size_t memoryLimit = kMemoryLimit);
    ~HeldBytes();
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;

    // At least size bytes (at most a sixteenth of the limit) to write in place, then
    // Commit how many were written.
    char* Room(std::size_t size) {
        if (size > limit_ - used_) {
            Spill();
        }
        return memory_.get() + used_;
    }
    void Commit(std::size_t size) { used_ += size; }
    void Append(std::string_view bytes) {
        for (std::size_t start = 0; start < bytes.size(); start += limit_ / 16) {
            const std::string_view part = bytes.substr(start, limit_ / 16);
            part.copy(Room(part.size()), part.size());
            Commit(part.size());
        }
    }

    std::uint64_t size() const { return spilled_ + used_; }

    // Hands what is held to each(std::string_view), a piece at a time, in order, and
    // holds nothing more.
    template <typename Each> void Drain(Each each) {
        if (file_ >= 0) {
            Rewind();
            std::unique_ptr<char[]> chunk(new char[kChunkSize]);
            while (const std::size_t read = ReadBack(chunk.get(), kChunkSize)) {
                each(std::string_view(chunk.get(), read));
            }
            Close();
        }
        each(std::string_view(memory_.get(), used_));
        used_ = 0;
    }

private:
    static constexpr std::size_t kChunkSize = 1 << 16;

    // Moves what is in memory to the file, made the first time.
    void Spill();
    void Rewind();
    std::size_t ReadBack(char* into, std::size_t size);
    void Close();

    struct Unmap {
        std::size_t size;
        void operator()(char* memory) const;
    };

    std::size_t limit_;
    // Mapped, not initialised: pages that are never written cost no memory; in pages
    // of 2 MiB where the system has them, since a fault for each of 4 KiB would cost
    // a quarter of the run.
    std::unique_ptr<char, Unmap> memory_;
    std::size_t used_ = 0;
    std::uint64_t spilled_ = 0;
    int file_ = -1;
    std::string path_;
};

} // namespace gbcode::lookup
