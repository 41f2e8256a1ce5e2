#include "convert/Files.h"

#include "cli/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace gbcode::convert {

namespace {

// Where a file given by name is binary: its first block, as grep reads it.
constexpr std::size_t kFirstBlock = 32 * 1024;

[[noreturn]] void Fail(int error) {
    throw cli::Error(std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {
        if (descriptor_ < 0) {
            Fail(errno);
        }
    }
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return descriptor_; }
    void Close() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close(descriptor) != 0) {
            Fail(errno);
        }
    }

private:
    int descriptor_;
};

void WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Reads up to size more bytes onto bytes; false at the file's end.
bool ReadMore(int descriptor, std::string& bytes, std::size_t size) {
    const std::size_t had = bytes.size();
    bytes.resize(had + size);
    ssize_t got;
    do {
        got = ::read(descriptor, bytes.data() + had, size);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        Fail(errno);
    }
    bytes.resize(had + static_cast<std::size_t>(got));
    return got > 0;
}

} // namespace

FileBytes ReadFile(const std::string& path, const struct stat& status) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (::fstat(file.Get(), &opened) != 0) {
        Fail(errno);
    }
    if (!S_ISREG(opened.st_mode) || opened.st_dev != status.st_dev ||
        opened.st_ino != status.st_ino) {
        Fail(ESTALE);
    }
    FileBytes read;
    while (read.bytes.size() < kFirstBlock &&
           ReadMore(file.Get(), read.bytes, kFirstBlock - read.bytes.size())) {
    }
    if (read.bytes.find('\0') != std::string::npos) {
        read.binary = true;
        return read;
    }
    if (read.bytes.size() == kFirstBlock) {
        read.bytes.reserve(static_cast<std::size_t>(opened.st_size) + 1);
        while (ReadMore(file.Get(), read.bytes, 1 << 16)) {
        }
    }
    return read;
}

void WriteNewFile(const std::string& path, const struct stat& status, std::string_view bytes) {
    const std::size_t slash = path.rfind('/');
    std::string temporary =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".gbcode-XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    try {
        // Not the owner where the process may not give it: the file is still written.
        if (::fchown(file.Get(), status.st_uid, status.st_gid) != 0 && errno != EPERM) {
            Fail(errno);
        }
        if (::fchmod(file.Get(), status.st_mode & 07777) != 0) {
            Fail(errno);
        }
        WriteAll(file.Get(), bytes);
        file.Close();
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            Fail(errno);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

void ReplaceFile(const std::string& path, const struct stat& status, std::string_view bytes) {
    if (status.st_nlink <= 1) {
        WriteNewFile(path, status, bytes);
        return;
    }
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (::fstat(file.Get(), &opened) != 0) {
        Fail(errno);
    }
    if (opened.st_dev != status.st_dev || opened.st_ino != status.st_ino) {
        Fail(ESTALE);
    }
    if (::ftruncate(file.Get(), 0) != 0) {
        Fail(errno);
    }
    WriteAll(file.Get(), bytes);
    file.Close();
}

} // namespace gbcode::convert
