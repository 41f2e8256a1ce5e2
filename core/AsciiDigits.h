#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The ASCII digits of codes, decimal and hexadecimal, whatever the locale: a
// full-width digit or a letter of another script is never one.
namespace gbcode::AsciiDigits {

// Upper case, as codes are written.
inline constexpr char kHexDigits[] = "0123456789ABCDEF";

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit of either case, or -1.
constexpr int HexDigitValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The bytes of hexadecimal digits of either case (HexDigitValue), two a byte.
inline std::string BytesOfHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(HexDigitValue(hex[i]) * 16 + HexDigitValue(hex[i + 1]));
    }
    return bytes;
}

} // namespace gbcode::AsciiDigits
