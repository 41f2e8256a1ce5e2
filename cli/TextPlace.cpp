#include "cli/TextPlace.h"

#include <cstring>

namespace gbcode::cli {

std::string LineColumn(const Place& place) {
    return std::to_string(place.line) + ':' + std::to_string(place.column);
}

void TextPlace::PassUtf8(std::string_view characters) {
    // Line ends found by memchr, which reads a vector of bytes at a time: a text of
    // millions of characters is passed whole while only a character without bytes, if
    // any, needs its place.
    const char* const begin = characters.data();
    const char* const end = begin + characters.size();
    const char* lineStart = begin;
    while (lineStart < end) {
        const auto* const lineEnd = static_cast<const char*>(
            std::memchr(lineStart, '\n', static_cast<std::size_t>(end - lineStart)));
        if (lineEnd == nullptr) {
            break;
        }
        ++next_.line;
        next_.column = 1;
        lineStart = lineEnd + 1;
    }
    // The characters of the last line only count for the column.
    for (const char* byte = lineStart; byte < end; ++byte) {
        next_.column += (static_cast<unsigned char>(*byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    next_.offset += characters.size();
}

} // namespace gbcode::cli
