#include "cli/Localisation.h"
#include "core/Cp936.h"
#include "lookup/Areas.h"
#include "lookup/Fields.h"

#include <algorithm>
#include <string>
#include <vector>

namespace gbcode::lookup {

namespace {

constexpr int kPlacesARow = 10;

void Pad(std::string& line, std::size_t columns, std::size_t width) {
    line.append(width > columns ? width - columns : 1, ' ');
}

} // namespace

void WriteAreaGrid(const Options& options, cli::Output& output) {
    // A column wide enough for the largest offset, at least four digits and two blanks.
    FieldText largest;
    largest.AppendDecimal(Cp936::kGb2312Places * options.glyphBytes);
    const std::size_t width = std::max<std::size_t>(6, options.glyphBytes ? largest.size() + 2 : 0);
    std::string header(width, ' ');
    for (int column = 0; column < kPlacesARow; ++column) {
        header += static_cast<char>('0' + column);
        Pad(header, 1, width);
    }
    header.erase(header.find_last_not_of(' ') + 1);
    header += '\n';
    for (int area = options.firstArea; area <= options.lastArea; ++area) {
        if (area != options.firstArea) {
            output.Append('\n');
        }
        output.Append(cli::Substitute(cli::Tr("area {1}"), {PlaceCode(area, 1).substr(0, 2)}) +
                      "\n");
        output.Append(header);
        // Rows 0-9 of the positions' tens; position 00 and 95-99 are none.
        for (int tens = 0; tens * kPlacesARow <= Cp936::kPositionsPerArea; ++tens) {
            std::vector<std::string> lines(options.glyphBytes ? 5 : 4);
            lines[0] = PlaceCode(area, 1).substr(0, 2) + static_cast<char>('0' + tens);
            Pad(lines[0], 3, width);
            for (std::size_t i = 1; i < lines.size(); ++i) {
                lines[i].assign(width, ' ');
            }
            for (int column = 0; column < kPlacesARow; ++column) {
                const int position = tens * kPlacesARow + column;
                if (position < 1 || position > Cp936::kPositionsPerArea) {
                    for (std::string& line : lines) {
                        line.append(width, ' ');
                    }
                    continue;
                }
                const std::string code = PlaceCode(area, position);
                const Row row = Row::OfCode(code, options.charset);
                const Fields fields(row, options.glyphBytes);
                const auto cell = [&](std::string& line, std::string_view text,
                                      std::size_t columns) {
                    line += text;
                    Pad(line, columns, width);
                };
                cell(lines[0], row.character ? fields.character.View() : "-",
                     row.character ? static_cast<std::size_t>(ColumnsOf(*row.character)) : 1);
                cell(lines[1], fields.code.View(), fields.code.size());
                const std::string_view exchange = row.character ? fields.exchange.View() : "-";
                const std::string_view internal = row.character ? fields.internal.View() : "-";
                cell(lines[2], exchange, exchange.size());
                cell(lines[3], internal, internal.size());
                if (options.glyphBytes != 0) {
                    const std::string_view offset = row.character ? fields.offset.View() : "-";
                    cell(lines[4], offset, offset.size());
                }
            }
            // A blank line between the rows of places.
            if (tens != 0) {
                output.Append('\n');
            }
            for (std::string& line : lines) {
                line.erase(line.find_last_not_of(' ') + 1);
                output.Append(line);
                output.Append('\n');
            }
        }
    }
}

} // namespace gbcode::lookup
