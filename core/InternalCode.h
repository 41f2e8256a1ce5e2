#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace gbcode {

// The conversion error: an internal code that is not valid hexadecimal.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text without its leading and trailing bytes 0x00-0x20. Bytes of 0x80 and
// above are never removed, so a GB2312 character is never cut.
std::string_view Trim(std::string_view text);

// The two bytes as upper-case hexadecimal, each without leading zero:
// (0xB0, 0xA1) gives "B0A1", (0xB0, 0x05) gives "B05".
std::string FormatInternalCode(unsigned char first, unsigned char second);

// The two-byte character text that a trimmed internal-code text of at least four
// bytes stands for. The first byte comes from the text without its third and
// fourth byte, the second from the text without its first two bytes, each read as
// hexadecimal of which only the low 8 bits count. Throws EConvertError naming the
// part that is not valid hexadecimal.
std::string ParseInternalCode(std::string_view text);

} // namespace gbcode
