/*
 * Writes rows as a JSON array, each object on a line of its own, with Separate putting out the
 * separator before it. Because of that, the bytes kept for a GB2312 pair hold the object alone and
 * can be written again anywhere. The opening bracket goes out on construction and End closes the
 * array; members whose field is empty become null.
 */
#include "lookup/Fields.h"
#include "lookup/Writers.h"

namespace gbcode::lookup {

namespace {

using AsciiDigits::kHexDigits;

// One array of objects, one object a line, null for what is missing.
class JsonWriter final : public WriterOf<JsonWriter> {
public:
    // Blanks, tabs and line ends of a text give no object.
    static constexpr bool kKeepsSeparators = false;

    JsonWriter(const Options& options, cli::Output& output)
        : WriterOf(options.charset), glyphBytes_(options.glyphBytes), output_(output) {
        output_.Append('[');
    }

    // A GB2312 character's row, when kept, without making a row.
    bool WriteCharacter(char32_t character, std::uint16_t pair) {
        const std::string_view kept = rows_.Kept(pair);
        // No row kept yet for this pair: the generic path makes the Row, and WriteRow renders it
        // and keeps it for the pair.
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
                // The offset goes out as a bare number, not a quoted string.
                line.Append(fields.offset.empty() ? std::string_view("null")
                                                  : fields.offset.View());
            }
            line.Append('}');
        });
    }

    // With no rows this gives "[]" and a line end; otherwise the last object's line is ended
    // before the closing bracket.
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

} // namespace

std::unique_ptr<RowWriter> MakeJsonWriter(const Options& options, cli::Output& output) {
    return std::make_unique<JsonWriter>(options, output);
}

} // namespace gbcode::lookup
