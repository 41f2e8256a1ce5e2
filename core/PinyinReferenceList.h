#pragma once

#include <span>
#include <string_view>

namespace gbcode {

// The fixed list the window shows beside the fields, for looking a character up by its
// pronunciation: 4539 rows in display order, each a GB2312 byte string of one of three
// kinds. A header is a pinyin syllable in capitals ("A", "CHUANG"; the five-letter ones
// carry eight trailing blanks); an entry is a character, eight blanks and its
// area-position code ("\xB0\xA1        1601"); a single empty row follows the "AO"
// section. The rows are shown as they are: nothing sorts, filters or edits them.
std::span<const std::string_view> PinyinReferenceList();

} // namespace gbcode
