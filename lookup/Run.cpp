#include "lookup/Run.h"

#include "cli/Localisation.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Program.h"
#include "cli/TextInput.h"
#include "cli/TextPlace.h"
#include "core/AsciiDigits.h"
#include "core/Utf8.h"
#include "lookup/Areas.h"
#include "lookup/ByteText.h"
#include "lookup/CommandLine.h"
#include "lookup/Convert.h"
#include "lookup/Detect.h"
#include "lookup/Row.h"
#include "lookup/RowWriter.h"
#include "lookup/Steps.h"

#include <string>

namespace gbcode::lookup {

namespace {

// The rows of a text read in a character set (--from): its characters in UTF-8, a piece
// at a time, to the writer; each bad sequence named, and counted in the writer's place
// as in ours. Returns false when one is bad; stopped becomes true when --strict stops.
bool WriteDecodedRows(std::FILE* file, TextSource& source, const Options& options,
                      RowWriter& writer, const cli::Messages& messages, bool& stopped) {
    const Charset from = *options.from;
    const std::string set(from.Name());
    const DecoderOf decoder{from};
    bool whole = true;
    // Of the bytes read, where the writer's place counts those of UTF-8.
    cli::TextPlace place;
    std::string text;
    ReadPieces(file, source.name, [&](std::string_view piece, bool last, bool& more) {
        text.clear();
        const std::size_t taken = DecodePiece(
            decoder, piece, last, place, [](std::string_view) { return std::size_t{0}; },
            [&](char32_t character, std::size_t, const auto&) {
                Utf8::Append(text, character);
                return true;
            },
            [&](std::string_view bytes, const cli::Place& at) {
                messages.Write(BadBytesMessage(source.name, at, bytes, set));
                writer.WriteCharacters(text, source);
                text.clear();
                source.place.Pass(0, bytes.size());
                whole = false;
                return !options.strict;
            },
            stopped);
        writer.WriteCharacters(text, source);
        more = !stopped;
        return taken;
    });
    return whole;
}

// The rows of standard input or --input's files. Returns false when a source could not
// be read or held a bad sequence.
bool WriteReadRows(const Options& options, std::FILE* in, RowWriter& writer,
                   const cli::Messages& messages) {
    bool whole = true;
    bool stopped = false;
    const bool read =
        ForEachSource(options.inputs, in, messages, [&](std::string_view name, std::FILE* file) {
            if (stopped) {
                return;
            }
            TextSource source{std::string(name), {}};
            if (options.from) {
                whole = WriteDecodedRows(file, source, options, writer, messages, stopped) && whole;
                return;
            }
            // UTF-8, whose errors stop the run as bad input.
            cli::ReadCharacters(
                file, [&](std::string_view piece) { return writer.WriteCharacters(piece, source); },
                source.name.c_str());
        });
    return read && whole;
}

// The rows of an --internal argument: one a sequence of the character set.
void WriteInternalRows(const Options& options, std::string_view hex, RowWriter& writer) {
    for (std::size_t start = 0; start < hex.size();) {
        const std::size_t length =
            2 * options.charset.FormLength(AsciiDigits::BytesOfHex(hex.substr(start, 8)));
        writer.Write(Row::OfInternal(hex.substr(start, length), options.charset));
        start += length;
    }
}

Row RowOf(const Options& options, std::string_view operand) {
    switch (options.mode) {
    case Mode::kCode:
        return Row::OfCode(operand, options.charset);
    case Mode::kExchange:
        return Row::OfExchange(operand, options.charset);
    case Mode::kInternal:
        return Row::OfInternal(operand, options.charset);
    default:
        return Row();
    }
}

// Returns false when the text read could not all be read or held bad sequences.
bool WriteRows(const Options& options, std::FILE* in, RowWriter& writer,
               const cli::Messages& messages) {
    if (options.mode == Mode::kText) {
        if (options.operands.empty()) {
            return WriteReadRows(options, in, writer, messages);
        }
        // The arguments are one text for messages, each a line of it, as "$(cat FILE)"
        // keeps the lines of the file. Whole characters all: they are checked to be UTF-8.
        TextSource source{cli::Tr("arguments"), {}};
        for (const std::string& text : options.operands) {
            writer.WriteCharacters(text, source);
            source.place.Pass('\n', 0);
        }
        return true;
    }
    for (const std::string& operand : options.operands) {
        if (options.mode == Mode::kInternal) {
            WriteInternalRows(options, operand, writer);
        } else {
            writer.Write(RowOf(options, operand));
        }
    }
    return true;
}

// The words of standard input for --steps, which takes one: reading stops at a
// second, or at one too long to be a character or a code.
std::vector<std::string> WordsOfStandardInput(std::FILE* in) {
    std::vector<std::string> words(1);
    cli::ReadCharacters(in, [&](std::string_view piece) {
        return cli::ForEachCharacterAt(piece, [&](char32_t character, std::size_t at) {
            if (cli::IsSeparator(character)) {
                if (!words.back().empty()) {
                    words.emplace_back();
                }
                return;
            }
            if (words.size() > 1 || words.back().size() >= 16) {
                cli::FailArgument("--steps", N_("one character or one code"));
            }
            const std::size_t length = Utf8::DecodeNext(piece.substr(at)).length;
            words.back() += piece.substr(at, length);
        });
    });
    if (words.back().empty()) {
        words.pop_back();
    }
    if (words.size() != 1) {
        cli::FailArgument("--steps", N_("one character or one code"));
    }
    return words;
}

// The one row of --steps: the character of the text, or that of the code.
Row StepsRow(const Options& options) {
    const std::string& operand = options.operands.front();
    if (options.mode != Mode::kText) {
        return RowOf(options, operand);
    }
    for (std::size_t position = 0;;) {
        const Utf8::Decoded decoded = Utf8::DecodeNext(std::string_view(operand).substr(position));
        position += static_cast<std::size_t>(decoded.length);
        if (!cli::IsSeparator(decoded.codePoint)) {
            return Row::OfCharacter(decoded.codePoint, options.charset);
        }
    }
}

// --convert or --detect over standard input or --input's files.
cli::ExitStatus ConvertOrDetect(const Options& options, std::FILE* in, std::FILE* out,
                                const cli::Messages& messages) {
    cli::Output output(out);
    bool all = true;
    if (options.detect) {
        all = ForEachSource(options.inputs, in, messages,
                            [&](std::string_view name, std::FILE* file) {
                                all = Detect(file, name, output) && all;
                            }) &&
              all;
    } else {
        // Without --from, UTF-8 to --charset's set, given or not; with it, to UTF-8 unless
        // --charset is given.
        const std::optional<Charset> to =
            options.from && !options.charsetGiven ? std::nullopt : std::optional(options.charset);
        Converter converter(options.from, to, options.errors.value_or(ErrorPolicy::kStrict), output,
                            messages);
        all = ForEachSource(options.inputs, in, messages,
                            [&](std::string_view name, std::FILE* file) {
                                if (!converter.Stopped()) {
                                    all = converter.Convert(file, name) && all;
                                }
                            }) &&
              all;
    }
    output.Release();
    return all ? cli::ExitStatus::kSuccess : cli::ExitStatus::kNotFound;
}

void WriteText(const std::string& text, std::FILE* out) {
    cli::Output output(out);
    output.Append(text);
    output.Release();
}

} // namespace

cli::ExitStatus Run(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out,
                    const cli::Messages& messages) {
    const Options options = ParseCommandLine(arguments);
    if (cli::AnswerRequest(options.request, "gbcode-lookup", HelpText, out)) {
        return cli::ExitStatus::kSuccess;
    }
    if (options.convert || options.detect) {
        return ConvertOrDetect(options, in, out, messages);
    }
    if (options.steps) {
        Options steps = options;
        if (steps.operands.empty()) {
            steps.operands = WordsOfStandardInput(in);
            CheckOperands(steps);
        }
        const Row row = StepsRow(steps);
        WriteText(Steps(row, steps.charset, steps.glyphBytes), out);
        return row.Matched() ? cli::ExitStatus::kSuccess : cli::ExitStatus::kNotFound;
    }
    cli::Output output(out);
    if (options.mode == Mode::kArea) {
        WriteAreas(options, output);
        output.Release();
        return cli::ExitStatus::kSuccess;
    }
    const std::unique_ptr<RowWriter> writer = RowWriter::For(options, output);
    const bool read = WriteRows(options, in, *writer, messages);
    // A C literal of a text is all of it or nothing: none when a file could not be read.
    if (read || options.format != Format::kC) {
        writer->End();
    }
    output.Release();
    // After all output, where a script reading both sees them last.
    for (const std::string& message : writer->Missing().Messages()) {
        messages.Write(message);
    }
    return writer->Missing().empty() && read ? cli::ExitStatus::kSuccess
                                             : cli::ExitStatus::kNotFound;
}

} // namespace gbcode::lookup
