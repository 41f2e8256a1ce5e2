#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// The number that decimal digits are (one or more, nothing else), when it is at most
// most; nullopt for any other text, however many digits it has.
constexpr std::optional<std::uint64_t> DecimalValue(std::string_view text, std::uint64_t most) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (!IsDigit(c) || digit > most || value > (most - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

// The number that decimal digits are (DecimalValue) when it lies from low to high.
constexpr std::optional<int> DecimalIn(std::string_view text, int low, int high) {
    const std::optional<std::uint64_t> value = DecimalValue(text, static_cast<std::uint64_t>(high));
    if (!value || *value < static_cast<std::uint64_t>(low)) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// value's last digits hexadecimal digits, upper case, after text.
inline void AppendHex(std::string& text, unsigned value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        text += kHexDigits[value >> shift & 0xF];
    }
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
