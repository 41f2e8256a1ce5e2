#include "lookup/Run.h"

#include "cli/Localisation.h"
#include "cli/Output.h"
#include "cli/Program.h"
#include "cli/TextInput.h"
#include "core/Utf8.h"
#include "lookup/CommandLine.h"
#include "lookup/Row.h"
#include "lookup/RowWriter.h"
#include "lookup/Steps.h"

#include <string>

namespace gbcode::lookup {

namespace {

bool WriteStandardInput(std::FILE* in, RowWriter& writer) {
    bool matched = true;
    cli::ReadCharacters(
        in, [&](std::string_view piece) { return writer.WriteCharacters(piece, matched); });
    return matched;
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

bool WriteRows(const Options& options, std::FILE* in, RowWriter& writer) {
    bool matched = true;
    if (options.mode == Mode::kText) {
        if (options.operands.empty()) {
            return WriteStandardInput(in, writer);
        }
        // Whole characters all: the arguments are checked to be UTF-8.
        for (const std::string& text : options.operands) {
            writer.WriteCharacters(text, matched);
        }
        return matched;
    }
    for (const std::string& operand : options.operands) {
        const Row row = RowOf(options, operand);
        matched = matched && row.Matched();
        writer.Write(row);
    }
    return matched;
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
    cli::Output output(out, false);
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
        const Row row = StepsRow(options);
        if (!row.character) {
            messages.Write(NotFoundMessage(row, options.charset));
            return cli::ExitStatus::kNotFound;
        }
        WriteText(Steps(row, options.charset), out);
        return row.Matched() ? cli::ExitStatus::kSuccess : cli::ExitStatus::kNotFound;
    }
    // The C literal is written only once every character is known to have its bytes.
    const bool literal = options.format == Format::kC;
    cli::Output output(out, false);
    const std::unique_ptr<RowWriter> writer = RowWriter::For(options, output, messages);
    const bool matched = WriteRows(options, in, *writer);
    if (literal && !matched) {
        return cli::ExitStatus::kNotFound;
    }
    writer->End();
    output.Release();
    return matched ? cli::ExitStatus::kSuccess : cli::ExitStatus::kNotFound;
}

} // namespace gbcode::lookup
