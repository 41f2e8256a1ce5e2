#include "cli/CharacterName.h"
#include "lookup/Fields.h"
#include "lookup/Writers.h"

namespace gbcode::lookup {

namespace {

// A header line and columns aligned for a terminal, "-" for what is missing. The
// widths are fixed before the first row, so rows need not be held back.
class TableWriter final : public WriterOf<TableWriter> {
public:
    static constexpr bool kKeepsSeparators = false;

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
            const bool shown = row.character && !cli::IsControl(*row.character);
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

} // namespace

std::unique_ptr<RowWriter> MakeTableWriter(const Options& options, cli::Output& output) {
    return std::make_unique<TableWriter>(options, output);
}

} // namespace gbcode::lookup
