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

} // namespace

InputFile::InputFile(const std::string& path, const struct stat& status)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {
    if (descriptor_ < 0) {
        Fail(errno);
    }
    const int error = ::fstat(descriptor_, &opened_) != 0 ? errno
                      : !S_ISREG(opened_.st_mode) || opened_.st_dev != status.st_dev ||
                              opened_.st_ino != status.st_ino
                          ? ESTALE
                          : 0;
    if (error != 0) {
        ::close(descriptor_);
        Fail(error);
    }
}

InputFile::~InputFile() {
    ::close(descriptor_);
}

std::size_t InputFile::ReadAt(std::uint64_t offset, char* into, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(descriptor_, into + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Fail(errno);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool InputFile::Changed() const {
    struct stat now {};
    return ::fstat(descriptor_, &now) != 0 || now.st_size != opened_.st_size ||
           now.st_mtim.tv_sec != opened_.st_mtim.tv_sec ||
           now.st_mtim.tv_nsec != opened_.st_mtim.tv_nsec ||
           now.st_ctim.tv_sec != opened_.st_ctim.tv_sec ||
           now.st_ctim.tv_nsec != opened_.st_ctim.tv_nsec;
}

bool InputFile::Binary() const {
    std::string first(cli::kFirstBlockSize, '\0');
    first.resize(ReadAt(0, first.data(), first.size()));
    return cli::IsBinaryStart(first, kConvertedFrom);
}

void KeepBackup(const std::string& backup, const struct stat& status, const InputFile& original) {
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
    cli::OutputFiles files(nullptr);
    std::FILE* out = files.Open(backup, backup);
    std::string block(1 << 16, '\0');
    for (std::uint64_t offset = 0;;) {
        const std::size_t got = original.ReadAt(offset, block.data(), block.size());
        if (got != 0 && std::fwrite(block.data(), 1, got, out) != got) {
            fail(errno);
        }
        if (got < block.size()) {
            break;
        }
        offset += got;
    }
    files.Commit();
}

} // namespace gbcode::convert
