#include "lookup/Steps.h"

#include "cli/Localisation.h"
#include "cli/Options.h"
#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "core/Utf8.h"

#include <algorithm>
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

// Why a code names nothing, worked back to its area and position where it has them.
std::string StepsOfNothing(const Row& row, Charset charset) {
    const auto areaPosition = [](int area, int position) {
        std::string text =
            Substitute(Tr("area-position code (区位码): {1}{2}, area {1}, position {2}\n"),
                       {TwoDigits(area), TwoDigits(position)});
        if (area < 1 || area > Cp936::kAreas) {
            return text +
                   Substitute(Tr("there is no area {1}: the areas are 01-94\n"), {TwoDigits(area)});
        }
        if (position < 1 || position > Cp936::kPositionsPerArea) {
            return text + Substitute(Tr("there is no position {1}: the positions of an area "
                                        "are 01-94\n"),
                                     {TwoDigits(position)});
        }
        return text + Substitute(Tr("GB2312 has no character at area {1}, position {2}: its "
                                    "characters are in areas 01-09 and 16-87, and not at every "
                                    "position of them\n"),
                                 {TwoDigits(area), TwoDigits(position)});
    };
    // Two bytes, each less a base, give the area and the position.
    const auto backTo = [&](const char* pattern, std::string_view code, unsigned base) {
        const std::string bytes = AsciiDigits::BytesOfHex(code);
        const unsigned high = static_cast<unsigned char>(bytes[0]);
        const unsigned low = static_cast<unsigned char>(bytes[1]);
        return Substitute(Tr(pattern), {code, Hex(high, 2), Hex(low, 2), Hex(base, 2),
                                        Hex(high - base, 2), Hex(low - base, 2)}) +
               areaPosition(static_cast<int>(high - base), static_cast<int>(low - base));
    };
    if (!row.givenCode.empty()) {
        return areaPosition((row.givenCode[0] - '0') * 10 + (row.givenCode[1] - '0'),
                            (row.givenCode[2] - '0') * 10 + (row.givenCode[3] - '0'));
    }
    if (!row.givenExchange.empty()) {
        return backTo(N_("exchange code (国标码): {1}: {2}H - {4}H = {5}H, {3}H - {4}H = {6}H\n"),
                      row.givenExchange, 0x20);
    }
    const std::string bytes = AsciiDigits::BytesOfHex(row.givenInternal);
    const auto isPairByte = [](char byte) { return static_cast<unsigned char>(byte) >= 0xA1; };
    if (charset == Charset::kGb2312 && std::all_of(bytes.begin(), bytes.end(), isPairByte)) {
        return backTo(N_("internal code (机内码): {1}: {2}H - {4}H = {5}H, {3}H - {4}H = {6}H\n"),
                      row.givenInternal, 0xA0);
    }
    if (charset == Charset::kGb2312) {
        return Substitute(Tr("internal code {1}: each byte of a GB2312 internal code is A1-FE\n"),
                          {row.givenInternal});
    }
    return Substitute(Tr("internal code {1} names no {2} character\n"),
                      {row.givenInternal, charset.Name()});
}

} // namespace

std::string Steps(const Row& row, Charset charset, std::uint64_t glyphBytes) {
    if (!row.character) {
        return StepsOfNothing(row, charset);
    }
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
        const std::string high = Hex(Cp936::LeadByte(exchange), 2);
        const std::string low = Hex(Cp936::TrailByte(exchange), 2);
        const std::string lead = Hex(Cp936::LeadByte(row.pair), 2);
        const std::string trail = Hex(Cp936::TrailByte(row.pair), 2);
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
        if (glyphBytes != 0) {
            const std::string bytes = std::to_string(glyphBytes);
            text +=
                Substitute(Tr("glyph offset in a font file in GB2312 order, {1} bytes a glyph: "
                              "(({2} - 1) × 94 + ({3} - 1)) × {1} = {4}\n"),
                           {bytes, TwoDigits(area), TwoDigits(position),
                            std::to_string(static_cast<std::uint64_t>(Cp936::GlyphIndex(row.pair)) *
                                           glyphBytes)});
        }
    } else if (*row.character < 0x80) {
        text += Substitute(Tr("{1} is ASCII, outside GB2312's areas: it has no area-position code "
                              "or exchange code; its internal code is its one byte, {2}\n"),
                           {character, Hex(*row.character, 2)});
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
