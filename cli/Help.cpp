#include "cli/Help.h"

#include "cli/ChineseText.h"
#include "cli/Localisation.h"
#include "cli/TextLines.h"
#include "core/Utf8.h"

namespace gbcode::cli {

namespace {

// The columns a text takes on a terminal: two for each Chinese character or
// punctuation mark, one for any other.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    while (!text.empty()) {
        const Utf8::Decoded decoded = Utf8::DecodeNext(text);
        const auto length = static_cast<std::size_t>(decoded.length > 0 ? decoded.length : 1);
        const char32_t c = decoded.length > 0 ? decoded.codePoint : 0;
        columns += IsChinese(c) || IsChinesePunctuation(c) ? 2 : 1;
        text.remove_prefix(length);
    }
    return columns;
}

// The forms of the command line, --help | --version last.
std::vector<std::string> Forms(const ProgramText& program) {
    std::vector<std::string> forms;
    for (const std::string_view form : Lines(Tr(program.usage))) {
        forms.emplace_back(form);
    }
    forms.emplace_back("--help | --version");
    return forms;
}

// Lines after a label ("Usage: "), the later ones under the first.
std::string Labelled(std::string_view label, const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += i == 0 ? std::string(label) : std::string(Columns(label), ' ');
        text += lines[i] + '\n';
    }
    return text;
}

// Text after a label ("Exit status: "), filled to lines of at most 79 columns, the
// later ones under the first; lines break after blanks and after Chinese punctuation.
std::string Filled(std::string_view label, std::string_view text) {
    constexpr std::size_t kWidth = 79;
    const std::size_t indent = Columns(label);
    std::string filled(label);
    std::size_t column = indent;
    while (!text.empty()) {
        // The next piece: up to a blank or a Chinese punctuation mark, with it.
        std::size_t end = 0;
        while (end < text.size()) {
            const Utf8::Decoded decoded = Utf8::DecodeNext(text.substr(end));
            end += static_cast<std::size_t>(decoded.length > 0 ? decoded.length : 1);
            if (text[end - 1] == ' ' ||
                (decoded.length > 1 && IsChinesePunctuation(decoded.codePoint))) {
                break;
            }
        }
        const std::string_view piece = text.substr(0, end);
        const std::size_t width = Columns(piece.ends_with(' ') ? piece.substr(0, end - 1) : piece);
        if (column > indent && column + width > kWidth) {
            while (filled.ends_with(' ')) {
                filled.pop_back();
            }
            filled += '\n' + std::string(indent, ' ');
            column = indent;
        }
        filled += piece;
        column += Columns(piece);
        text.remove_prefix(end);
    }
    return filled + '\n';
}

// A man page's text of a usage form: options and literal words bold, the words that
// stand for a value (upper case, or in the page's language) in italics, brackets,
// bars and ellipses as they are.
std::string SynopsisLine(std::string_view line) {
    enum class Font { kRoman, kBold, kItalic };
    std::string roff;
    Font font = Font::kRoman;
    const auto set = [&](Font wanted) {
        if (wanted != font) {
            roff += wanted == Font::kBold ? "\\fB" : wanted == Font::kItalic ? "\\fI" : "\\fR";
            font = wanted;
        }
    };
    while (!line.empty()) {
        const Utf8::Decoded decoded = Utf8::DecodeNext(line);
        const auto length = static_cast<std::size_t>(decoded.length > 0 ? decoded.length : 1);
        const char32_t c = decoded.length > 0 ? decoded.codePoint : 0;
        if (line.starts_with("...")) {
            set(Font::kRoman);
            roff += "...";
            line.remove_prefix(3);
            continue;
        }
        if ((c >= 'A' && c <= 'Z') || c == '_' || IsChinese(c) ||
            (font == Font::kItalic && c >= '0' && c <= '9')) {
            set(Font::kItalic);
        } else if (c == '[' || c == ']' || c == '|' || c == ' ' || c == '(' || c == ')') {
            set(Font::kRoman);
        } else {
            set(Font::kBold);
        }
        if (c == '-') {
            roff += "\\-";
        } else if (c == '\\') {
            roff += "\\e";
        } else {
            roff.append(line.substr(0, length));
        }
        line.remove_prefix(length);
    }
    set(Font::kRoman);
    return roff;
}

} // namespace

std::string HelpText(const ProgramText& program, std::span<const OptionDescription> options) {
    std::vector<std::string> forms;
    for (const std::string& form : Forms(program)) {
        forms.push_back(std::string(program.name) + " " + form);
    }
    std::string statuses;
    for (const ExitStatusText& status : program.exitStatuses) {
        statuses += (statuses.empty() ? "" : Tr("; ")) +
                    std::to_string(static_cast<int>(status.status)) + " " + Tr(status.help);
    }
    std::string text = Labelled(Tr("Usage: "), forms) + '\n' + Tr(program.summary) + '\n' +
                       OptionsHelp(options) + '\n' +
                       Filled(Tr("Exit status: "), Substitute(Tr("{1}."), {statuses}));
    if (*program.examples != '\0') {
        text += '\n' + std::string(Tr("Examples:")) + '\n';
        for (const std::string_view example : Lines(Tr(program.examples))) {
            text += "  " + std::string(example) + '\n';
        }
    }
    return text;
}

ManPageParts ManPageOf(const ProgramText& program, std::span<const OptionDescription> options) {
    ManPageParts parts;
    const std::vector<std::string> forms = Forms(program);
    for (std::size_t i = 0; i < forms.size(); ++i) {
        parts.synopsis += (i == 0 ? "" : ".br\n") + SynopsisLine(program.name) + " " +
                          SynopsisLine(forms[i]) + '\n';
    }
    parts.options = OptionsManual(options);
    for (const ExitStatusText& status : program.exitStatuses) {
        parts.exitStatus += ".TP\n" + std::to_string(static_cast<int>(status.status)) + '\n' +
                            ManualText(Tr(status.manual)) + '\n';
    }
    return parts;
}

} // namespace gbcode::cli
