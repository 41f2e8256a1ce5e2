#include "lookup/Fields.h"
#include "lookup/Writers.h"

namespace gbcode::lookup {

namespace {

// RFC 4180: a header, CRLF line ends, fields with a comma or a quote in quotes.
class CsvWriter final : public WriterOf<CsvWriter> {
public:
    static constexpr bool kKeepsSeparators = false;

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

} // namespace

std::unique_ptr<RowWriter> MakeCsvWriter(const Options& options, cli::Output& output) {
    return std::make_unique<CsvWriter>(options, output);
}

} // namespace gbcode::lookup
