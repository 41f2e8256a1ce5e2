#include "core/CodeTable.h"

#include <algorithm>
#include <array>

namespace gbcode {

namespace {

#include "core/data/CodeTableData.inc"

// Both lists are in ascending byte order (codes are fixed-width digits, characters
// are byte pairs in code order), so a binary search over the list itself finds an
// entry. The lookups are meant to ignore the case of Latin letters, but no entry
// holds a letter, so an exact comparison gives the same answers.
int IndexIn(std::span<const std::string_view> list, std::string_view text) {
    const auto found = std::lower_bound(list.begin(), list.end(), text);
    if (found == list.end() || *found != text) {
        return -1;
    }
    return static_cast<int>(found - list.begin());
}

} // namespace

CodeTable::CodeTable(std::span<const std::string_view> areaCodes,
                     std::span<const std::string_view> characters)
    : areaCodes_(areaCodes), characters_(characters) {}

const CodeTable& CodeTable::Builtin() {
    static const CodeTable table(kAreaCodeList, kCharacterList);
    return table;
}

int CodeTable::IndexOfCode(std::string_view text) const {
    return IndexIn(areaCodes_, text);
}

int CodeTable::IndexOfCharacter(std::string_view text) const {
    return IndexIn(characters_, text);
}

} // namespace gbcode
