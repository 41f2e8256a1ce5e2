#pragma once

#include "cli/Output.h"
#include "cli/TextInput.h"
#include "core/Utf8.h"
#include "lookup/CommandLine.h"
#include "lookup/KeptRows.h"
#include "lookup/NotFound.h"
#include "lookup/Row.h"

#include <memory>
#include <string_view>

namespace gbcode::lookup {

// Writes rows in one output format, row by row as they come, and notes what has no
// match, to be named once all is written.
class RowWriter {
public:
    explicit RowWriter(Charset charset) : notFound_(charset) {}
    virtual ~RowWriter() = default;

    // The row of a code.
    virtual void Write(const Row& row) = 0;
    // The row of a place of an area, which may hold no character without a failure.
    virtual void WritePlace(const Row& row) = 0;
    // A row for each character at the start of a piece of a text (blanks, tabs and
    // line ends but in the C literal give none), up to the first byte that is not
    // part of a whole character; returns where it stopped, which the source's place
    // has passed.
    virtual std::size_t WriteCharacters(std::string_view text, TextSource& source) = 0;
    // Closes what the format opened; nothing is written after it.
    virtual void End() {}

    const NotFound& Missing() const { return notFound_; }

    // The writer of the options' format. The table writes its header at once.
    static std::unique_ptr<RowWriter> For(const Options& options, cli::Output& output);

protected:
    NotFound notFound_;
};

// What every writer does with a text: each of its characters to the writer's own
// WriteCharacter, called directly, not through the interface, for millions of them.
// Writer::kKeepsSeparators: whether blanks, tabs and line ends are characters to it.
template <typename Writer> class WriterOf : public RowWriter {
public:
    explicit WriterOf(Charset charset) : RowWriter(charset), charset_(charset) {}

    void Write(const Row& row) final {
        static_cast<Writer&>(*this).WriteRow(row);
        if (!row.Matched()) {
            notFound_.NoteRow(row);
        }
    }

    void WritePlace(const Row& row) final { static_cast<Writer&>(*this).WriteRow(row); }

    std::size_t WriteCharacters(std::string_view text, TextSource& source) final {
        // The place is followed only as far as a character without bytes needs it.
        std::size_t followed = 0;
        std::size_t position = 0;
        while (position < text.size()) {
            position += static_cast<Writer&>(*this).WriteCommon(text.substr(position));
            if (position == text.size()) {
                break;
            }
            const Utf8::Decoded decoded = Utf8::DecodeNext(text.substr(position));
            if (decoded.length <= 0) {
                break;
            }
            const std::size_t at = position;
            position += static_cast<std::size_t>(decoded.length);
            const char32_t character = decoded.codePoint;
            if (!Writer::kKeepsSeparators && cli::IsSeparator(character)) {
                continue;
            }
            if (!static_cast<Writer&>(*this).WriteCharacter(character, pairs_(character))) {
                source.place.PassUtf8(text.substr(followed, at - followed));
                followed = at;
                notFound_.NoteCharacter(character, source);
            }
        }
        source.place.PassUtf8(text.substr(followed, position - followed));
        return position;
    }

    // Writes the characters at the start of a text that the writer has a quicker way
    // for, each with its bytes, and returns the bytes it took: none here.
    std::size_t WriteCommon(std::string_view) { return 0; }

    // The row of a character of a text, whose GB2312 pair is given; false when it has
    // no bytes in the character set.
    bool WriteCharacter(char32_t character, std::uint16_t pair) {
        const Row row = Row::OfCharacter(character, pair, charset_);
        static_cast<Writer&>(*this).WriteRow(row);
        return row.Matched();
    }

protected:
    Charset charset_;
    PairsOfCodePoints pairs_;
};

} // namespace gbcode::lookup
