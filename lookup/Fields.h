#pragma once

#include "core/AsciiDigits.h"
#include "core/Utf8.h"
#include "lookup/Row.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace gbcode::lookup {

// The columns a terminal gives a printable character: two for the wide ones of East
// Asia, none for a combining mark; one for what the C library does not know.
int ColumnsOf(char32_t c);

// A field's text, short enough to be held in place: rows are written millions at a
// time, and a string each would cost more than the rest of the row.
class FieldText {
public:
    void Append(char c) { text_[size_++] = c; }
    // Codes and internal codes are four characters: copied as such, they cost no call.
    void Append(std::string_view text) {
        if (text.size() == 4) {
            std::memcpy(text_.data() + size_, text.data(), 4);
        } else {
            std::copy(text.begin(), text.end(), text_.data() + size_);
        }
        size_ += text.size();
    }
    template <typename Text> void AppendTo(Text& text) const { text.AppendStart(text_, size_); }
    // Hexadecimal, upper case, at least minDigits digits.
    void AppendHex(std::uint32_t value, int minDigits) {
        int digits = minDigits;
        while (digits < 8 && value >> 4 * digits != 0) {
            ++digits;
        }
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
            Append(AsciiDigits::kHexDigits[value >> shift & 0xF]);
        }
    }
    void AppendTwoDigits(int value) {
        Append(static_cast<char>('0' + value / 10));
        Append(static_cast<char>('0' + value % 10));
    }
    void AppendHexBytes(const CharsetBytes& bytes) {
        for (int i = 0; i < bytes.size; ++i) {
            AppendHex(bytes.bytes[static_cast<std::size_t>(i)], 2);
        }
    }
    void AppendUtf8(char32_t codePoint) {
        size_ += static_cast<std::size_t>(Utf8::Encode(codePoint, text_.data() + size_));
    }
    void AppendDecimal(std::uint64_t value) {
        std::array<char, 20> digits;
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) {
            Append(digits[--count]);
        }
    }

    bool empty() const { return size_ == 0; }
    std::string_view View() const { return {text_.data(), size_}; }
    std::size_t size() const { return size_; }

private:
    std::array<char, 24> text_;
    std::size_t size_ = 0;
};

// The texts of a row's fields, empty for what is missing.
struct Fields {
    Fields(const Row& row, std::uint64_t glyphBytes);

    FieldText character;
    FieldText code;
    FieldText exchange;
    FieldText internal;
    FieldText unicode;
    FieldText offset;
};

} // namespace gbcode::lookup
