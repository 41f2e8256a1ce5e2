#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

// Reading a file walked, and keeping its original beside it.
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

// Keeps a file's original bytes under the name backup, with the file's mode and, where
// the process may give them, its owner and group; what is there is replaced by the
// output rules (cli::ReplaceFile), but for a link, a folder or any file that is no
// regular file, which is refused. Throws cli::Error naming backup.
void KeepBackup(const std::string& backup, const struct stat& status, std::string_view bytes);

} // namespace gbcode::convert
