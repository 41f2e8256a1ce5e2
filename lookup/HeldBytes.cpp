#include "lookup/HeldBytes.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
#include "cli/Options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace gbcode::lookup {

namespace {

[[noreturn]] void Fail(const char* message, const std::string& path) {
    const std::string reason = std::strerror(errno);
    throw cli::Error(cli::Substitute(cli::Tr(message), {path, reason}));
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

char* MapMemory(std::size_t size) {
    void* memory =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // Advice only: without huge pages, the usual ones.
    ::madvise(memory, size, MADV_HUGEPAGE);
    return static_cast<char*>(memory);
}

} // namespace

void HeldBytes::Unmap::operator()(char* memory) const {
    ::munmap(memory, size);
}

HeldBytes::HeldBytes(std::size_t memoryLimit)
    : limit_(memoryLimit), memory_(MapMemory(memoryLimit), Unmap{memoryLimit}) {}

HeldBytes::~HeldBytes() {
    if (file_ >= 0) {
        ::close(file_);
    }
}

void HeldBytes::Spill() {
    if (file_ < 0) {
        const std::string folder = TemporaryFolder();
        path_ = folder + "/gbcode-lookup-XXXXXX";
        file_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (file_ < 0) {
            Fail(N_("{1}: cannot make a temporary file for the output held back: {2}"), folder);
        }
        // Unnamed from now on: nothing is left behind, whatever ends the run.
        ::unlink(path_.c_str());
    }
    for (std::size_t written = 0; written < used_;) {
        const ssize_t count = ::write(file_, memory_.get() + written, used_ - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(N_("{1}: cannot hold back the output: {2}"), path_);
        }
        written += static_cast<std::size_t>(count);
    }
    spilled_ += used_;
    used_ = 0;
}

void HeldBytes::Rewind() {
    if (::lseek(file_, 0, SEEK_SET) != 0) {
        Fail(N_("{1}: cannot read back the output held back: {2}"), path_);
    }
}

std::size_t HeldBytes::ReadBack(char* into, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(file_, into, size);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            Fail(N_("{1}: cannot read back the output held back: {2}"), path_);
        }
    }
}

void HeldBytes::Close() {
    ::close(file_);
    file_ = -1;
    spilled_ = 0;
}

} // namespace gbcode::lookup
