#include "lookup/RowWriter.h"

#include "cli/Localisation.h"
#include "cli/TextInput.h"
#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "core/Gb18030.h"
#include "core/Utf8.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>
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
    template <typename Text> void AppendTo(Text& text) const { text.AppendStart(text_, size_); }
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
            const auto [area, position] = Cp936::AreaPositionOf(row.pair);
            code.AppendTwoDigits(area);
            code.AppendTwoDigits(position);
            exchange.AppendHex(Cp936::ExchangeCode(row.pair), 4);
            if (glyphBytes != 0) {
                offset.AppendDecimal(static_cast<std::uint64_t>(Cp936::GlyphIndex(row.pair)) *
                                     glyphBytes);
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

// The bytes of one row as they are made, before they go out.
class LineText {
public:
    void Append(char c) { text_ += c; }
    void Append(std::string_view text) { text_ += text; }
    template <std::size_t N> void AppendStart(const std::array<char, N>& block, std::size_t size) {
        text_.append(block.data(), size);
    }
    void Clear() { text_.clear(); }
    std::string_view View() const { return text_; }

private:
    std::string text_;
};

// The row of each GB2312 character, made once and kept: a text of millions of
// characters has at most 7445 different ones, and a row of one is the same bytes each
// time, in a run's options. At most some 7445 rows are kept, whatever the input's size.
class PairRows {
public:
    PairRows() : places_(kLastPair - kFirstPair + 1) {}

    // The row kept for a GB2312 pair, or none (empty) yet; 0 is no pair.
    std::string_view Kept(std::uint16_t pair) const {
        if (pair == 0) {
            return {};
        }
        const Place& place = places_[pair - kFirstPair];
        return {rows_.data() + place.start, place.size};
    }

    // Writes the row kept for a GB2312 pair, if there is one; false when there is none.
    bool WriteKept(std::uint16_t pair, cli::Output& output) const {
        const std::string_view kept = Kept(pair);
        if (kept.empty()) {
            return false;
        }
        output.Append(kept);
        return true;
    }

    // Writes the row, made by render(row, LineText&) when it is not kept.
    template <typename Render> void Write(const Row& row, cli::Output& output, Render render) {
        // A GB2312 character's row: a function of its pair.
        const bool kept = row.pair != 0 && row.Matched();
        const std::string_view made = kept ? Kept(row.pair) : std::string_view();
        if (!made.empty()) {
            output.Append(made);
            return;
        }
        line_.Clear();
        render(row, line_);
        if (kept) {
            Place& place = places_[row.pair - kFirstPair];
            place.start = static_cast<std::uint32_t>(rows_.size());
            place.size = static_cast<std::uint32_t>(line_.View().size());
            rows_ += line_.View();
        }
        output.Append(line_.View());
    }

private:
    // The pairs of GB2312, as the key of their rows.
    static constexpr std::uint16_t kFirstPair = 0xA1A1;
    static constexpr std::uint16_t kLastPair = 0xFEFE;

    struct Place {
        std::uint32_t start = 0;
        std::uint32_t size = 0;
    };
    std::vector<Place> places_;
    std::string rows_;
    LineText line_;
};

// The GB2312 pair of each code point of the BMP that a text has, looked up in the core
// once: a text of millions of characters has some thousands of different ones.
class PairsOfCodePoints {
public:
    PairsOfCodePoints() : pairs_(0x10000, kNotLookedUp) {}

    std::uint16_t operator()(char32_t codePoint) {
        if (codePoint > 0xFFFF) {
            return 0; // GB2312 has no character beyond the BMP
        }
        std::uint16_t& pair = pairs_[codePoint];
        if (pair == kNotLookedUp) {
            pair = Cp936::Gb2312Bytes(codePoint);
        }
        return pair;
    }

private:
    // No pair: GB2312's lead and trail bytes are A1-FE.
    static constexpr std::uint16_t kNotLookedUp = 0xFFFF;
    std::vector<std::uint16_t> pairs_;
};

// What every writer does with a text: each of its characters to the writer's own
// WriteCharacter, called directly, not through the interface, for millions of them.
template <typename Writer> class WriterOf : public RowWriter {
public:
    explicit WriterOf(Charset charset) : charset_(charset) {}

    void Write(const Row& row) final { static_cast<Writer&>(*this).WriteRow(row); }

    std::size_t WriteCharacters(std::string_view text, bool& matched) final {
        return cli::ForEachCharacter(text, [&](char32_t character) {
            matched =
                static_cast<Writer&>(*this).WriteCharacter(character, pairs_(character)) && matched;
        });
    }

    // The row of a character of a text, whose GB2312 pair is given; false when it has
    // no bytes in the character set.
    bool WriteCharacter(char32_t character, std::uint16_t pair) {
        const Row row = Row::OfCharacter(character, pair, charset_);
        static_cast<Writer&>(*this).WriteRow(row);
        return row.Matched();
    }

protected:
    Charset charset_;

private:
    PairsOfCodePoints pairs_;
};

// A header line and columns aligned for a terminal, "-" for what is missing. The
// widths are fixed before the first row, so rows need not be held back.
class TableWriter final : public WriterOf<TableWriter> {
public:
    TableWriter(const Options& options, cli::Output& output)
        : WriterOf(options.charset), glyphBytes_(options.glyphBytes), output_(output) {
        if (glyphBytes_ != 0) {
            FieldText largest;
            largest.AppendDecimal(Cp936::kGb2312Places * glyphBytes_);
            offsetWidth_ = std::max<std::size_t>(6, largest.size());
        }
        Line(output_, "char", 4, "code", "exchange", "internal", "unicode", "offset");
    }

    // A GB2312 character's row, when kept, without making a row.
    bool WriteCharacter(char32_t character, std::uint16_t pair) {
        return rows_.WriteKept(pair, output_) || WriterOf::WriteCharacter(character, pair);
    }

    void WriteRow(const Row& row) {
        rows_.Write(row, output_, [this](const Row& row, LineText& line) {
            const Fields fields(row, glyphBytes_);
            // Control characters are left out: the unicode column names them.
            const bool shown = row.character && !IsControl(*row.character);
            const std::string_view character = !row.character ? "-"
                                               : shown        ? fields.character.View()
                                                              : std::string_view();
            const int width = !row.character ? 1 : shown ? ColumnsOf(*row.character) : 0;
            Line(line, character, width, Shown(fields.code), Shown(fields.exchange),
                 Shown(fields.internal), Shown(fields.unicode), Shown(fields.offset));
        });
    }

private:
    static std::string_view Shown(const FieldText& field) {
        return field.empty() ? std::string_view("-") : field.View();
    }

    template <typename Text> static void Pad(Text& text, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            text.Append(' ');
        }
    }

    // Columns two blanks apart; the offset, a number, is aligned to the right.
    template <typename Text>
    void Line(Text& text, std::string_view character, int characterWidth, std::string_view code,
              std::string_view exchange, std::string_view internal, std::string_view unicode,
              std::string_view offset) {
        text.Append(character);
        Pad(text, static_cast<std::size_t>(characterWidth), 6);
        text.Append(code);
        Pad(text, code.size(), 6);
        text.Append(exchange);
        Pad(text, exchange.size(), 10);
        text.Append(internal);
        Pad(text, internal.size(), 10);
        text.Append(unicode);
        if (glyphBytes_ != 0) {
            Pad(text, unicode.size(), 10 + offsetWidth_ - offset.size());
            text.Append(offset);
        }
        text.Append('\n');
    }

    std::uint64_t glyphBytes_;
    cli::Output& output_;
    std::size_t offsetWidth_ = 0;
    PairRows rows_;
};

// RFC 4180: a header, CRLF line ends, fields with a comma or a quote in quotes.
class CsvWriter final : public WriterOf<CsvWriter> {
public:
    CsvWriter(const Options& options, cli::Output& output)
        : WriterOf(options.charset), glyphBytes_(options.glyphBytes), output_(output) {
        output_.Append(glyphBytes_ != 0 ? "char,code,exchange,internal,unicode,offset\r\n"
                                        : "char,code,exchange,internal,unicode\r\n");
    }

    // A GB2312 character's row, when kept, without making a row.
    bool WriteCharacter(char32_t character, std::uint16_t pair) {
        return rows_.WriteKept(pair, output_) || WriterOf::WriteCharacter(character, pair);
    }

    void WriteRow(const Row& row) {
        rows_.Write(row, output_, [this](const Row& row, LineText& line) {
            const Fields fields(row, glyphBytes_);
            const char32_t c = row.character.value_or(0);
            if (c == ',' || c == '"' || c == '\r' || c == '\n') {
                line.Append('"');
                line.Append(static_cast<char>(c));
                if (c == '"') {
                    line.Append('"');
                }
                line.Append('"');
            } else {
                fields.character.AppendTo(line);
            }
            for (const FieldText* field :
                 {&fields.code, &fields.exchange, &fields.internal, &fields.unicode}) {
                line.Append(',');
                field->AppendTo(line);
            }
            if (glyphBytes_ != 0) {
                line.Append(',');
                fields.offset.AppendTo(line);
            }
            line.Append("\r\n");
        });
    }

private:
    std::uint64_t glyphBytes_;
    cli::Output& output_;
    PairRows rows_;
};

// One array of objects, one object a line, null for what is missing.
class JsonWriter final : public WriterOf<JsonWriter> {
public:
    JsonWriter(const Options& options, cli::Output& output)
        : WriterOf(options.charset), glyphBytes_(options.glyphBytes), output_(output) {
        output_.Append('[');
    }

    // A GB2312 character's row, when kept, without making a row.
    bool WriteCharacter(char32_t character, std::uint16_t pair) {
        const std::string_view kept = rows_.Kept(pair);
        if (kept.empty()) {
            return WriterOf::WriteCharacter(character, pair);
        }
        Separate();
        output_.Append(kept);
        return true;
    }

    void WriteRow(const Row& row) {
        Separate();
        rows_.Write(row, output_, [this](const Row& row, LineText& line) {
            const Fields fields(row, glyphBytes_);
            line.Append('{');
            Member(line, "char", fields.character);
            line.Append(", ");
            Member(line, "code", fields.code);
            line.Append(", ");
            Member(line, "exchange", fields.exchange);
            line.Append(", ");
            Member(line, "internal", fields.internal);
            line.Append(", ");
            Member(line, "unicode", fields.unicode);
            if (glyphBytes_ != 0) {
                line.Append(", \"offset\": ");
                line.Append(fields.offset.empty() ? std::string_view("null")
                                                  : fields.offset.View());
            }
            line.Append('}');
        });
    }

    void End() override { output_.Append(first_ ? "]\n" : "\n]\n"); }

private:
    void Separate() {
        output_.Append(first_ ? "\n  " : ",\n  ");
        first_ = false;
    }

    // A string, escaped as RFC 8259 requires, or null when empty.
    static void Member(LineText& line, std::string_view key, const FieldText& field) {
        const std::string_view value = field.View();
        line.Append('"');
        line.Append(key);
        line.Append("\": ");
        if (value.empty()) {
            line.Append("null");
            return;
        }
        line.Append('"');
        for (const char c : value) {
            if (c == '"' || c == '\\') {
                line.Append('\\');
                line.Append(c);
            } else if (static_cast<unsigned char>(c) < 0x20) {
                const auto byte = static_cast<unsigned char>(c);
                const char escape[] = {
                    '\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
                line.Append(std::string_view(escape, sizeof escape));
            } else {
                line.Append(c);
            }
        }
        line.Append('"');
    }

    std::uint64_t glyphBytes_;
    cli::Output& output_;
    bool first_ = true;
    PairRows rows_;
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
// literal, written at the end, once every character is known to have its bytes (the
// bytes are held till then, a quarter of the size of their escapes). What has none is
// named on standard error.
class CLiteralWriter final : public WriterOf<CLiteralWriter> {
public:
    CLiteralWriter(const Options& options, cli::Output& output, const cli::Messages& messages)
        : WriterOf(options.charset), output_(output), messages_(messages), bytes_(nullptr, true) {}

    // A character with bytes, the common case, without a row.
    bool WriteCharacter(char32_t character, std::uint16_t pair) {
        if (charset_ == Charset::kGb2312) {
            if (pair != 0) {
                char* room = bytes_.Room(2);
                room[0] = static_cast<char>(pair >> 8);
                room[1] = static_cast<char>(pair & 0xFF);
                bytes_.Commit(2);
                return true;
            }
        } else if (charset_ == Charset::kGb18030) {
            // Written in place; every scalar value has its bytes.
            char* room = bytes_.Room(Gb18030::kMaxLength);
            bytes_.Commit(static_cast<std::size_t>(
                Gb18030::Encode(character, reinterpret_cast<unsigned char*>(room))));
            return true;
        }
        return WriterOf::WriteCharacter(character, pair);
    }

    void WriteRow(const Row& row) {
        if (row.Matched()) {
            for (int i = 0; i < row.internal.size; ++i) {
                bytes_.Append(static_cast<char>(row.internal.bytes[static_cast<std::size_t>(i)]));
            }
            return;
        }
        messages_.Write(NotFoundMessage(row, charset_));
    }

    void End() override {
        output_.Append('"');
        bytes_.Drain([this](std::string_view bytes) {
            // Escapes written in place, a buffer's worth at a time.
            constexpr std::size_t kBytesAtATime = cli::Output::kBufferSize / 4;
            for (std::size_t start = 0; start < bytes.size(); start += kBytesAtATime) {
                const std::string_view part = bytes.substr(start, kBytesAtATime);
                char* room = output_.Room(4 * part.size());
                for (const char byte : part) {
                    std::memcpy(room, kEscapes[static_cast<unsigned char>(byte)].data(), 4);
                    room += 4;
                }
                output_.Commit(4 * part.size());
            }
        });
        output_.Append("\"\n");
    }

private:
    cli::Output& output_;
    const cli::Messages& messages_;
    cli::Output bytes_;
};

} // namespace

std::string NotFoundMessage(const Row& row, Charset charset) {
    const Fields fields(row, 0);
    const std::string_view name = charset.Name();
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

std::unique_ptr<RowWriter> RowWriter::For(const Options& options, cli::Output& output,
                                          const cli::Messages& messages) {
    switch (options.format) {
    case Format::kTable:
        return std::make_unique<TableWriter>(options, output);
    case Format::kCsv:
        return std::make_unique<CsvWriter>(options, output);
    case Format::kJson:
        return std::make_unique<JsonWriter>(options, output);
    case Format::kC:
        return std::make_unique<CLiteralWriter>(options, output, messages);
    }
    return nullptr;
}

} // namespace gbcode::lookup
