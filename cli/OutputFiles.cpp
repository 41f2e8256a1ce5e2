#include "cli/OutputFiles.h"

#include "cli/Error.h"
#include "cli/Localisation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace gbcode::cli {
namespace {

// The temporary files that a signal's handler removes, in slots it reads without a lock:
// a slot is taken (kBusy) to be written or removed, and kHeld while it names a file.
enum SlotState : int { kFree, kBusy, kHeld };
struct Slot {
    std::atomic<int> state{kFree};
    std::array<char, PATH_MAX> path;
};
// More than a run of the command-line programs holds at once, with a file a thread.
std::array<Slot, 64> gTemporaries;
// Commits under way, which a signal waits for; the signal that came meanwhile.
std::atomic<int> gCommits{0};
std::atomic<int> gPendingSignal{0};
constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};

void RemoveTemporaries() {
    for (Slot& slot : gTemporaries) {
        int held = kHeld;
        if (slot.state.compare_exchange_strong(held, kBusy)) {
            ::unlink(slot.path.data());
        }
    }
}

// Only what is safe in a signal's handler.
[[noreturn]] void DieOf(int signal) {
    RemoveTemporaries();
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    ::sigaction(signal, &action, nullptr);
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

extern "C" void OnSignal(int signal) {
    // Noted before the commits are counted, so that the last commit to end sees it.
    gPendingSignal.store(signal);
    if (gCommits.load() == 0) {
        DieOf(signal);
    }
}

// Once, for the signals that would kill the program as they stand: one ignored (nohup)
// or handled by another stays so.
void HandleSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : kSignals) {
            struct sigaction old = {};
            ::sigaction(signal, nullptr, &old);
            if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) {
                continue;
            }
            struct sigaction action = {};
            action.sa_handler = OnSignal;
            action.sa_flags = SA_RESTART;
            ::sigemptyset(&action.sa_mask);
            for (const int other : kSignals) {
                ::sigaddset(&action.sa_mask, other);
            }
            ::sigaction(signal, &action, nullptr);
        }
    });
}

// The writes of a commit, which a signal does not cut in two.
class CommitSection {
public:
    CommitSection() { ++gCommits; }
    ~CommitSection() {
        if (--gCommits == 0) {
            if (const int signal = gPendingSignal.load(); signal != 0) {
                DieOf(signal);
            }
        }
    }
    CommitSection(const CommitSection&) = delete;
    CommitSection& operator=(const CommitSection&) = delete;
};

[[noreturn]] void Fail(const std::string& argument, int error) {
    throw Error(Substitute(Tr("{1}: cannot be written: {2}"), {argument, std::strerror(error)}));
}

// The file a path names once its symbolic links are followed, as open(2) follows them: a
// link to no file names the file it would make. Throws for a loop or a folder that is
// not there.
std::string Followed(std::string path, const std::string& argument, struct stat& status,
                     bool& there) {
    for (int links = 0;; ++links) {
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                Fail(argument, errno);
            }
            there = false;
            return path;
        }
        if (!S_ISLNK(status.st_mode)) {
            there = true;
            return path;
        }
        if (links == 40) {
            Fail(argument, ELOOP);
        }
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
        if (size < 0) {
            Fail(argument, errno);
        }
        target.resize(static_cast<std::size_t>(size));
        const std::size_t slash = path.rfind('/');
        path = target.front() == '/' || slash == std::string::npos
                   ? target
                   : path.substr(0, slash + 1) + target;
    }
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// A file of memory: the output of a file written in place, until the commit.
std::FILE* MemoryFile(const std::string& argument) {
    const int descriptor = ::memfd_create("gbcode-output", MFD_CLOEXEC);
    if (descriptor < 0) {
        Fail(argument, errno);
    }
    std::FILE* file = ::fdopen(descriptor, "w+b");
    if (file == nullptr) {
        const int error = errno;
        ::close(descriptor);
        Fail(argument, error);
    }
    return file;
}

} // namespace

struct OutputFiles::Target {
    enum class Way {
        kRenamed, // a temporary file renamed over the file
        kInPlace, // the file's own bytes replaced
        kStream,  // a FIFO or a device, written as it is
    };
    Way way = Way::kRenamed;
    std::string path;
    std::string argument;
    // What the run writes to: the temporary file, or the memory file of the others.
    std::FILE* file = nullptr;
    // The file itself (kInPlace, kStream).
    int descriptor = -1;
    Slot* temporary = nullptr;
    // The file when it is there; else its folder and name.
    bool there = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;

    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target() {
        if (file != nullptr) {
            std::fclose(file);
        }
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        if (temporary != nullptr) {
            ::unlink(temporary->path.data());
            Release();
        }
    }

    bool Same(const Target& other) const {
        return device == other.device && inode == other.inode &&
               (there ? other.there : !other.there && name == other.name);
    }

    // A temporary file in the folder of path, or false when the folder takes no new file.
    bool MakeTemporary(const struct stat* before) {
        Slot* slot = nullptr;
        for (Slot& candidate : gTemporaries) {
            int free = kFree;
            if (candidate.state.compare_exchange_strong(free, kBusy)) {
                slot = &candidate;
                break;
            }
        }
        if (slot == nullptr) {
            Fail(argument, EMFILE);
        }
        const std::string pattern = FolderOf(path) + ".gbcode-XXXXXX";
        if (pattern.size() >= slot->path.size()) {
            slot->state.store(kFree);
            Fail(argument, ENAMETOOLONG);
        }
        std::memcpy(slot->path.data(), pattern.c_str(), pattern.size() + 1);
        HandleSignals();
        const int made = ::mkostemp(slot->path.data(), O_CLOEXEC);
        if (made < 0) {
            const int error = errno;
            slot->state.store(kFree);
            if (error == EACCES && before != nullptr) {
                return false;
            }
            Fail(argument, error);
        }
        slot->state.store(kHeld);
        temporary = slot;
        if (before != nullptr) {
            // Where the process may not give the file back its owner, it owns the new one.
            if (::fchown(made, before->st_uid, before->st_gid) != 0) {
                [[maybe_unused]] const int group = ::fchown(made, -1, before->st_gid);
            }
            ::fchmod(made, before->st_mode & 07777);
        } else {
            // mkstemp makes it private to its owner; the file gets what a new file would.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(made, 0666 & ~mask);
        }
        file = ::fdopen(made, "wb");
        if (file == nullptr) {
            const int error = errno;
            ::close(made);
            Fail(argument, error);
        }
        return true;
    }

    // Gives the slot back, unless a signal's handler has it: the program then dies.
    void Release() {
        int held = kHeld;
        temporary->state.compare_exchange_strong(held, kFree);
        temporary = nullptr;
    }

    // The memory file's bytes written to the file (kInPlace, kStream).
    void WriteOut() {
        const int staged = ::fileno(file);
        const off_t size = ::lseek(staged, 0, SEEK_END);
        if (way == Way::kInPlace && size > 0) {
            // The room taken first: a full disk leaves the file as it was.
            const int error = ::posix_fallocate(descriptor, 0, size);
            if (error != 0 && error != EOPNOTSUPP) {
                Fail(argument, error);
            }
        }
        std::array<char, 1 << 16> buffer;
        for (off_t at = 0; at < size;) {
            const ssize_t got = ::pread(staged, buffer.data(), buffer.size(), at);
            if (got <= 0) {
                Fail(argument, got < 0 ? errno : EIO);
            }
            for (ssize_t done = 0; done < got;) {
                const ssize_t wrote =
                    ::write(descriptor, buffer.data() + done, static_cast<std::size_t>(got - done));
                if (wrote < 0 && errno != EINTR) {
                    Fail(argument, errno);
                }
                done += wrote < 0 ? 0 : wrote;
            }
            at += got;
        }
        if (way == Way::kInPlace && ::ftruncate(descriptor, size) != 0) {
            Fail(argument, errno);
        }
        const int closed = ::close(descriptor);
        descriptor = -1;
        if (closed != 0 && errno != EINTR) {
            Fail(argument, errno);
        }
    }
};

OutputFiles::OutputFiles(std::FILE* standardOutput) : standardOutput_(standardOutput) {}

OutputFiles::~OutputFiles() = default;

void OutputFiles::Read(const std::string& path, const std::string& argument) {
    struct stat status;
    if (::stat(path.c_str(), &status) == 0) {
        read_.push_back({status.st_dev, status.st_ino, argument});
    }
}

std::FILE* OutputFiles::Open(const std::string& path, const std::string& argument) {
    if (path == "-" && standardOutput_ != nullptr) {
        return standardOutput_;
    }
    auto target = std::make_unique<Target>();
    target->argument = argument;
    if (path.empty() || path.back() == '/') {
        Fail(argument, path.empty() ? ENOENT : EISDIR);
    }
    struct stat status;
    target->path = Followed(path, argument, status, target->there);
    if (target->there) {
        target->device = status.st_dev;
        target->inode = status.st_ino;
    } else {
        struct stat folder;
        if (::stat(FolderOf(target->path).c_str(), &folder) != 0) {
            Fail(argument, errno);
        }
        target->device = folder.st_dev;
        target->inode = folder.st_ino;
        target->name = target->path.substr(target->path.rfind('/') + 1);
    }
    for (const Identity& input : read_) {
        if (target->there && input.device == target->device && input.inode == target->inode) {
            throw Error(Substitute(Tr("{1}: the same file as {2}, which the run reads"),
                                   {argument, input.argument}));
        }
    }
    for (const std::unique_ptr<Target>& earlier : targets_) {
        if (earlier->Same(*target)) {
            throw Error(Substitute(Tr("{1}: the same file as {2}, which the run writes too"),
                                   {argument, earlier->argument}));
        }
    }
    if (target->there && S_ISDIR(status.st_mode)) {
        Fail(argument, EISDIR);
    }
    const bool regular = !target->there || S_ISREG(status.st_mode);
    // The shell's > would not write a file the process may not write.
    if (target->there && ::faccessat(AT_FDCWD, target->path.c_str(), W_OK, AT_EACCESS) != 0) {
        Fail(argument, errno);
    }
    if (!regular || (target->there && status.st_nlink > 1) ||
        !target->MakeTemporary(target->there ? &status : nullptr)) {
        target->way = regular ? Target::Way::kInPlace : Target::Way::kStream;
        target->descriptor = ::open(target->path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (target->descriptor < 0) {
            Fail(argument, errno);
        }
        target->file = MemoryFile(argument);
    }
    targets_.push_back(std::move(target));
    return targets_.back()->file;
}

bool OutputFiles::Writes(const struct stat& status) const {
    return std::any_of(targets_.begin(), targets_.end(), [&](const auto& target) {
        return target->there && target->device == status.st_dev && target->inode == status.st_ino;
    });
}

void OutputFiles::Commit() {
    for (const std::unique_ptr<Target>& target : targets_) {
        bool written = std::fflush(target->file) == 0 && std::ferror(target->file) == 0;
        int error = errno;
        if (target->way == Target::Way::kRenamed) {
            std::FILE* file = std::exchange(target->file, nullptr);
            if (std::fclose(file) != 0 && written) {
                written = false;
                error = errno;
            }
        }
        if (!written) {
            Fail(target->argument, error);
        }
    }
    const CommitSection section;
    for (const std::unique_ptr<Target>& target : targets_) {
        if (target->way != Target::Way::kRenamed) {
            target->WriteOut();
        }
    }
    for (const std::unique_ptr<Target>& target : targets_) {
        if (target->way == Target::Way::kRenamed) {
            if (std::rename(target->temporary->path.data(), target->path.c_str()) != 0) {
                Fail(target->argument, errno);
            }
            target->Release();
        }
    }
    targets_.clear();
}

void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& argument) {
    OutputFiles files(nullptr);
    std::FILE* file = files.Open(path, argument);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        Fail(argument, errno);
    }
    files.Commit();
}

} // namespace gbcode::cli
