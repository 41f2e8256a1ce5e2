#pragma once

#include <string>
#include <string_view>

// How the programs' messages and tables show a character, and bytes.
namespace gbcode::cli {

// A control character (C0, DEL, C1), which a terminal would act on rather than show.
constexpr bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// A character as messages name it: "U+554A 啊", the code point alone ("U+0007") for a
// control character.
std::string CharacterName(char32_t codePoint);

// Bytes as "81 7F": upper-case hexadecimal, a blank between.
std::string HexBytes(std::string_view bytes);

} // namespace gbcode::cli
