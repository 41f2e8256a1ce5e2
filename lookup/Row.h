#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace gbcode::lookup {

// One row of the output: a character of the text, a code or an internal code, with
// what GB2312 gives for it.
struct Row {
    std::optional<char32_t> character;
    // The GB2312 pair that was found, lead << 8 | trail; 0 when nothing matched.
    std::uint16_t pair = 0;
    // When nothing matched: the code or the internal code as given (in upper case).
    std::string_view givenCode;
    std::string_view givenInternal;

    bool Matched() const { return pair != 0; }

    static Row OfCharacter(char32_t character);
    static Row OfCode(std::string_view code);
    static Row OfInternal(std::string_view internal);
};

} // namespace gbcode::lookup
