#include "font/sources/StrikeTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <vector>

namespace gbcode::font {

std::optional<int> StrikeAscender(FT_Face face, int width, int height) {
    constexpr FT_ULong kHeaderBytes = 8;
    constexpr FT_ULong kRecordBytes = 48;
    for (const FT_ULong tag : {FT_MAKE_TAG('E', 'B', 'L', 'C'), FT_MAKE_TAG('C', 'B', 'L', 'C')}) {
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length < kHeaderBytes) {
            continue;
        }
        std::vector<FT_Byte> table(length);
        if (FT_Load_Sfnt_Table(face, tag, 0, table.data(), &length) != 0) {
            continue;
        }
        const FT_ULong sizes = FT_ULong{table[4]} << 24 | FT_ULong{table[5]} << 16 |
                               FT_ULong{table[6]} << 8 | table[7];
        for (FT_ULong i = 0; i < sizes && kHeaderBytes + (i + 1) * kRecordBytes <= length; ++i) {
            // The record's horizontal line metrics start at byte 16, ppemX and ppemY are at 44.
            const FT_Byte* record = table.data() + kHeaderBytes + i * kRecordBytes;
            if (record[44] == width && record[45] == height) {
                return static_cast<signed char>(record[16]);
            }
        }
    }
    return std::nullopt;
}

} // namespace gbcode::font
