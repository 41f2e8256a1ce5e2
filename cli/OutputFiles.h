#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace gbcode::cli {

// The files one run writes (-o FILE and the files beside it), written where the user
// points as the shell's > would, but whole or not at all:
// - a regular file, or one not there yet, is written to a temporary file in its folder
//   that takes the file's mode, and its owner and group where the process may set them,
//   and is renamed over the file at the end;
// - a regular file with other hard links, or in a folder that takes no new file, is
//   written in place once the whole output is ready, so that every name sees it;
// - a symbolic link is followed, and its target written by these rules;
// - a FIFO, a device or any other file is opened at once, as > opens it, and written at
//   the end (-o /dev/full fails with the system's reason, /dev/null stays a device);
// - "-" is standard output, written as the run goes.
// Nothing is written before Commit, which writes every file; a run that throws before it
// leaves every file as it was. SIGINT, SIGTERM and SIGHUP remove the temporary files
// before the program dies of the signal, and wait for a Commit under way to end.
class OutputFiles {
public:
    // standardOutput: what "-" names.
    explicit OutputFiles(std::FILE* standardOutput);
    // Without Commit, the temporary files are removed and no file is touched.
    ~OutputFiles();
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // A file the run reads, named by argument (as typed: "--hzk=HZK16"): an output that
    // is the same file is refused. A path that is not there is no file to refuse.
    void Read(const std::string& path, const std::string& argument);

    // Where the output meant for path goes, named by argument in messages ("-o x.c",
    // "x.h"). Throws Error, before anything is written, when path is a file the run reads
    // or writes already (the line names both), a folder, or cannot be written.
    std::FILE* Open(const std::string& path, const std::string& argument);

    // Whether status is that of a file opened for the run to write, so that a run that
    // reads whole folders leaves out its own outputs from before.
    bool Writes(const struct stat& status) const;

    // Writes every file opened; throws Error naming the one that failed. The files in
    // place and the devices are written first, the renames, which fail only with the
    // machine, last: a file that cannot be written leaves the renamed ones as they were.
    void Commit();

private:
    struct Target;
    std::FILE* standardOutput_;
    struct Identity {
        dev_t device;
        ino_t inode;
        std::string argument;
    };
    std::vector<Identity> read_;
    std::vector<std::unique_ptr<Target>> targets_;
};

// Replaces the file at path with bytes by the rules of OutputFiles, as a run of its own
// (a file converted in place): its mode, owner and links kept, signals handled. Throws
// Error naming argument when it cannot be written; the file is then as it was.
void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& argument);

} // namespace gbcode::cli
