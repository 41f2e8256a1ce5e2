#include "lookup/Steps.h"

#include "cli/Localisation.h"
#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "core/Utf8.h"

#include <array>

namespace gbcode::lookup {

namespace {

using cli::Substitute;
using cli::Tr;

std::string Hex(unsigned value, int digits) {
    std::string text;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        text += AsciiDigits::kHexDigits[value >> shift & 0xF];
    }
    return text;
}

std::string TwoDigits(int value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string HexBytes(const CharsetBytes& bytes) {
    std::string text;
    for (int i = 0; i < bytes.size; ++i) {
        text += Hex(bytes.bytes[static_cast<std::size_t>(i)], 2);
    }
    return text;
}

} // namespace

std::string Steps(const Row& row, Charset charset) {
    std::array<char, Utf8::kMaxLength> utf8;
    const std::string character(
        utf8.data(), static_cast<std::size_t>(Utf8::Encode(*row.character, utf8.data())));
    const std::string unicode = "U+" + Hex(*row.character, *row.character > 0xFFFFF  ? 6
                                                           : *row.character > 0xFFFF ? 5
                                                                                     : 4);
    std::string text;
    if (row.pair != 0) {
        const auto [area, position] = Cp936::AreaPositionOf(row.pair);
        const unsigned exchange = Cp936::ExchangeCode(row.pair);
        const std::string areaHex = Hex(static_cast<unsigned>(area), 2);
        const std::string positionHex = Hex(static_cast<unsigned>(position), 2);
        const std::string high = Hex(exchange >> 8, 2);
        const std::string low = Hex(exchange & 0xFF, 2);
        const std::string lead = Hex(row.pair >> 8, 2);
        const std::string trail = Hex(row.pair & 0xFF, 2);
        text += Substitute(Tr("area-position code (区位码): {1}{2}, area {1}, position {2}\n"),
                           {TwoDigits(area), TwoDigits(position)});
        text += Substitute(Tr("in hexadecimal: area {1} = {2}H, position {3} = {4}H\n"),
                           {TwoDigits(area), areaHex, TwoDigits(position), positionHex});
        text +=
            Substitute(Tr("exchange code (国标码): {1}H + 20H = {2}H, {3}H + 20H = {4}H: {2}{4}\n"),
                       {areaHex, high, positionHex, low});
        text +=
            Substitute(Tr("internal code (机内码): {1}H + 80H = {2}H, {3}H + 80H = {4}H: {2}{4}\n"),
                       {high, lead, low, trail});
    } else {
        text += Substitute(Tr("{1} is not in GB2312: it has no area-position code, exchange code "
                              "or internal code there\n"),
                           {character});
    }
    text += Substitute(Tr("Unicode code point: {1} {2}\n"), {character, unicode});
    if (charset != Charset::kGb2312) {
        text += row.Matched()
                    ? Substitute(Tr("in {1}: {2}\n"), {charset.Name(), HexBytes(row.internal)})
                    : Substitute(Tr("in {1}: none\n"), {charset.Name()});
    }
    return text;
}

} // namespace gbcode::lookup
