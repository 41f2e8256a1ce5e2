#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gbcode::font {

// The bytes of a font file, read once and shared by every face opened on them, on every
// thread: a gzip-compressed file (as X11's PCF fonts are) decompressed, a regular file
// mapped, anything else read whole. One mapping for all the faces, where a face opened
// on the path maps the file again: each mapping pays again for every page it reads.
class FontFile {
public:
    // nullptr when the file cannot be opened, errno saying why; a compressed file that
    // does not decompress whole gives no bytes, which no font reader takes.
    static std::shared_ptr<const FontFile> Open(const std::string& path);

    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    std::span<const unsigned char> Bytes() const { return {data_, size_}; }

private:
    FontFile() = default;

    // Decompressed or read bytes, or none when mapped.
    std::vector<unsigned char> read_;
    void* mapped_ = nullptr;
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace gbcode::font
