#pragma once

#include "cli/Messages.h"
#include "cli/OutputFiles.h"
#include "cli/TextInput.h"
#include "cli/TextPlace.h"
#include "core/Cp936.h"
#include "font/glyphs/GlyphSource.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The characters a run makes glyphs for: those of texts, of files and folders of
// sources, and of GB2312's sets.
namespace gbcode::font {

// A character outside GB2312 that a text uses: named once, where it was first used.
struct Outside {
    char32_t codePoint;
    std::uint64_t uses;
    // "FILE:LINE:COLUMN", or empty for a text given on the command line or standard input.
    std::string where;
};

// How often each GB2312 character is used. Printable ASCII and the separators need no
// GB2312 glyph and are passed over; any other character is outside GB2312.
class CharacterUses {
public:
    // A character used at where (see Outside::where), formatted only when needed.
    void Use(char32_t codePoint, std::string_view file, const cli::Place& place) {
        if (codePoint < 0x7F && (codePoint >= 0x20 || cli::IsSeparator(codePoint))) {
            return;
        }
        const std::uint16_t pair = Cp936::Gb2312Bytes(codePoint);
        if (pair == 0) {
            UseOutside(codePoint, file, place);
            return;
        }
        std::uint64_t& uses = uses_[IndexOf(pair)];
        if (uses++ == 0) {
            used_.push_back(pair);
        }
    }
    // The characters of a text: UTF-8 up to the first byte that is not part of a whole
    // character; returns where it stopped.
    std::size_t UseText(std::string_view text);
    // Every character of areas first to last, each 1-94, used or not.
    void Want(int first, int last);
    // Those of another, added to these.
    void Add(const CharacterUses& other);
    // Used or wanted no more.
    void Clear();

    // The GB2312 characters used or wanted, in the order of their internal codes.
    std::vector<Character> InCodeOrder() const;
    std::uint64_t Uses(std::uint16_t pair) const { return uses_[IndexOf(pair)]; }
    // In order of first use.
    const std::vector<Outside>& OutsideGb2312() const { return outside_; }

private:
    static std::size_t IndexOf(std::uint16_t pair) {
        return static_cast<std::size_t>(Cp936::GlyphIndex(pair));
    }
    void UseOutside(char32_t codePoint, std::string_view file, const cli::Place& place);

    std::array<std::uint64_t, Cp936::kGb2312Places> uses_{};
    std::bitset<Cp936::kGb2312Places> wanted_;
    // The pairs whose uses_ are not 0, so that adding and clearing cost what is used.
    std::vector<std::uint16_t> used_;
    std::vector<Outside> outside_;
    std::unordered_map<char32_t, std::size_t> outsideIndex_;
};

// How the files of --chars-from are read.
enum class InputCharset {
    // UTF-8, or GBK (and so GB2312) for a file that is not valid UTF-8, said per file
    // (cli::kUtf8OrGbk).
    kDetect,
    kUtf8,
    kGb2312,
    kGbk,
};

// Where --chars-from reads characters from, and how.
struct CharacterFiles {
    std::vector<std::string> paths;
    // Globs (fnmatch) of the names of files read under a folder; none: every file.
    std::vector<std::string> includes;
    InputCharset charset = InputCharset::kDetect;
};

// Adds the characters of each file of paths, or of each file under a folder (as grep -r:
// in the order of their names, those whose names start with '.' and symbolic links left
// out), to uses: in C and C++ sources (.c .h .cpp .hpp .cc .ino) those of the string and
// character literals only (SourceLiterals), in other files all. A file reached twice is
// read once. Each file is taken by cli::ReadText's rule, in UTF-8 or GBK (said per GBK
// file) or in the one charset given; a binary file or one that is no text in them gives
// nothing, so that no character of a wrong reading gets in.
// Through messages, returning false: a binary file named, a file neither UTF-8 nor GBK
// with the FILE:LINE:COLUMN from which it is neither, a file under a folder that cannot
// be read, a glob of includes that matches no file. Said at the end, without a change to
// what is returned: the binary files and those that are no regular files (FIFOs,
// devices) under a folder, skipped; and the files under a folder that outputs writes
// (an earlier run's output), left out.
// Throws cli::Error for a path that cannot be read and for a file that is no text in the
// one charset given, naming FILE:LINE:COLUMN.
bool UseCharacterFiles(const CharacterFiles& files, CharacterUses& uses,
                       const cli::Messages& messages, const cli::OutputFiles& outputs);

} // namespace gbcode::font
