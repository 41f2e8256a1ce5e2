/*
 * A file is written whole or not at all: the constructor makes a temporary beside path and opens
 * it, Commit flushes, closes and renames it over path, and the destructor closes and unlinks what
 * Commit left.
 */
#include "cli/OutputFile.h"

#include "cli/Error.h"
#include "cli/Localisation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gbcode::cli {

OutputFile::OutputFile(const std::string& path, const std::string& argument)
    : path_(path), argument_(argument) {
    const std::size_t slash = path.rfind('/');
    // "out/x.c" gives "out/.gbcode-XXXXXX"; "x.c", with no slash, gives ".gbcode-XXXXXX" in the
    // current folder.
    temporary_ =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".gbcode-XXXXXX";
    const int descriptor = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        temporary_.clear();
        Fail(error);
    }
    // mkstemp makes it private to its owner; the file gets what a new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
    file_ = ::fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        const int error = errno;
        ::close(descriptor);
        Fail(error);
    }
}

OutputFile::~OutputFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
}

void OutputFile::Commit() {
    std::FILE* file = file_;
    // Cleared first so that the destructor never closes the stream again, even when Commit throws.
    file_ = nullptr;
    const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    // Kept before fclose can overwrite errno: a failed flush reports its own reason, else
    // fclose's.
    const int error = errno;
    if (std::fclose(file) != 0 || !written) {
        Fail(written ? errno : error);
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        Fail(errno);
    }
    temporary_.clear();
}

void OutputFile::Fail(int error) {
    throw Error(Substitute(Tr("{1}: cannot be written: {2}"), {argument_, std::strerror(error)}));
}

} // namespace gbcode::cli
