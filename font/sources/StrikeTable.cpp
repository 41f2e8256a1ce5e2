#include "font/sources/StrikeTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <vector>

namespace gbcode::font {

std::optional<int> StrikeAscender(FT_Face face, int width, int height) {
    constexpr FT_ULong kHeaderBytes = 8;
    constexpr FT_ULong kRecordBytes = 48;
    for (const FT_ULong tag : {FT_MAKE_TAG('E', 'B', 'L', 'C'), FT_MAKE_TAG('C', 'B', 'L', 'C')}) {
        // The header and the strikes' records alone: the table's index of every glyph
        // can be larger than a megabyte.
        FT_ULong length = 0;
        FT_Byte header[kHeaderBytes];
        FT_ULong read = kHeaderBytes;
        if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length < kHeaderBytes ||
            FT_Load_Sfnt_Table(face, tag, 0, header, &read) != 0) {
            continue;
        }
        const FT_ULong sizes = FT_ULong{header[4]} << 24 | FT_ULong{header[5]} << 16 |
                               FT_ULong{header[6]} << 8 | header[7];
        const FT_ULong records = std::min(sizes, (length - kHeaderBytes) / kRecordBytes);
        std::vector<FT_Byte> table(records * kRecordBytes);
        read = table.size();
        if (records == 0 || FT_Load_Sfnt_Table(face, tag, kHeaderBytes, table.data(), &read) != 0) {
            continue;
        }
        for (FT_ULong i = 0; i < records; ++i) {
            // The record's horizontal line metrics start at byte 16, ppemX and ppemY are at 44.
            const FT_Byte* record = table.data() + i * kRecordBytes;
            if (record[44] == width && record[45] == height) {
                return static_cast<signed char>(record[16]);
            }
        }
    }
    return std::nullopt;
}

} // namespace gbcode::font
