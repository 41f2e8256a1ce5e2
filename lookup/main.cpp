// gbcode-lookup: the area-position code, internal code and code point of each
// character of a text, or of each code given, for scripts. The conversion core alone.
#include "core/Utf8.h"
#include "lookup/CommandLine.h"
#include "lookup/Output.h"
#include "lookup/Row.h"
#include "lookup/RowWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace gbcode::lookup {

namespace {

constexpr char kHelp[] =
    R"(Usage: gbcode-lookup [--format=table|csv|json|c] [--glyph-bytes=N] [TEXT...]
       gbcode-lookup [--format=...] [--glyph-bytes=N] --code AAPP...
       gbcode-lookup [--format=...] [--glyph-bytes=N] --internal HEX...
       gbcode-lookup --help | --version

Shows the GB2312 area-position code (AAPP), internal code (the two bytes in
hexadecimal) and Unicode code point of each character of TEXT, or of standard
input (UTF-8) when no TEXT is given; blanks, tabs and line ends are skipped.

  --code             the arguments are area-position codes, four digits
  --internal         the arguments are internal codes, four hexadecimal digits
  --format=table     aligned columns (the default)
  --format=csv       comma-separated values with a header line
  --format=json      an array of objects
  --format=c         only the GB2312 bytes, as one C string literal
  --glyph-bytes=N    also the offset of the glyph in a font file in GB2312
                     order with N bytes a glyph (32 for 16 x 16 dots)

Exit status: 0; 1 when something has no GB2312 character; 2 for bad input.

Examples:
  gbcode-lookup 你好
  gbcode-lookup --code 1601 5645 --glyph-bytes=32
  gbcode-lookup --internal b0a1 --format=json
  gbcode-lookup --format=c < strings.txt
)";

// Blanks, tabs and line ends separate characters and give no row.
bool IsSkipped(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Feeds the characters at the start of a text to the writer, up to the first byte
// that is not part of a whole character, and returns where it stopped. matched
// becomes false when a character has no GB2312 bytes.
std::size_t WriteCharacters(std::string_view text, RowWriter& writer, bool& matched) {
    std::size_t position = 0;
    while (position < text.size()) {
        const Utf8::Decoded decoded = Utf8::DecodeNext(text.substr(position));
        if (decoded.length <= 0) {
            break;
        }
        position += static_cast<std::size_t>(decoded.length);
        if (!IsSkipped(decoded.codePoint)) {
            const Row row = Row::OfCharacter(decoded.codePoint);
            matched = matched && row.Matched();
            writer.Write(row);
        }
    }
    return position;
}

struct InputError {
    std::string message;
};

// Standard input, piece by piece: a character cut at the end of a piece is carried
// into the next, so memory stays the same whatever the input's size.
bool WriteStandardInput(RowWriter& writer) {
    constexpr std::size_t kPieceSize = 1 << 16;
    std::vector<char> buffer(kPieceSize + Utf8::kMaxLength);
    std::size_t carried = 0;
    std::size_t offset = 0; // of buffer[0] in the input
    bool matched = true;
    for (;;) {
        const std::size_t read = std::fread(buffer.data() + carried, 1, kPieceSize, stdin);
        if (read == 0 && std::ferror(stdin)) {
            throw InputError{"standard input: cannot be read"};
        }
        const std::string_view piece(buffer.data(), carried + read);
        const std::size_t written = WriteCharacters(piece, writer, matched);
        const std::string_view rest = piece.substr(written);
        // What is left is either no character, or the start of one still to come.
        if (!rest.empty() && (read == 0 || Utf8::DecodeNext(rest).length != 0)) {
            throw InputError{"standard input: expected UTF-8, invalid at byte offset " +
                             std::to_string(offset + written)};
        }
        if (read == 0) {
            return matched;
        }
        std::copy(rest.begin(), rest.end(), buffer.begin());
        carried = rest.size();
        offset += written;
    }
}

bool WriteRows(const Options& options, RowWriter& writer) {
    if (options.mode == Mode::kText) {
        if (options.operands.empty()) {
            return WriteStandardInput(writer);
        }
        // Whole characters all: the arguments are checked to be UTF-8.
        bool matched = true;
        for (const std::string& text : options.operands) {
            WriteCharacters(text, writer, matched);
        }
        return matched;
    }
    bool matched = true;
    for (const std::string& operand : options.operands) {
        const Row row =
            options.mode == Mode::kCode ? Row::OfCode(operand) : Row::OfInternal(operand);
        matched = matched && row.Matched();
        writer.Write(row);
    }
    return matched;
}

void Fail(const std::string& message) {
    std::fputs(("gbcode-lookup: " + message + "\n").c_str(), stderr);
}

int Run(const std::vector<std::string>& arguments) {
    Options options;
    try {
        options = ParseCommandLine(arguments);
    } catch (const UsageError& error) {
        Fail(error.what());
        return 2;
    }
    if (options.mode == Mode::kHelp || options.mode == Mode::kVersion) {
        std::fputs(options.mode == Mode::kHelp ? kHelp : "gbcode-lookup " GBCODE_VERSION "\n",
                   stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    // The C literal is written only once every character is known to have its bytes.
    const bool literal = options.format == Format::kC;
    Output output(literal);
    const std::unique_ptr<RowWriter> writer =
        RowWriter::For(options.format, options.glyphBytes, output);
    bool matched = false;
    try {
        matched = WriteRows(options, *writer);
    } catch (const InputError& error) {
        if (!literal) {
            output.Release();
        }
        Fail(error.message);
        return 2;
    }
    if (literal && !matched) {
        return 1;
    }
    writer->End();
    if (!output.Release()) {
        Fail("standard output: cannot be written");
        return 2;
    }
    return matched ? 0 : 1;
}

} // namespace

} // namespace gbcode::lookup

int main(int argc, char** argv) {
    return gbcode::lookup::Run(std::vector<std::string>(argv + 1, argv + argc));
}
