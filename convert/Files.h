#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>

// Reading a file walked, and keeping its original beside it.
namespace gbcode::convert {

// The regular file at path, which the walk found with status, open for reading: opened
// without following a link, and refused unless it is still that file. Throws cli::Error
// with the system's reason alone.
class InputFile {
public:
    InputFile(const std::string& path, const struct stat& status);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Up to size bytes from offset at into, fewer only at the file's end. Throws
    // cli::Error with the system's reason alone.
    std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) const;

    // Whether the file is binary, by the rule of its first block (cli/TextFile).
    bool Binary() const;

    // Whether the file was written to since it was opened (its size or its times), so
    // that what was read of it may not be one content: nothing made of it is kept.
    bool Changed() const;

private:
    int descriptor_;
    struct stat opened_ {};
};

// Keeps a file's original bytes under the name backup, with the file's mode and, where
// the process may give them, its owner and group; what is there is replaced by the
// output rules (cli::OutputFiles), but for a link, a folder or any file that is no
// regular file, which is refused. Throws cli::Error naming backup.
void KeepBackup(const std::string& backup, const struct stat& status, const InputFile& original);

} // namespace gbcode::convert
