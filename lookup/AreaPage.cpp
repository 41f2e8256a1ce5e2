#include "cli/Localisation.h"
#include "core/Cp936.h"
#include "lookup/Areas.h"
#include "lookup/Fields.h"

#include <string>

namespace gbcode::lookup {

namespace {

constexpr int kPlacesARow = 10;

// Text for HTML, its markup characters escaped.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Printed as it shows: a table an area, not broken across pages, the character large
// above its codes; black on white.
constexpr char kStyle[] =
    "body{font-family:sans-serif;color:#000;background:#fff}\n"
    "table{border-collapse:collapse;margin:0 0 2em;page-break-inside:avoid;"
    "break-inside:avoid}\n"
    "caption{font-size:1.4em;font-weight:bold;text-align:left;margin-bottom:.3em}\n"
    "th,td{border:1px solid #777;padding:.2em .4em;text-align:center;vertical-align:top}\n"
    "td.place>span{display:block;font-family:monospace;font-size:.8em}\n"
    "td.place>span.char{font-family:serif;font-size:2em}\n"
    "td.empty{background:#eee}\n";

} // namespace

void WriteAreaPage(const Options& options, cli::Output& output) {
    const std::string first = PlaceCode(options.firstArea, 1).substr(0, 2);
    const std::string last = PlaceCode(options.lastArea, 1).substr(0, 2);
    const std::string title =
        options.firstArea == options.lastArea
            ? cli::Substitute(cli::Tr("GB2312, area {1}"), {first})
            : cli::Substitute(cli::Tr("GB2312, areas {1}-{2}"), {first, last});
    output.Append("<!DOCTYPE html>\n<html lang=\"zh-Hans\">\n<head>\n<meta charset=\"utf-8\">\n"
                  "<title>");
    output.Append(Escaped(title));
    output.Append("</title>\n<style>\n");
    output.Append(kStyle);
    output.Append("</style>\n</head>\n<body>\n");
    for (int area = options.firstArea; area <= options.lastArea; ++area) {
        const std::string number = PlaceCode(area, 1).substr(0, 2);
        output.Append("<table id=\"area-" + number + "\">\n<caption>" +
                      Escaped(cli::Substitute(cli::Tr("area {1}"), {number})) +
                      "</caption>\n<thead><tr><th></th>");
        for (int column = 0; column < kPlacesARow; ++column) {
            output.Append("<th>" + std::to_string(column) + "</th>");
        }
        output.Append("</tr></thead>\n<tbody>\n");
        for (int tens = 0; tens * kPlacesARow <= Cp936::kPositionsPerArea; ++tens) {
            output.Append("<tr><th>" + number + std::to_string(tens) + "</th>");
            for (int column = 0; column < kPlacesARow; ++column) {
                const int position = tens * kPlacesARow + column;
                if (position < 1 || position > Cp936::kPositionsPerArea) {
                    output.Append("<td></td>");
                    continue;
                }
                const std::string code = PlaceCode(area, position);
                const Row row = Row::OfCode(code, options.charset);
                const Fields fields(row, options.glyphBytes);
                if (!row.character) {
                    output.Append("<td class=\"place empty\"><span class=\"char\"></span><span>" +
                                  code + "</span></td>");
                    continue;
                }
                output.Append("<td class=\"place\"><span class=\"char\">" +
                              Escaped(fields.character.View()) + "</span>");
                for (const FieldText* field :
                     {&fields.code, &fields.exchange, &fields.internal, &fields.offset}) {
                    if (!field->empty()) {
                        output.Append("<span>" + std::string(field->View()) + "</span>");
                    }
                }
                output.Append("</td>");
            }
            output.Append("</tr>\n");
        }
        output.Append("</tbody>\n</table>\n");
    }
    output.Append("</body>\n</html>\n");
}

} // namespace gbcode::lookup
