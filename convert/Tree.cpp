#include "convert/Tree.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fnmatch.h>
#include <map>
#include <memory>
#include <utility>

namespace gbcode::convert {

namespace {

bool Matches(const std::vector<std::string>& globs, const std::string& name) {
    return std::any_of(globs.begin(), globs.end(), [&](const std::string& glob) {
        return ::fnmatch(glob.c_str(), name.c_str(), 0) == 0;
    });
}

class Walker {
public:
    explicit Walker(const Filter& filter) : filter_(filter) {}

    std::vector<Entry> Take() { return std::move(entries_); }

    void Visit(const std::string& path, bool named) {
        Entry entry{.kind = Entry::Kind::kFile, .path = path, .named = named};
        if (::lstat(path.c_str(), &entry.status) != 0) {
            entry.kind = Entry::Kind::kUnreadable;
            entry.error = errno;
            entries_.push_back(entry);
            return;
        }
        const std::pair<dev_t, ino_t> identity{entry.status.st_dev, entry.status.st_ino};
        if (S_ISLNK(entry.status.st_mode)) {
            entry.kind = Entry::Kind::kLink;
        } else if (S_ISDIR(entry.status.st_mode)) {
            // A folder reached again (given twice, or inside one given) is walked once.
            if (seen_.emplace(identity, path).second) {
                Folder(path, named);
            }
            return;
        } else if (!S_ISREG(entry.status.st_mode)) {
            entry.kind = Entry::Kind::kSpecial;
        } else if (const auto [at, added] = seen_.emplace(identity, path); !added) {
            entry.kind = Entry::Kind::kSame;
            entry.first = at->second;
        }
        entries_.push_back(entry);
    }

private:
    void Folder(const std::string& path, bool named) {
        const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
        if (!folder) {
            entries_.push_back(Entry{
                .kind = Entry::Kind::kUnreadable, .path = path, .named = named, .error = errno});
            return;
        }
        std::vector<std::pair<std::string, bool>> names; // and whether a folder
        errno = 0;
        while (const dirent* found = ::readdir(folder.get())) {
            const std::string name = found->d_name;
            if (name != "." && name != "..") {
                names.emplace_back(name, found->d_type == DT_DIR);
            }
        }
        if (errno != 0) {
            entries_.push_back(Entry{
                .kind = Entry::Kind::kUnreadable, .path = path, .named = named, .error = errno});
            return;
        }
        std::sort(names.begin(), names.end());
        const std::string prefix = path.ends_with('/') ? path : path + "/";
        const std::size_t before = entries_.size();
        for (const auto& [name, isFolder] : names) {
            if (Matches(filter_.exclude, name)) {
                continue;
            }
            const std::string inside = prefix + name;
            struct stat status {};
            const bool folderInside =
                isFolder || (::lstat(inside.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
            if (!folderInside && !filter_.include.empty() && !Matches(filter_.include, name)) {
                continue;
            }
            Visit(inside, false);
        }
        // Said of the folder given, not of each one under it.
        if (named && entries_.size() == before && !filter_.include.empty()) {
            entries_.push_back(
                Entry{.kind = Entry::Kind::kNoneIncluded, .path = path, .named = true});
        }
    }

    const Filter& filter_;
    std::vector<Entry> entries_;
    std::map<std::pair<dev_t, ino_t>, std::string> seen_;
};

} // namespace

std::vector<Entry> Walk(const std::vector<std::string>& paths, const Filter& filter) {
    Walker walker(filter);
    for (const std::string& path : paths) {
        walker.Visit(path, true);
    }
    return walker.Take();
}

} // namespace gbcode::convert
