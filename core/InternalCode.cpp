#include "core/InternalCode.h"

#include "core/AsciiDigits.h"

#include <algorithm>
#include <cstdint>

namespace gbcode {

namespace {

bool IsTrimmed(unsigned char byte) {
    return byte <= 0x20;
}

[[noreturn]] void ThrowNotAnInteger(std::string_view head, std::string_view tail) {
    std::string message = "'$";
    message.append(head);
    message.append(tail);
    message.append("' is not a valid integer value");
    throw EConvertError(message);
}

// Reads the digits head followed by tail as the "$" hexadecimal integer: at least
// one digit, at most eight significant ones (leading zeros are free), no sign or
// blank, no wrap-around. Taking the digits in two pieces spares a copy.
std::uint32_t ParseDollarHex(std::string_view head, std::string_view tail) {
    if (head.empty() && tail.empty()) {
        ThrowNotAnInteger(head, tail);
    }
    std::uint32_t value = 0;
    for (const std::string_view piece : {head, tail}) {
        for (const char c : piece) {
            const int digit = AsciiDigits::HexDigitValue(c);
            if (digit < 0 || value > 0x0FFFFFFFu) {
                ThrowNotAnInteger(head, tail);
            }
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        }
    }
    return value;
}

} // namespace

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsTrimmed(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && IsTrimmed(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string FormatInternalCode(unsigned char first, unsigned char second) {
    std::string text;
    for (const unsigned char byte : {first, second}) {
        if (byte >= 0x10) {
            text.push_back(AsciiDigits::kHexDigits[byte >> 4]);
        }
        text.push_back(AsciiDigits::kHexDigits[byte & 0x0F]);
    }
    return text;
}

std::string ParseInternalCode(std::string_view text) {
    // Written for texts of four bytes or more; shorter ones still give a defined
    // result (usually the error for an empty or too short part).
    const std::size_t length = text.size();
    const std::string_view highHead = text.substr(0, 2);
    const std::string_view highTail = text.substr(std::min<std::size_t>(4, length));
    const std::string_view low = text.substr(std::min<std::size_t>(2, length));

    const std::uint32_t a = ParseDollarHex(highHead, highTail);
    const std::uint32_t b = ParseDollarHex(low, {});
    std::string result(2, '0');
    result[0] = static_cast<char>(a & 0xFF);
    result[1] = static_cast<char>(b & 0xFF);
    return result;
}

} // namespace gbcode
