#include "cli/TextPlace.h"

#include <cstring>

namespace gbcode::cli {

std::string LineColumn(const Place& place) {
    return std::to_string(place.line) + ':' + std::to_string(place.column);
}

namespace {

// The bytes 0x0A among 8, counted at once: a text of millions of characters is passed
// whole while only a character without bytes, if any, needs its place.
int LineFeedsIn(std::uint64_t word) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0AULL;
    // A byte's high bit is clear exactly when the byte of x is zero, without carries
    // from one byte to the next.
    const std::uint64_t nonZero = ((x & kLow7) + kLow7) | x;
    // The high bits moved to the bytes' low bits, then summed into the top byte: a
    // multiplication, where a popcount would be a call without -mpopcnt.
    return static_cast<int>((((~nonZero & ~kLow7) >> 7) * 0x0101010101010101ULL) >> 56);
}

} // namespace

void TextPlace::PassUtf8(std::string_view characters) {
    const std::size_t lastLineFeed = characters.rfind('\n');
    std::size_t lineStart = 0;
    if (lastLineFeed != std::string_view::npos) {
        std::size_t i = 0;
        std::uint64_t lineFeeds = 0;
        for (; i + 8 <= lastLineFeed + 1; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, characters.data() + i, 8);
            lineFeeds += static_cast<std::uint64_t>(LineFeedsIn(word));
        }
        for (; i <= lastLineFeed; ++i) {
            lineFeeds += characters[i] == '\n' ? 1 : 0;
        }
        next_.line += lineFeeds;
        next_.column = 1;
        lineStart = lastLineFeed + 1;
    }
    // The characters of the last line only count for the column.
    for (std::size_t i = lineStart; i < characters.size(); ++i) {
        next_.column += (static_cast<unsigned char>(characters[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    next_.offset += characters.size();
}

} // namespace gbcode::cli
