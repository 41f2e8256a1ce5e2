#include "cli/Error.h"
#include "cli/OutputFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace gbcode::cli {
namespace {

namespace fs = std::filesystem;

// Each test in a folder of its own, removed after it.
class OutputFilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "gbcode-output-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }

    std::string At(const std::string& name) const { return (folder_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(At(name), std::ios::binary) << bytes;
        return At(name);
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // A device node of the machine's own, made here: false where the process may not.
    bool MakeDevice(const std::string& name, unsigned minor) const {
        return ::mknod(At(name).c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    }

    fs::path folder_;
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct stat StatusOf(const std::string& path) {
    struct stat status = {};
    ::lstat(path.c_str(), &status);
    return status;
}

void WriteRun(OutputFiles& files, const std::string& path, const std::string& bytes) {
    std::fputs(bytes.c_str(), files.Open(path, path));
}

std::string MessageOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST_F(OutputFilesTest, ReplacesARegularFileWholeKeepingItsMode) {
    const std::string path = Write("out.h", "before");
    ::chmod(path.c_str(), 0600);
    OutputFiles files(stdout);
    WriteRun(files, path, "after");
    EXPECT_EQ(Read(path), "before");
    files.Commit();
    EXPECT_EQ(Read(path), "after");
    EXPECT_EQ(StatusOf(path).st_mode & 07777, 0600u);
    EXPECT_EQ(Names(), std::set<std::string>{"out.h"});
}

TEST_F(OutputFilesTest, GivesANewFileTheModeOfTheUmask) {
    const mode_t mask = ::umask(027);
    OutputFiles files(stdout);
    WriteRun(files, At("new.c"), "made");
    files.Commit();
    ::umask(mask);
    EXPECT_EQ(Read(At("new.c")), "made");
    EXPECT_EQ(StatusOf(At("new.c")).st_mode & 07777, 0640u);
}

TEST_F(OutputFilesTest, KeepsTheOwnerAndGroupWhereTheProcessMaySetThem) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file another owner";
    }
    const std::string path = Write("owned", "before");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    OutputFiles files(stdout);
    WriteRun(files, path, "after");
    files.Commit();
    EXPECT_EQ(StatusOf(path).st_uid, 65534u);
    EXPECT_EQ(StatusOf(path).st_gid, 65534u);
}

TEST_F(OutputFilesTest, WritesAHardLinkedFileInPlaceForEveryName) {
    const std::string path = Write("font.c", "before");
    ASSERT_EQ(::link(path.c_str(), At("other").c_str()), 0);
    const ino_t inode = StatusOf(path).st_ino;
    OutputFiles files(stdout);
    WriteRun(files, path, "after, and longer");
    EXPECT_EQ(Read(At("other")), "before");
    files.Commit();
    EXPECT_EQ(Read(At("other")), "after, and longer");
    EXPECT_EQ(StatusOf(path).st_ino, inode);
    EXPECT_EQ(Names(), (std::set<std::string>{"font.c", "other"}));
}

TEST_F(OutputFilesTest, FollowsASymbolicLinkWhichStaysALink) {
    fs::create_directory(folder_ / "real");
    const std::string target = Write("real/font.h", "before");
    fs::create_symlink("real/font.h", folder_ / "link.h");
    fs::create_symlink("real/new.h", folder_ / "dangling.h");
    OutputFiles files(stdout);
    WriteRun(files, At("link.h"), "through the link");
    WriteRun(files, At("dangling.h"), "made by the link");
    files.Commit();
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.h"));
    EXPECT_EQ(Read(target), "through the link");
    EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.h"));
    EXPECT_EQ(Read(At("real/new.h")), "made by the link");
}

TEST_F(OutputFilesTest, WritesToAFifoAsTheShellDoes) {
    const std::string path = At("fifo");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string read;
    std::thread reader([&] { read = Read(path); });
    {
        OutputFiles files(stdout);
        WriteRun(files, path, "through the fifo");
        files.Commit();
    }
    reader.join();
    EXPECT_EQ(read, "through the fifo");
    EXPECT_TRUE(S_ISFIFO(StatusOf(path).st_mode));
}

TEST_F(OutputFilesTest, WritesToADeviceWhichStaysADevice) {
    if (!MakeDevice("null", 3) || !MakeDevice("full", 7)) {
        GTEST_SKIP() << "the process may not make a device node";
    }
    OutputFiles null(stdout);
    WriteRun(null, At("null"), "gone");
    null.Commit();
    EXPECT_TRUE(S_ISCHR(StatusOf(At("null")).st_mode));
    OutputFiles full(stdout);
    WriteRun(full, At("full"), "no room");
    EXPECT_EQ(MessageOf([&] { full.Commit(); }),
              At("full") + ": cannot be written: No space left on device");
    EXPECT_TRUE(S_ISCHR(StatusOf(At("full")).st_mode));
}

TEST_F(OutputFilesTest, WritesDashToStandardOutput) {
    OutputFiles files(stdout);
    EXPECT_EQ(files.Open("-", "-o -"), stdout);
    files.Commit();
    EXPECT_TRUE(Names().empty());
}

// A file that fails at the end leaves the one before it as it was: the files in place
// and the devices go first, the renames last.
TEST_F(OutputFilesTest, AFailureAfterTheFirstFileLeavesBothAsTheyWere) {
    if (!MakeDevice("full", 7)) {
        GTEST_SKIP() << "the process may not make a device node";
    }
    const std::string first = Write("font.c", "before");
    OutputFiles files(stdout);
    WriteRun(files, first, "after");
    WriteRun(files, At("full"), "no room");
    EXPECT_EQ(MessageOf([&] { files.Commit(); }),
              At("full") + ": cannot be written: No space left on device");
    EXPECT_EQ(Read(first), "before");
}

TEST_F(OutputFilesTest, ARunThatEndsWithoutCommitLeavesEveryFileAsItWas) {
    const std::string path = Write("font.c", "before");
    const std::string linked = Write("linked", "before");
    ASSERT_EQ(::link(linked.c_str(), At("other").c_str()), 0);
    {
        OutputFiles files(stdout);
        WriteRun(files, path, "after");
        WriteRun(files, linked, "after");
        WriteRun(files, At("new.h"), "after");
    }
    EXPECT_EQ(Read(path), "before");
    EXPECT_EQ(Read(linked), "before");
    EXPECT_EQ(Names(), (std::set<std::string>{"font.c", "linked", "other"}));
}

struct RefusedCase {
    const char* name;
    // What the folder holds: HZK16 (read), link (to HZK16), hard (a link of HZK16's).
    const char* earlier; // an output opened before, or null
    const char* output;
    const char* message;
};

const RefusedCase kRefusedCases[] = {
    {"the input itself", nullptr, "HZK16",
     "{}/HZK16: the same file as --hzk=HZK16, which the run reads"},
    {"a symbolic link to the input", nullptr, "link",
     "{}/link: the same file as --hzk=HZK16, which the run reads"},
    {"a hard link of the input", nullptr, "hard",
     "{}/hard: the same file as --hzk=HZK16, which the run reads"},
    {"an earlier output by another link", "out", "out-link",
     "{}/out-link: the same file as {}/out, which the run writes too"},
    {"an earlier output not there yet", "new", "./new",
     "{}/./new: the same file as {}/new, which the run writes too"},
};

TEST_F(OutputFilesTest, RefusesAnInputOrAnEarlierOutputBeforeWritingAnything) {
    const std::string hzk = Write("HZK16", "glyphs");
    fs::create_symlink("HZK16", folder_ / "link");
    ASSERT_EQ(::link(hzk.c_str(), At("hard").c_str()), 0);
    Write("out", "before");
    fs::create_symlink("out", folder_ / "out-link");
    for (const RefusedCase& c : kRefusedCases) {
        {
            OutputFiles files(stdout);
            files.Read(hzk, "--hzk=HZK16");
            if (c.earlier != nullptr) {
                WriteRun(files, At(c.earlier), "after");
            }
            std::string expected = c.message;
            for (std::size_t at; (at = expected.find("{}")) != std::string::npos;) {
                expected.replace(at, 2, folder_.string());
            }
            EXPECT_EQ(MessageOf([&] { WriteRun(files, At(c.output), "after"); }), expected)
                << c.name;
        }
        EXPECT_EQ(Read(hzk), "glyphs") << c.name;
        EXPECT_EQ(Read(At("out")), "before") << c.name;
        EXPECT_EQ(Names(), (std::set<std::string>{"HZK16", "link", "hard", "out", "out-link"}))
            << c.name;
    }
}

TEST_F(OutputFilesTest, RefusesAFolderNamingIt) {
    fs::create_directory(folder_ / "y.c");
    OutputFiles files(stdout);
    EXPECT_EQ(MessageOf([&] { files.Open(At("y.c"), "y.c"); }),
              "y.c: cannot be written: Is a directory");
    EXPECT_EQ(MessageOf([&] { files.Open(At("none/y.h"), "none/y.h"); }),
              "none/y.h: cannot be written: No such file or directory");
}

TEST_F(OutputFilesTest, WritesInPlaceAFileWhoseFolderTakesNoNewFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root makes a file in any folder";
    }
    const std::string path = Write("font.c", "before");
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    OutputFiles files(stdout);
    WriteRun(files, path, "after");
    files.Commit();
    EXPECT_EQ(Read(path), "after");
}

// The program dies of the signal, as it would without its handler, and leaves no file.
TEST_F(OutputFilesTest, ASignalRemovesTheTemporaryFiles) {
    const std::string path = Write("font.c", "before");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OutputFiles files(stdout);
            WriteRun(files, path, "after");
            WriteRun(files, At("new.h"), "after");
            [[maybe_unused]] const ssize_t told = ::write(ready[1], "", 1);
            ::pause();
            ::_exit(0);
        }
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(Names(), std::set<std::string>{"font.c"}) << signal;
        EXPECT_EQ(Read(path), "before");
    }
}

TEST_F(OutputFilesTest, ReplaceFileKeepsModeAndLinks) {
    const std::string path = Write("text.txt", "before");
    ::chmod(path.c_str(), 0600);
    ASSERT_EQ(::link(path.c_str(), At("other").c_str()), 0);
    fs::create_symlink("text.txt", folder_ / "link");
    ReplaceFile(At("link"), "converted", "link");
    EXPECT_EQ(Read(At("other")), "converted");
    EXPECT_EQ(StatusOf(path).st_mode & 07777, 0600u);
    EXPECT_TRUE(fs::is_symlink(folder_ / "link"));
    EXPECT_EQ(Names(), (std::set<std::string>{"text.txt", "other", "link"}));
}

} // namespace
} // namespace gbcode::cli
