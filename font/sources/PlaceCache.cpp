#include "font/sources/PlaceCache.h"

#include "cli/Error.h"
#include "cli/OutputFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/stat.h>

namespace gbcode::font {

namespace {

// The first line of every kept place: a new way of placing changes it.
constexpr const char* kFormat = "gbcode-font place 1\n";
// A change this close to now might not have moved the file's times yet.
constexpr std::int64_t kSettledNanoseconds = 2'000'000'000;

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::filesystem::path CacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        return std::filesystem::path(cache) / "gbcode-font";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".cache" / "gbcode-font";
    }
    return {};
}

// FNV-1a: a name for the key, which the file then holds whole.
std::string Hashed(const std::string& text) {
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
    }
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

std::string PlaceCache::Identity(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    std::ostringstream text;
    text << "file " << status.st_dev << ' ' << status.st_ino << ' ' << status.st_size << ' '
         << Nanoseconds(status.st_mtim) << ' ' << Nanoseconds(status.st_ctim) << '\n';
    return text.str();
}

PlaceCache::PlaceCache(const std::string& fontPath, const std::string& how) : fontPath_(fontPath) {
    const std::filesystem::path folder = CacheFolder();
    identity_ = Identity(fontPath);
    if (folder.empty() || identity_.empty()) {
        return;
    }
    key_ = kFormat + identity_ + how + '\n';
    path_ = (folder / Hashed(key_)).string();
    struct stat status {};
    timespec now{};
    keepable_ = stat(fontPath.c_str(), &status) == 0 && clock_gettime(CLOCK_REALTIME, &now) == 0 &&
                Nanoseconds(status.st_ctim) + kSettledNanoseconds < Nanoseconds(now) &&
                Nanoseconds(status.st_mtim) + kSettledNanoseconds < Nanoseconds(now);
}

std::optional<Place> PlaceCache::Find() const {
    if (path_.empty()) {
        return std::nullopt;
    }
    std::ifstream file(path_, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (text.size() <= key_.size() || text.compare(0, key_.size(), key_) != 0) {
        return std::nullopt;
    }
    Place place{};
    char end = 0;
    int read = 0;
    if (std::sscanf(text.c_str() + key_.size(), "place %d %d%c%n", &place.ascent, &place.shift,
                    &end, &read) != 3 ||
        end != '\n' || key_.size() + static_cast<std::size_t>(read) != text.size()) {
        return std::nullopt;
    }
    return place;
}

void PlaceCache::Keep(const Place& place) const {
    // The file as it was when the place was found from it.
    if (!keepable_ || Identity(fontPath_) != identity_) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
    if (error) {
        return;
    }
    try {
        cli::ReplaceFile(path_,
                         key_ + "place " + std::to_string(place.ascent) + ' ' +
                             std::to_string(place.shift) + '\n',
                         path_);
    } catch (const cli::Error&) {
        // A place not kept is found again by the next run.
    }
}

} // namespace gbcode::font
