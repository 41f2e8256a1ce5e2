#include "lookup/Run.h"

#include "cli/Localisation.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Program.h"
#include "cli/TextInput.h"
#include "core/Utf8.h"
#include "lookup/Areas.h"
#include "lookup/CommandLine.h"
#include "lookup/Row.h"
#include "lookup/RowWriter.h"
#include "lookup/Steps.h"

#include <string>

namespace gbcode::lookup {

namespace {

void WriteStandardInput(std::FILE* in, RowWriter& writer) {
    TextSource source{cli::Tr("standard input"), {}};
    cli::ReadCharacters(
        in, [&](std::string_view piece) { return writer.WriteCharacters(piece, source); });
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

void WriteRows(const Options& options, std::FILE* in, RowWriter& writer) {
    if (options.mode == Mode::kText) {
        if (options.operands.empty()) {
            WriteStandardInput(in, writer);
            return;
        }
        // The arguments are one text for messages, each a line of it, as "$(cat FILE)"
        // keeps the lines of the file. Whole characters all: they are checked to be UTF-8.
        TextSource source{cli::Tr("arguments"), {}};
        for (const std::string& text : options.operands) {
            writer.WriteCharacters(text, source);
            source.place.Pass('\n', 0);
        }
        return;
    }
    for (const std::string& operand : options.operands) {
        writer.Write(RowOf(options, operand));
    }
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
    WriteRows(options, in, *writer);
    writer->End();
    output.Release();
    // After all output, where a script reading both sees them last.
    for (const std::string& message : writer->Missing().Messages()) {
        messages.Write(message);
    }
    return writer->Missing().empty() ? cli::ExitStatus::kSuccess : cli::ExitStatus::kNotFound;
}

} // namespace gbcode::lookup
