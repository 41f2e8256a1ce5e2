#include "lookup/Fields.h"

#include "core/Cp936.h"

namespace gbcode::lookup {

Fields::Fields(const Row& row, std::uint64_t glyphBytes) {
    if (row.character) {
        character.AppendUtf8(*row.character);
        unicode.Append('U');
        unicode.Append('+');
        unicode.AppendHex(*row.character, 4);
    }
    if (row.pair != 0) {
        const int index = Cp936::GlyphIndex(row.pair);
        code.AppendTwoDigits(index / 94 + 1);
        code.AppendTwoDigits(index % 94 + 1);
        exchange.AppendHex(Cp936::ExchangeCode(row.pair), 4);
        if (glyphBytes != 0) {
            offset.AppendDecimal(static_cast<std::uint64_t>(index) * glyphBytes);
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
