#include "font/sources/FontFile.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gbcode::font {

namespace {

// The whole of a gzip-compressed file; none when it does not decompress to its end.
// FreeType would read such a file through a stream that starts again from the
// beginning on every step back, and glyphs in GB2312 order are far from the file's
// order: seconds for a font where the whole file in memory takes milliseconds.
std::vector<unsigned char> Decompressed(int descriptor) {
    const int copy = dup(descriptor);
    const gzFile file = copy < 0 ? nullptr : gzdopen(copy, "rb");
    if (file == nullptr) {
        if (copy >= 0) {
            close(copy);
        }
        return {};
    }
    std::vector<unsigned char> bytes;
    constexpr unsigned kPiece = 1 << 20;
    for (;;) {
        bytes.resize(bytes.size() + kPiece);
        const int read = gzread(file, bytes.data() + bytes.size() - kPiece, kPiece);
        if (read < 0) {
            gzclose(file);
            return {};
        }
        bytes.resize(bytes.size() - kPiece + static_cast<unsigned>(read));
        if (read == 0) {
            break;
        }
    }
    gzclose(file);
    return bytes;
}

// What is left of a file that is not a regular one (a pipe, a device), read to its end.
std::vector<unsigned char> ReadToEnd(int descriptor) {
    std::vector<unsigned char> bytes;
    unsigned char piece[1 << 16];
    for (;;) {
        const ssize_t read = ::read(descriptor, piece, sizeof piece);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), piece, piece + read);
    }
}

bool Gzipped(int descriptor) {
    unsigned char magic[2] = {};
    return pread(descriptor, magic, sizeof magic, 0) == sizeof magic && magic[0] == 0x1F &&
           magic[1] == 0x8B;
}

} // namespace

std::shared_ptr<const FontFile> FontFile::Open(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    std::shared_ptr<FontFile> file(new FontFile);
    struct stat status {};
    const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (regular && Gzipped(descriptor)) {
        file->read_ = Decompressed(descriptor);
    } else if (regular && status.st_size > 0) {
        void* mapped = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ,
                            MAP_PRIVATE, descriptor, 0);
        if (mapped != MAP_FAILED) {
            file->mapped_ = mapped;
            file->data_ = static_cast<const unsigned char*>(mapped);
            file->size_ = static_cast<std::size_t>(status.st_size);
        } else {
            file->read_ = ReadToEnd(descriptor);
        }
    } else if (!regular) {
        file->read_ = ReadToEnd(descriptor);
    }
    close(descriptor);
    if (file->mapped_ == nullptr) {
        file->data_ = file->read_.data();
        file->size_ = file->read_.size();
    }
    return file;
}

FontFile::~FontFile() {
    if (mapped_ != nullptr) {
        munmap(mapped_, size_);
    }
}

} // namespace gbcode::font
