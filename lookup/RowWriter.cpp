#include "lookup/RowWriter.h"

#include "cli/Localisation.h"
#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "core/Utf8.h"

#include <array>
#include <cstring>
#include <string>
#include <wchar.h> // wcwidth, POSIX

namespace gbcode::lookup {

namespace {

using AsciiDigits::kHexDigits;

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
    void AppendTwoDigits(int value) {
        Append(static_cast<char>('0' + value / 10));
        Append(static_cast<char>('0' + value % 10));
    }
    void AppendHexBytes(const CharsetBytes& bytes) {
        for (int i = 0; i < bytes.size; ++i) {
            Append(kHexDigits[bytes.bytes[static_cast<std::size_t>(i)] >> 4]);
            Append(kHexDigits[bytes.bytes[static_cast<std::size_t>(i)] & 0xF]);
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
    Fields(const Row& row, std::uint64_t glyphBytes) {
        if (row.character) {
            character.AppendUtf8(*row.character);
            unicode.Append('U');
            unicode.Append('+');
            unicode.AppendHex(*row.character, 4);
        }
        if (row.pair != 0) {
            const int index = Cp936::GlyphIndex(row.pair);
            code.AppendTwoDigits(index / 94 + 1);
            code.AppendTwoDigits(index % 94 + 1);
            exchange.AppendHex(Cp936::ExchangeCode(row.pair), 4);
            if (glyphBytes != 0) {
                offset.AppendDecimal(static_cast<std::uint64_t>(index) * glyphBytes);
            }
        } else {
            code.Append(row.givenCode);
            exchange.Append(row.givenExchange);
        }
        if (row.Matched()) {
            internal.AppendHexBytes(row.internal);
        } else {
            internal.Append(row.givenInternal);
        }
    }

    FieldText character;
    FieldText code;
    FieldText exchange;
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
        if (glyphBytes_ != 0) {
            FieldText largest;
            largest.AppendDecimal(94 * 94 * glyphBytes_);
            offsetWidth_ = std::max<std::size_t>(6, largest.size());
        }
        Line("char", 4, "code", "exchange", "internal", "unicode", "offset");
    }

    void Write(const Row& row) override {
        const Fields fields(row, glyphBytes_);
        // Control characters are left out: the unicode column names them.
        const bool shown = row.character && !IsControl(*row.character);
        const std::string_view character = !row.character ? "-"
                                           : shown        ? fields.character.View()
                                                          : std::string_view();
        const int width = !row.character ? 1 : shown ? ColumnsOf(*row.character) : 0;
        Line(character, width, Shown(fields.code), Shown(fields.exchange), Shown(fields.internal),
             Shown(fields.unicode), Shown(fields.offset));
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
              std::string_view exchange, std::string_view internal, std::string_view unicode,
              std::string_view offset) {
        output_.Append(character);
        Pad(static_cast<std::size_t>(characterWidth), 6);
        output_.Append(code);
        Pad(code.size(), 6);
        output_.Append(exchange);
        Pad(exchange.size(), 10);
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
        output_.Append(glyphBytes_ != 0 ? "char,code,exchange,internal,unicode,offset\r\n"
                                        : "char,code,exchange,internal,unicode\r\n");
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
        for (const FieldText* field :
             {&fields.code, &fields.exchange, &fields.internal, &fields.unicode}) {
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
        Member("exchange", fields.exchange);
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

// No rows: the bytes of all the characters in the character set as one C string
// literal. What has none is named on standard error.
class CLiteralWriter : public RowWriter {
public:
    CLiteralWriter(Charset charset, Output& output, const cli::Messages& messages)
        : charset_(charset), output_(output), messages_(messages) {
        output_.Append('"');
    }

    void Write(const Row& row) override {
        if (row.Matched()) {
            for (int i = 0; i < row.internal.size; ++i) {
                output_.Append(kEscapes[row.internal.bytes[static_cast<std::size_t>(i)]]);
            }
            return;
        }
        messages_.Write(NotFoundMessage(row, charset_));
    }

    void End() override { output_.Append("\"\n"); }

private:
    Charset charset_;
    Output& output_;
    const cli::Messages& messages_;
};

} // namespace

std::string NotFoundMessage(const Row& row, Charset charset) {
    const Fields fields(row, 0);
    const std::string_view name = NameOf(charset);
    if (row.character) {
        // A control character is named by its code point alone.
        return IsControl(*row.character)
                   ? cli::Substitute(cli::Tr("{1} is not in {2}"), {fields.unicode.View(), name})
                   : cli::Substitute(cli::Tr("{1} {2} is not in {3}"),
                                     {fields.unicode.View(), fields.character.View(), name});
    }
    if (!row.givenCode.empty()) {
        return cli::Substitute(cli::Tr("code {1} names no GB2312 character"), {row.givenCode});
    }
    if (!row.givenExchange.empty()) {
        return cli::Substitute(cli::Tr("exchange code {1} names no GB2312 character"),
                               {row.givenExchange});
    }
    return cli::Substitute(cli::Tr("internal code {1} names no {2} character"),
                           {row.givenInternal, name});
}

std::unique_ptr<RowWriter> RowWriter::For(const Options& options, Output& output,
                                          const cli::Messages& messages) {
    const std::uint64_t glyphBytes = options.glyphBytes;
    switch (options.format) {
    case Format::kTable:
        return std::make_unique<TableWriter>(glyphBytes, output);
    case Format::kCsv:
        return std::make_unique<CsvWriter>(glyphBytes, output);
    case Format::kJson:
        return std::make_unique<JsonWriter>(glyphBytes, output);
    case Format::kC:
        return std::make_unique<CLiteralWriter>(options.charset, output, messages);
    }
    return nullptr;
}

} // namespace gbcode::lookup
