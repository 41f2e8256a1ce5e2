#pragma once

#include <string>
#include <sys/stat.h>
#include <vector>

// The files that the paths of a run name, folders walked.
namespace gbcode::convert {

struct Entry {
    enum class Kind {
        kFile,
        // A symbolic link, never followed.
        kLink,
        // A FIFO, a device, a socket: nothing a text is converted in.
        kSpecial,
        // The same file as one before it (a hard link, a path given twice): done once.
        kSame,
        // Its status could not be read (a path that names nothing); error holds errno.
        kUnreadable,
        // A folder none of whose files --include matched.
        kNoneIncluded,
    };
    Kind kind;
    std::string path;
    // Given as an operand, not found in a folder.
    bool named = false;
    struct stat status {};
    // kSame: the path the file was reached by first.
    std::string first{};
    int error = 0;
};

// --include and --exclude, matched against a name found in a folder as the shell
// matches a file name (fnmatch), a leading dot matched by any wildcard.
struct Filter {
    std::vector<std::string> include;
    std::vector<std::string> exclude;
};

// Each path and each entry under each folder among them, in order: a folder's entries
// sorted by name, its folders walked as they come. Folders are not among them; links are
// not followed. The whole walk comes before any file is written, since a file replaced
// is a new one: a path that reaches it again is still known for the same file.
std::vector<Entry> Walk(const std::vector<std::string>& paths, const Filter& filter);

} // namespace gbcode::convert
