#pragma once

#include "cli/Messages.h"
#include "cli/OutputFiles.h"
#include "cli/TextInput.h"
#include "cli/TextPlace.h"
#include "core/Charset.h"
#include "core/Cp936.h"
#include "core/Gb18030.h"
#include "font/glyphs/GlyphSource.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The characters a run makes glyphs for: those of texts, of files and folders of
// sources, and of GB2312's and GBK's sets.
namespace gbcode::font {

// A character outside the character set that a text uses: named once, where it was
// first used.
struct Outside {
    char32_t codePoint;
    std::uint64_t uses;
    // "FILE:LINE:COLUMN", or empty for a text given on the command line or standard input.
    std::string where;
};

// How often each character of a character set (GB2312, GBK or GB 18030) is used.
// Printable ASCII and the separators need no glyph and are passed over; any other
// character is outside the set, and so in GB 18030 only the other characters below
// U+0080.
class CharacterUses {
public:
    explicit CharacterUses(Charset charset = Charset::kGb2312) : charset_(charset) {}

    // A character used at where (see Outside::where), formatted only when needed.
    void Use(char32_t codePoint, std::string_view file, const cli::Place& place) {
        if (codePoint < 0x7F && (codePoint >= 0x20 || cli::IsSeparator(codePoint))) {
            return;
        }
        const std::uint16_t pair = PairOf(codePoint);
        if (pair != 0) {
            std::uint64_t& uses = uses_[Cp936::PairPlace(pair)];
            if (uses++ == 0) {
                used_.push_back(pair);
            }
        } else if (charset_.set == Charset::kGb18030 && codePoint >= 0x80) {
            // Every other character has four bytes in GB 18030.
            ++fourByteUses_[codePoint];
        } else {
            UseOutside(codePoint, file, place);
        }
    }
    // The characters of a text: UTF-8 up to the first byte that is not part of a whole
    // character; returns where it stopped.
    std::size_t UseText(std::string_view text);
    // Every character of GB2312's areas first to last, each 1-94, used or not.
    void Want(int first, int last);
    // Every character of GBK's, used or not.
    void WantGbk();
    // Those of another of the same set, added to these.
    void Add(const CharacterUses& other);
    // Used or wanted no more.
    void Clear();

    // The characters used or wanted, in the order of their internal codes: the pairs,
    // then GB 18030's four-byte ones (pair 0), whose order is that of their code points.
    std::vector<Character> InCodeOrder() const;
    std::uint64_t Uses(const Character& character) const {
        if (character.pair != 0) {
            return uses_[Cp936::PairPlace(character.pair)];
        }
        const auto found = fourByteUses_.find(character.codePoint);
        return found == fourByteUses_.end() ? 0 : found->second;
    }
    // In order of first use.
    const std::vector<Outside>& OutsideTheSet() const { return outside_; }
    Charset CharacterSet() const { return charset_; }

private:
    // The pair of a character of the set, or 0 for one that has none.
    std::uint16_t PairOf(char32_t codePoint) const {
        switch (charset_.set) {
        case Charset::kGb2312:
            return Cp936::Gb2312Bytes(codePoint);
        case Charset::kGbk: {
            const int bytes = Cp936::BytesOf(codePoint);
            return bytes > 0xFF && Cp936::IsGbkPair(static_cast<std::uint16_t>(bytes))
                       ? static_cast<std::uint16_t>(bytes)
                       : 0;
        }
        case Charset::kGb18030:
            break;
        }
        unsigned char bytes[Gb18030::kMaxLength];
        return Gb18030::Encode(codePoint, bytes) == 2
                   ? static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1])
                   : 0;
    }
    // The character of a pair in the set, or 0 for none.
    char32_t CharacterOf(std::uint16_t pair) const;
    void UseOutside(char32_t codePoint, std::string_view file, const cli::Place& place);

    Charset charset_;
    std::array<std::uint64_t, Cp936::kPairPlaces> uses_{};
    std::bitset<Cp936::kPairPlaces> wanted_;
    // The pairs whose uses_ are not 0, so that adding and clearing cost what is used.
    std::vector<std::uint16_t> used_;
    std::map<char32_t, std::uint64_t> fourByteUses_;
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
