#include "cli/TextPlace.h"

namespace gbcode::cli {

std::string LineColumn(const Place& place) {
    return std::to_string(place.line) + ':' + std::to_string(place.column);
}

void TextPlace::PassUtf8(std::string_view characters) {
    // The characters of the last line only count for the column.
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] == '\n') {
            ++next_.line;
            next_.column = 1;
            lineStart = i + 1;
        }
    }
    for (std::size_t i = lineStart; i < characters.size(); ++i) {
        next_.column += (static_cast<unsigned char>(characters[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    next_.offset += characters.size();
}

} // namespace gbcode::cli
