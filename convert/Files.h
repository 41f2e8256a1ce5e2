#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

// Reading a file walked and writing its new content over it.
namespace gbcode::convert {

struct FileBytes {
    // A NUL byte in the first block: not read further.
    bool binary = false;
    std::string bytes;
};

// The bytes of the regular file at path, which the walk found with status: opened
// without following a link, and refused unless it is still that file. Throws
// cli::Error with the system's reason alone.
FileBytes ReadFile(const std::string& path, const struct stat& status);

// Puts bytes in place of the regular file at path (status as read): a new file in the
// same folder, given the old one's mode and, where the process may, its owner and
// group, renamed over it, so that the file is whole before and after; a file with other
// hard links is written in place instead, so that every name sees the new content.
// Throws cli::Error with the system's reason alone.
void ReplaceFile(const std::string& path, const struct stat& status, std::string_view bytes);

// A new file of bytes at path, with the mode, owner and group of status, put in place of
// what is there (a link itself, not its target).
void WriteNewFile(const std::string& path, const struct stat& status, std::string_view bytes);

} // namespace gbcode::convert
