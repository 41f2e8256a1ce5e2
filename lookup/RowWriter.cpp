#include "lookup/RowWriter.h"

#include "core/Cp936.h"
#include "core/InternalCode.h"
#include "core/Utf8.h"

#include <array>
#include <cstdio>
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

// The texts of a row's fields, empty for what is missing.
struct Fields {
    explicit Fields(const Row& row, std::uint64_t glyphBytes) {
        if (row.character) {
            std::array<char, Utf8::kMaxLength> bytes;
            character.assign(bytes.data(),
                             static_cast<std::size_t>(Utf8::Encode(*row.character, bytes.data())));
            unicode = "U+";
            const int digits = *row.character > 0xFFFFF ? 6 : *row.character > 0xFFFF ? 5 : 4;
            for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
                unicode.push_back(kHexDigits[*row.character >> shift & 0xF]);
            }
        }
        if (row.Matched()) {
            const auto lead = static_cast<unsigned char>(row.pair >> 8);
            const auto trail = static_cast<unsigned char>(row.pair & 0xFF);
            code = Cp936::AreaPositionCode(row.pair);
            internal = FormatInternalCode(lead, trail);
            if (glyphBytes != 0) {
                const std::uint64_t glyph = (lead - 0xA1) * 94 + (trail - 0xA1);
                offset = std::to_string(glyph * glyphBytes);
            }
        } else {
            code = row.givenCode;
            internal = row.givenInternal;
        }
    }

    std::string character;
    std::string code;
    std::string internal;
    std::string unicode;
    std::string offset;
};

// A header line and columns aligned for a terminal, "-" for what is missing. The
// widths are fixed before the first row, so rows need not be held back.
class TableWriter : public RowWriter {
public:
    TableWriter(std::uint64_t glyphBytes, Output& output)
        : glyphBytes_(glyphBytes), output_(output) {
        if (glyphBytes_ != 0) {
            offsetWidth_ = std::max<std::size_t>(6, std::to_string(94 * 94 * glyphBytes_).size());
        }
        Line("char", 4, "code", "internal", "unicode", "offset");
    }

    void Write(const Row& row) override {
        const Fields fields(row, glyphBytes_);
        // Control characters are left out: the unicode column names them.
        const bool shown = row.character && !IsControl(*row.character);
        const std::string character = !row.character ? "-" : shown ? fields.character : "";
        const int width = !row.character ? 1 : shown ? ColumnsOf(*row.character) : 0;
        Line(character, width, Shown(fields.code), Shown(fields.internal), Shown(fields.unicode),
             Shown(fields.offset));
    }

private:
    static std::string_view Shown(const std::string& field) {
        return field.empty() ? std::string_view("-") : std::string_view(field);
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
        if (fields.character.find_first_of(",\"\r\n") == std::string::npos) {
            output_.Append(fields.character);
        } else {
            output_.Append('"');
            for (const char c : fields.character) {
                output_.Append(c);
                if (c == '"') {
                    output_.Append(c);
                }
            }
            output_.Append('"');
        }
        for (const std::string* field : {&fields.code, &fields.internal, &fields.unicode}) {
            output_.Append(',');
            output_.Append(*field);
        }
        if (glyphBytes_ != 0) {
            output_.Append(',');
            output_.Append(fields.offset);
        }
        output_.Append("\r\n");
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
            output_.Append(fields.offset.empty() ? std::string_view("null") : fields.offset);
        }
        output_.Append('}');
    }

    void End() override { output_.Append(first_ ? "]\n" : "\n]\n"); }

private:
    // A string, escaped as RFC 8259 requires, or null when empty.
    void Member(std::string_view key, const std::string& value) {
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

// No rows: the GB2312 bytes of all the characters as one C string literal. What has
// no GB2312 bytes is named on standard error.
class CLiteralWriter : public RowWriter {
public:
    explicit CLiteralWriter(Output& output) : output_(output) { output_.Append('"'); }

    void Write(const Row& row) override {
        if (row.Matched()) {
            const std::string internal =
                FormatInternalCode(static_cast<unsigned char>(row.pair >> 8),
                                   static_cast<unsigned char>(row.pair & 0xFF));
            const char escapes[] = {'\\', 'x', internal[0], internal[1],
                                    '\\', 'x', internal[2], internal[3]};
            output_.Append(std::string_view(escapes, sizeof escapes));
            return;
        }
        const Fields fields(row, 0);
        std::string message = "gbcode-lookup: ";
        if (row.character) {
            message += fields.unicode;
            if (!IsControl(*row.character)) {
                message += " " + fields.character;
            }
            message += " is not in GB2312\n";
        } else if (!row.givenCode.empty()) {
            message += "code " + fields.code + " names no GB2312 character\n";
        } else {
            message += "internal code " + fields.internal + " names no GB2312 character\n";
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
