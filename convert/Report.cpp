#include "convert/Report.h"

#include "cli/Localisation.h"
#include "core/AsciiDigits.h"
#include "core/Utf8.h"

#include <array>

namespace gbcode::convert {

namespace {

using cli::Substitute;
using cli::Tr;
using Status = Record::Status;

constexpr std::array<std::string_view, 8> kStatusWords = {
    "converted", "already", "left", "binary", "link", "special", "same", "none-included"};
static_assert(static_cast<std::size_t>(Status::kNoneIncluded) + 1 == kStatusWords.size());

std::string_view StatusWord(Status status) {
    return kStatusWords[static_cast<std::size_t>(status)];
}

// A CSV field, quoted when it holds a comma, a quote or a line end (RFC 4180).
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

// A JSON string. A file's name is bytes, not always UTF-8: a byte that is no part of a
// UTF-8 character is written as the lone surrogate U+DC00 and the byte, as Python's
// "surrogateescape" reads it, so that a script gets the name back whole.
std::string JsonString(std::string_view text) {
    std::string json = "\"";
    const auto escape = [&](unsigned value) {
        json += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) {
            const char digit = AsciiDigits::kHexDigits[value >> shift & 0xF];
            json += digit >= 'A' ? static_cast<char>(digit - 'A' + 'a') : digit;
        }
    };
    while (!text.empty()) {
        const Utf8::Decoded decoded = Utf8::DecodeNext(text);
        if (decoded.length <= 0) {
            escape(0xDC00 | static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
            continue;
        }
        const char32_t c = decoded.codePoint;
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20) {
            escape(static_cast<unsigned>(c));
        } else {
            json.append(text.substr(0, static_cast<std::size_t>(decoded.length)));
        }
        text.remove_prefix(static_cast<std::size_t>(decoded.length));
    }
    return json + '"';
}

} // namespace

Report::Report(const Options& options, cli::Output& output) : options_(options), output_(output) {
    if (options_.report == ReportFormat::kCsv) {
        output_.Append("path,status,from,to,lines_with_chinese,line,column,detail\r\n");
    } else if (options_.report == ReportFormat::kJson) {
        output_.Append("{\"files\": [");
    }
}

void Report::Add(const Record& record) {
    switch (record.status) {
    case Status::kConverted:
        ++converted_;
        break;
    case Status::kAlready:
        ++already_;
        break;
    case Status::kLeft:
    case Status::kNoneIncluded:
        ++left_;
        break;
    default:
        ++skipped_;
        break;
    }
    switch (options_.report) {
    case ReportFormat::kText:
        Text(record);
        break;
    case ReportFormat::kCsv:
        Csv(record);
        break;
    case ReportFormat::kJson:
        Json(record);
        break;
    }
}

void Report::Text(const Record& record) {
    std::string line;
    const std::string& path = record.path;
    switch (record.status) {
    case Status::kConverted: {
        const std::string lines = std::to_string(record.linesWithChinese);
        line =
            Substitute(record.linesWithChinese == 1 ? Tr("{1}: {2} → {3}, {4} line with Chinese")
                                                    : Tr("{1}: {2} → {3}, {4} lines with Chinese"),
                       {path, record.from.Name(), record.to.Name(), lines});
        if (record.notConverted != 0) {
            line += Substitute(options_.errors == ErrorPolicy::kEscape ? Tr(", {1} escaped")
                                                                       : Tr(", {1} replaced"),
                               {std::to_string(record.notConverted)});
        }
        if (options_.dryRun) {
            line += Tr(" (dry run, not written)");
        }
        break;
    }
    case Status::kAlready:
        line = Substitute(Tr("{1}: {2} already, left"), {path, record.to.Name()});
        break;
    case Status::kLeft:
        line = !record.message.empty() ? Substitute(Tr("{1}; left as it is"), {record.message})
               : record.place          ? Substitute(Tr("{1}:{2}: {3}; left as it is"),
                                                    {path, cli::LineColumn(*record.place), record.detail})
                              : Substitute(Tr("{1}: {2}; left as it is"), {path, record.detail});
        break;
    case Status::kBinary:
        line = Substitute(Tr("{1}: binary, skipped"), {path});
        break;
    case Status::kLink:
        line = Substitute(Tr("{1}: symbolic link, not followed"), {path});
        break;
    case Status::kSpecial:
        line = Substitute(Tr("{1}: not a regular file, skipped"), {path});
        break;
    case Status::kSame:
        line = Substitute(Tr("{1}: the same file as {2}, done once"), {path, record.detail});
        break;
    case Status::kNoneIncluded:
        line = Substitute(Tr("{1}: --include matches no file in it"), {path});
        break;
    }
    output_.Append(line);
    output_.Append('\n');
}

void Report::Csv(const Record& record) {
    const bool recoded = record.status == Status::kConverted || record.status == Status::kAlready;
    std::string row = CsvField(record.path) + "," + std::string(StatusWord(record.status)) + ",";
    if (recoded) {
        row += std::string(record.from.Name()) + "," + std::string(record.to.Name()) + ",";
        row += record.status == Status::kConverted ? std::to_string(record.linesWithChinese) : "";
    } else {
        row += ",,";
    }
    row += ",";
    if (record.place) {
        row += std::to_string(record.place->line) + "," + std::to_string(record.place->column);
    } else {
        row += ",";
    }
    // Piece by piece: GCC 12 warns, wrongly, of a literal + a temporary (-Wrestrict).
    row += ',';
    row += CsvField(record.message.empty() ? record.detail : record.message);
    row += "\r\n";
    output_.Append(row);
}

void Report::Json(const Record& record) {
    std::string object = first_ ? "\n  {" : ",\n  {";
    first_ = false;
    object += "\"path\": " + JsonString(record.path);
    object += ", \"status\": \"" + std::string(StatusWord(record.status)) + "\"";
    if (record.status == Status::kConverted || record.status == Status::kAlready) {
        object += ", \"from\": \"" + std::string(record.from.Name()) + "\"";
        object += ", \"to\": \"" + std::string(record.to.Name()) + "\"";
    }
    if (record.status == Status::kConverted) {
        object += ", \"lines_with_chinese\": " + std::to_string(record.linesWithChinese);
        object += ", \"not_converted\": " + std::to_string(record.notConverted);
    }
    if (record.place) {
        object += ", \"line\": " + std::to_string(record.place->line);
        object += ", \"column\": " + std::to_string(record.place->column);
    }
    if (!record.detail.empty() || !record.message.empty()) {
        object +=
            ", \"detail\": " + JsonString(record.message.empty() ? record.detail : record.message);
    }
    output_.Append(object + "}");
}

void Report::Finish() {
    const std::string converted = std::to_string(converted_);
    const std::string already = std::to_string(already_);
    const std::string left = std::to_string(left_);
    const std::string skipped = std::to_string(skipped_);
    switch (options_.report) {
    case ReportFormat::kText:
        output_.Append(Substitute(options_.dryRun
                                      ? Tr("Dry run, nothing written: {1} to convert, {2} already "
                                           "right, {3} left as they are, {4} skipped\n")
                                      : Tr("{1} converted, {2} already right, {3} left as they "
                                           "are, {4} skipped\n"),
                                  {converted, already, left, skipped}));
        break;
    case ReportFormat::kCsv:
        break;
    case ReportFormat::kJson:
        output_.Append(Substitute("{1}],\n \"dry_run\": {2},\n \"summary\": {\"converted\": {3}, "
                                  "\"already\": {4}, \"left\": {5}, \"skipped\": {6}}}\n",
                                  {first_ ? "" : "\n", options_.dryRun ? "true" : "false",
                                   converted, already, left, skipped}));
        break;
    }
}

} // namespace gbcode::convert
