// Fuzz target: ParseInternalCode against a model of the internal-code rules that
// picks the result digits by their positions instead of reading numbers.
//
// The input is one field text. It is trimmed, as the internal-code box's handler
// does before it parses; trimmed texts of four bytes or more must give the model's
// bytes or the model's error message, shorter ones must merely not crash.
#include "FuzzCheck.h"

#include "core/InternalCode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gbcode::fuzz {
namespace {

bool IsControlOrBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int DigitValue(char c) {
    if (c <= '9') {
        return c - '0';
    }
    return (c | 0x20) - 'a' + 10;
}

char ByteOf(char high, char low) {
    return static_cast<char>(DigitValue(high) * 16 + DigitValue(low));
}

struct Outcome {
    std::string bytes;
    std::string error;
};

// Whether "$" followed by the part reads as a hexadecimal integer: one digit at
// least, nothing but digits, at most eight of them significant.
bool ReadsAsInteger(std::string_view part) {
    for (const char c : part) {
        if (!IsHexDigit(c)) {
            return false;
        }
    }
    const std::size_t firstSignificant = part.find_first_not_of('0');
    return !part.empty() &&
           (firstSignificant == std::string_view::npos || part.size() - firstSignificant <= 8);
}

// The message as what() can hand it on: a C string, so it ends at a zero byte
// inside the part (the fields never pass one, as they end at their first zero byte).
Outcome NotAnInteger(const std::string& part) {
    const std::string message = "'$" + part + "' is not a valid integer value";
    return {{}, message.substr(0, message.find('\0'))};
}

// s is a trimmed text of four bytes or more; s[0] is the digit s1 of the rules.
Outcome Model(std::string_view s) {
    const std::size_t length = s.size();
    const std::string high = std::string(s.substr(0, 2)) + std::string(s.substr(4));
    const std::string low(s.substr(2));
    if (!ReadsAsInteger(high)) {
        return NotAnInteger(high);
    }
    if (!ReadsAsInteger(low)) {
        return NotAnInteger(low);
    }
    if (length == 4) {
        return {{ByteOf(s[0], s[1]), ByteOf(s[2], s[3])}, {}};
    }
    if (length == 5) {
        return {{ByteOf(s[1], s[4]), ByteOf(s[3], s[4])}, {}};
    }
    const char last = ByteOf(s[length - 2], s[length - 1]);
    return {{last, last}, {}};
}

Outcome Parse(std::string_view text) {
    try {
        return {ParseInternalCode(text), {}};
    } catch (const EConvertError& error) {
        return {{}, error.what()};
    }
}

void CheckTrim(std::string_view text, std::string_view trimmed) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsControlOrBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsControlOrBlank(text[end - 1])) {
        --end;
    }
    Require(trimmed == text.substr(begin, end - begin),
            [&] { return "Trim(" + Quoted(text) + ") gave " + Quoted(trimmed); });
}

} // namespace
} // namespace gbcode::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gbcode::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view trimmed = gbcode::Trim(text);
    CheckTrim(text, trimmed);

    const Outcome got = Parse(trimmed);
    if (trimmed.size() < 4) {
        Require(!got.error.empty() || got.bytes.size() == 2,
                [&] { return "short text " + Quoted(trimmed) + " gave " + Quoted(got.bytes); });
        return 0;
    }
    const Outcome expected = Model(trimmed);
    Require(got.bytes == expected.bytes && got.error == expected.error, [&] {
        return "ParseInternalCode(" + Quoted(trimmed) + ") gave " + Quoted(got.bytes) + " / " +
               Quoted(got.error) + ", expected " + Quoted(expected.bytes) + " / " +
               Quoted(expected.error);
    });
    return 0;
}
