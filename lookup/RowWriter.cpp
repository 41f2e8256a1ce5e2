#include "lookup/RowWriter.h"

#include "core/Cp936.h"
#include "core/InternalCode.h"
#include "core/Utf8.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <wchar.h> // wcwidth, POSIX

namespace gbcode::lookup {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A control character (C0, DEL, C1), which a terminal would act on rather than show.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The columns a terminal gives a printable character: two for the wide ones of East
// Asia, none for a combining mark; one for what the C library does not know.
int ColumnsOf(char32_t c) {
    const int columns = ::wcwidth(static_cast<wchar_t>(c));
    return columns < 0 ? 1 : columns;
}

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
    void AppendTo(Output& output) const { output.AppendStart(text_, size_); }
    // Hexadecimal, upper case, at least minDigits digits.
    void AppendHex(std::uint32_t value, int minDigits) {
        int digits = minDigits;
        while (digits < 8 && value >> 4 * digits != 0) {
            ++digits;
        }
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
            Append(kHexDigits[value >> shift & 0xF]);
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

// The code and internal code of a GB2312 pair, each four characters.
struct PairTexts {
    std::array<char, 4> code;
    std::array<char, 4> internal;
    bool made = false;
};

// Those of each pair made once, on first use: a text of millions of characters has at
// most 7445 different ones, and making them takes longer than the rest of a row.
const PairTexts& TextsOf(std::uint16_t pair) {
    static std::array<PairTexts, 94 * 94> texts;
    const auto lead = static_cast<unsigned char>(pair >> 8);
    const auto trail = static_cast<unsigned char>(pair & 0xFF);
    PairTexts& these = texts[static_cast<std::size_t>((lead - 0xA1) * 94 + trail - 0xA1)];
    if (!these.made) {
        const std::string code = Cp936::AreaPositionCode(pair);
        const std::string internal = FormatInternalCode(lead, trail);
        std::copy_n(code.begin(), these.code.size(), these.code.begin());
        std::copy_n(internal.begin(), these.internal.size(), these.internal.begin());
        these.made = true;
    }
    return these;
}

// The texts of a row's fields, empty for what is missing.
struct Fields {
    Fields(const Row& row, std::uint64_t glyphBytes) {
        if (row.character) {
            character.AppendUtf8(*row.character);
            unicode.Append('U');
            unicode.Append('+');
            unicode.AppendHex(*row.character, 4);
        }
        if (row.Matched()) {
            const PairTexts& texts = TextsOf(row.pair);
            code.Append(std::string_view(texts.code.data(), texts.code.size()));
            internal.Append(std::string_view(texts.internal.data(), texts.internal.size()));
            if (glyphBytes != 0) {
                offset.AppendDecimal(GlyphOffset(row.pair, glyphBytes));
            }
        } else {
            code.Append(row.givenCode);
            internal.Append(row.givenInternal);
        }
    }

    // The glyph's place in a font file of GB2312 order: ((AA - 1) * 94 + PP - 1) glyphs in.
    static std::uint64_t GlyphOffset(std::uint16_t pair, std::uint64_t glyphBytes) {
        return static_cast<std::uint64_t>(((pair >> 8) - 0xA1) * 94 + (pair & 0xFF) - 0xA1) *
               glyphBytes;
    }

    FieldText character;
    FieldText code;
    FieldText internal;
    FieldText unicode;
    FieldText offset;
};

// A header line and columns aligned for a terminal, "-" for what is missing. The
// widths are fixed before the first row, so rows need not be held back.
class TableWriter : public RowWriter {
public:
    TableWriter(std::uint64_t glyphBytes, Output& output)
        : glyphBytes_(glyphBytes), output_(output) {
        // The C library's character widths, for UTF-8 whatever the user's locale: the
        // program's text is UTF-8. Only the table needs them.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        if (glyphBytes_ != 0) {
            FieldText largest;
            largest.AppendDecimal(94 * 94 * glyphBytes_);
            offsetWidth_ = std::max<std::size_t>(6, largest.size());
        }
        Line("char", 4, "code", "internal", "unicode", "offset");
    }

    void Write(const Row& row) override {
        const Fields fields(row, glyphBytes_);
        // Control characters are left out: the unicode column names them.
        const bool shown = row.character && !IsControl(*row.character);
        const std::string_view character = !row.character ? "-"
                                           : shown        ? fields.character.View()
                                                          : std::string_view();
        const int width = !row.character ? 1 : shown ? ColumnsOf(*row.character) : 0;
        Line(character, width, Shown(fields.code), Shown(fields.internal), Shown(fields.unicode),
             Shown(fields.offset));
    }

private:
    static std::string_view Shown(const FieldText& field) {
        return field.empty() ? std::string_view("-") : field.View();
    }

    void Pad(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            output_.Append(' ');
        }
    }

    // Columns two blanks apart; the offset, a number, is aligned to the right.
    void Line(std::string_view character, int characterWidth, std::string_view code,
              std::string_view internal, std::string_view unicode, std::string_view offset) {
        output_.Append(character);
        Pad(static_cast<std::size_t>(characterWidth), 6);
        output_.Append(code);
        Pad(code.size(), 6);
        output_.Append(internal);
        Pad(internal.size(), 10);
        output_.Append(unicode);
        if (glyphBytes_ != 0) {
            Pad(unicode.size(), 10 + offsetWidth_ - offset.size());
            output_.Append(offset);
        }
        output_.Append('\n');
    }

    std::uint64_t glyphBytes_;
    Output& output_;
    std::size_t offsetWidth_ = 0;
};

// RFC 4180: a header, CRLF line ends, fields with a comma or a quote in quotes.
class CsvWriter : public RowWriter {
public:
    CsvWriter(std::uint64_t glyphBytes, Output& output) : glyphBytes_(glyphBytes), output_(output) {
        output_.Append(glyphBytes_ != 0 ? "char,code,internal,unicode,offset\r\n"
                                        : "char,code,internal,unicode\r\n");
    }

    void Write(const Row& row) override {
        const Fields fields(row, glyphBytes_);
        const char32_t c = row.character.value_or(0);
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            output_.Append('"');
            output_.Append(static_cast<char>(c));
            if (c == '"') {
                output_.Append('"');
            }
            output_.Append('"');
        } else {
            fields.character.AppendTo(output_);
        }
        for (const FieldText* field : {&fields.code, &fields.internal, &fields.unicode}) {
            output_.Append(',');
            field->AppendTo(output_);
        }
        if (glyphBytes_ != 0) {
            output_.Append(',');
            fields.offset.AppendTo(output_);
        }
        output_.Append('\r');
        output_.Append('\n');
    }

private:
    std::uint64_t glyphBytes_;
    Output& output_;
};

// One array of objects, one object a line, null for what is missing.
class JsonWriter : public RowWriter {
public:
    JsonWriter(std::uint64_t glyphBytes, Output& output)
        : glyphBytes_(glyphBytes), output_(output) {
        output_.Append('[');
    }

    void Write(const Row& row) override {
        const Fields fields(row, glyphBytes_);
        output_.Append(first_ ? "\n  {" : ",\n  {");
        first_ = false;
        Member("char", fields.character);
        output_.Append(", ");
        Member("code", fields.code);
        output_.Append(", ");
        Member("internal", fields.internal);
        output_.Append(", ");
        Member("unicode", fields.unicode);
        if (glyphBytes_ != 0) {
            output_.Append(", \"offset\": ");
            output_.Append(fields.offset.empty() ? std::string_view("null") : fields.offset.View());
        }
        output_.Append('}');
    }

    void End() override { output_.Append(first_ ? "]\n" : "\n]\n"); }

private:
    // A string, escaped as RFC 8259 requires, or null when empty.
    void Member(std::string_view key, const FieldText& field) {
        const std::string_view value = field.View();
        output_.Append('"');
        output_.Append(key);
        output_.Append("\": ");
        if (value.empty()) {
            output_.Append("null");
            return;
        }
        output_.Append('"');
        for (const char c : value) {
            if (c == '"' || c == '\\') {
                output_.Append('\\');
                output_.Append(c);
            } else if (static_cast<unsigned char>(c) < 0x20) {
                const auto byte = static_cast<unsigned char>(c);
                const char escape[] = {
                    '\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
                output_.Append(std::string_view(escape, sizeof escape));
            } else {
                output_.Append(c);
            }
        }
        output_.Append('"');
    }

    std::uint64_t glyphBytes_;
    Output& output_;
    bool first_ = true;
};

// The C escape "\xHH" of each byte, made once: a text's bytes are millions.
constexpr auto kEscapes = [] {
    std::array<std::array<char, 4>, 256> escapes{};
    for (std::size_t byte = 0; byte < escapes.size(); ++byte) {
        escapes[byte] = {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    }
    return escapes;
}();

// No rows: the GB2312 bytes of all the characters as one C string literal. What has
// no GB2312 bytes is named on standard error.
class CLiteralWriter : public RowWriter {
public:
    explicit CLiteralWriter(Output& output) : output_(output) { output_.Append('"'); }

    void Write(const Row& row) override {
        if (row.Matched()) {
            output_.Append(kEscapes[row.pair >> 8]);
            output_.Append(kEscapes[row.pair & 0xFF]);
            return;
        }
        const Fields fields(row, 0);
        std::string message = "gbcode-lookup: ";
        if (row.character) {
            message += fields.unicode.View();
            if (!IsControl(*row.character)) {
                message += ' ';
                message += fields.character.View();
            }
            message += " is not in GB2312\n";
        } else if (!row.givenCode.empty()) {
            message += "code " + std::string(row.givenCode) + " names no GB2312 character\n";
        } else {
            message +=
                "internal code " + std::string(row.givenInternal) + " names no GB2312 character\n";
        }
        std::fputs(message.c_str(), stderr);
    }

    void End() override { output_.Append("\"\n"); }

private:
    Output& output_;
};

} // namespace

std::unique_ptr<RowWriter> RowWriter::For(Format format, std::uint64_t glyphBytes, Output& output) {
    switch (format) {
    case Format::kTable:
        return std::make_unique<TableWriter>(glyphBytes, output);
    case Format::kCsv:
        return std::make_unique<CsvWriter>(glyphBytes, output);
    case Format::kJson:
        return std::make_unique<JsonWriter>(glyphBytes, output);
    case Format::kC:
        return std::make_unique<CLiteralWriter>(output);
    }
    return nullptr;
}

} // namespace gbcode::lookup
