#pragma once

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

} // namespace gbcode::AsciiDigits
