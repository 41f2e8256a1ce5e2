#include "core/Utf8.h"

#include <cstdint>
#include <cstring>

namespace gbcode::Utf8 {

namespace {

// DecodeOther, and in valid how many bytes are the start of a character: at a bad
// byte, those before it.
Decoded Decode(std::string_view bytes, std::size_t& valid) {
    valid = 0;
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80) {
        return {1, first};
    }
    int length = 0;
    char32_t codePoint = 0;
    // The range of the second byte is what rules out overlong forms, surrogates and
    // code points beyond U+10FFFF (RFC 3629, section 4).
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        codePoint = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        codePoint = first & 0x0F;
        secondLow = first == 0xE0 ? 0xA0 : 0x80;
        secondHigh = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        codePoint = first & 0x07;
        secondLow = first == 0xF0 ? 0x90 : 0x80;
        secondHigh = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {-1, 0};
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) == bytes.size()) {
            return {0, 0};
        }
        const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        const bool continuation = (byte & 0xC0) == 0x80;
        if (!(i == 1 ? byte >= secondLow && byte <= secondHigh : continuation)) {
            valid = static_cast<std::size_t>(i);
            return {-1, 0};
        }
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    return {length, codePoint};
}

} // namespace

Decoded DecodeOther(std::string_view bytes) {
    std::size_t valid = 0;
    return Decode(bytes, valid);
}

std::size_t BadLength(std::string_view bytes) {
    std::size_t valid = 0;
    Decode(bytes, valid);
    return valid == 0 ? 1 : valid;
}

std::size_t ValidLength(std::string_view bytes) {
    std::size_t position = 0;
    while (position < bytes.size()) {
        // ASCII eight bytes at a time: most of a source file.
        if (bytes.size() - position >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + position, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                position += 8;
                continue;
            }
        }
        const Decoded decoded = DecodeNext(bytes.substr(position));
        if (decoded.length <= 0) {
            break;
        }
        position += static_cast<std::size_t>(decoded.length);
    }
    return position;
}

} // namespace gbcode::Utf8
