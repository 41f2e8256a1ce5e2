#include "lookup/Fields.h"

#include "core/Cp936.h"

#include <wchar.h> // wcwidth, POSIX

namespace gbcode::lookup {

int ColumnsOf(char32_t c) {
    const int columns = ::wcwidth(static_cast<wchar_t>(c));
    return columns < 0 ? 1 : columns;
}

Fields::Fields(const Row& row, std::uint64_t glyphBytes) {
    if (row.character) {
        character.AppendUtf8(*row.character);
        unicode.Append('U');
        unicode.Append('+');
        unicode.AppendHex(*row.character, 4);
    }
    if (row.pair != 0) {
        const auto [area, position] = Cp936::AreaPositionOf(row.pair);
        code.AppendTwoDigits(area);
        code.AppendTwoDigits(position);
        exchange.AppendHex(Cp936::ExchangeCode(row.pair), 4);
        if (glyphBytes != 0) {
            offset.AppendDecimal(static_cast<std::uint64_t>(Cp936::GlyphIndex(row.pair)) *
                                 glyphBytes);
        }
    } else {
        code.Append(row.givenCode);
        exchange.Append(row.givenExchange);
    }
    if (row.Matched()) {
        internal.AppendHexBytes(row.internal);
    } else {
        internal.Append(row.givenInternal);
    }
}

} // namespace gbcode::lookup
