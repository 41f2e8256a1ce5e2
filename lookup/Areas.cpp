#include "lookup/Areas.h"

#include "core/Cp936.h"
#include "lookup/RowWriter.h"

namespace gbcode::lookup {

std::string PlaceCode(int area, int position) {
    return Cp936::AreaPositionCode(Cp936::PairOf(area, position));
}

void WriteAreas(const Options& options, cli::Output& output) {
    if (options.format == Format::kTable) {
        WriteAreaGrid(options, output);
        return;
    }
    if (options.format == Format::kHtml) {
        WriteAreaPage(options, output);
        return;
    }
    const std::unique_ptr<RowWriter> writer = RowWriter::For(options, output);
    for (int area = options.firstArea; area <= options.lastArea; ++area) {
        for (int position = 1; position <= Cp936::kPositionsPerArea; ++position) {
            const std::string code = PlaceCode(area, position);
            writer->WritePlace(Row::OfCode(code, options.charset));
        }
    }
    writer->End();
}

} // namespace gbcode::lookup
