#pragma once

#include <optional>
#include <string>

namespace gbcode::font {

// Where a font's glyphs go in their cells, which placing finds by reading every GB2312
// glyph of the font: kept between runs, so that a run of a few characters does not read
// the whole font again, and still draws each glyph where a run of all of them would.
struct Place {
    int ascent;
    int shift;

    friend bool operator==(const Place&, const Place&) = default;
};

// The place of one font file drawn one way, kept in a file of its own under
// $XDG_CACHE_HOME/gbcode-font (or ~/.cache/gbcode-font), named by a hash of what it
// depends on and holding all of it: the file's device, inode, size and times of change
// (which every write to the file moves), and the options, FreeType's version and
// settings and the program's version the caller gives. A kept place is used only when
// every part is the same; a font changed while it was read, or in the last two seconds
// (within the clock's step of a write the times would not show), is not kept. Without a
// cache folder, or when the file cannot be written, nothing is kept and nothing said:
// the place is found again.
class PlaceCache {
public:
    // how: everything besides the file that the place depends on, as text.
    PlaceCache(const std::string& fontPath, const std::string& how);

    std::optional<Place> Find() const;
    void Keep(const Place& place) const;

private:
    // The file's identity as text; empty when it cannot be read.
    static std::string Identity(const std::string& path);

    std::string fontPath_;
    std::string identity_;
    std::string key_;
    std::string path_;
    bool keepable_ = false;
};

} // namespace gbcode::font
