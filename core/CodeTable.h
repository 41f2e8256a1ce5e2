#pragma once

#include <span>
#include <string_view>

namespace gbcode {

// The built-in dictionary: two parallel lists pairing every area-position code the
// program knows ("1601") with its character (the two GB2312 bytes "\xB0\xA1").
// Because 42 codes are left out, a list position is not a function of the code:
// every conversion goes through the lists.
class CodeTable {
public:
    static const CodeTable& Builtin();

    int Count() const { return static_cast<int>(areaCodes_.size()); }

    // Position of the entry equal to the whole text, or -1. No trimming.
    int IndexOfCode(std::string_view text) const;
    int IndexOfCharacter(std::string_view text) const;

    // Entry i, 0 <= i < Count().
    std::string_view CodeAt(int i) const { return areaCodes_[static_cast<std::size_t>(i)]; }
    std::string_view CharacterAt(int i) const { return characters_[static_cast<std::size_t>(i)]; }

    std::span<const std::string_view> AreaCodeList() const { return areaCodes_; }
    std::span<const std::string_view> CharacterList() const { return characters_; }

private:
    CodeTable(std::span<const std::string_view> areaCodes,
              std::span<const std::string_view> characters);

    std::span<const std::string_view> areaCodes_;
    std::span<const std::string_view> characters_;
};

} // namespace gbcode
