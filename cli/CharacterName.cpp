#include "cli/CharacterName.h"

#include "core/AsciiDigits.h"
#include "core/Utf8.h"

#include <cstdio>

namespace gbcode::cli {

std::string CharacterName(char32_t codePoint) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
    std::string name = hex;
    if (!IsControl(codePoint)) {
        name += ' ';
        Utf8::Append(name, codePoint);
    }
    return name;
}

std::string HexBytes(std::string_view bytes) {
    std::string hex;
    for (const char c : bytes) {
        if (!hex.empty()) {
            hex += ' ';
        }
        const auto byte = static_cast<unsigned char>(c);
        hex += AsciiDigits::kHexDigits[byte >> 4];
        hex += AsciiDigits::kHexDigits[byte & 0xF];
    }
    return hex;
}

} // namespace gbcode::cli
