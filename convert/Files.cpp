#include "convert/Files.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
#include "cli/OutputFiles.h"
#include "cli/TextFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace gbcode::convert {

namespace {

// Whether a file is binary is told by its first character in any encoding a file is
// converted from: GB 18030 reads every GBK and GB2312 text.
constexpr std::array<cli::TextEncoding, 2> kConvertedFrom = {cli::TextEncoding::kUtf8,
                                                             cli::TextEncoding::kGb18030};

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
    while (read.bytes.size() < cli::kFirstBlockSize &&
           ReadMore(file.Get(), read.bytes, cli::kFirstBlockSize - read.bytes.size())) {
    }
    if (cli::IsBinaryStart(read.bytes, kConvertedFrom)) {
        read.binary = true;
        return read;
    }
    if (read.bytes.size() == cli::kFirstBlockSize) {
        read.bytes.reserve(static_cast<std::size_t>(opened.st_size) + 1);
        while (ReadMore(file.Get(), read.bytes, 1 << 16)) {
        }
    }
    return read;
}

void KeepBackup(const std::string& backup, const struct stat& status, std::string_view bytes) {
    const auto fail = [&](int error) {
        throw cli::Error(cli::Substitute(cli::Tr("{1}: cannot be written: {2}"),
                                         {backup, std::strerror(error)}));
    };
    // Made first with the original's mode and owner, which the output rules keep.
    const int descriptor =
        ::open(backup.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
               status.st_mode & 07777);
    if (descriptor < 0) {
        fail(errno);
    }
    struct stat made {};
    int error = ::fstat(descriptor, &made) != 0 ? errno : !S_ISREG(made.st_mode) ? EEXIST : 0;
    if (error == 0 && ::fchown(descriptor, status.st_uid, status.st_gid) != 0 && errno != EPERM) {
        error = errno;
    }
    if (error == 0 && ::fchmod(descriptor, status.st_mode & 07777) != 0) {
        error = errno;
    }
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        fail(error);
    }
    cli::ReplaceFile(backup, bytes, backup);
}

} // namespace gbcode::convert
