#include "ui/Cp936.h"

#include <array>
#include <cstdint>

namespace gbcode {

namespace {

// Tables of our own rather than Qt's ICU converter: opening that converter makes about
// 1 MB of ICU's code and data resident, while these tables are 104 KB, and a text touches
// only a few of their pages.
#include "core/data/Cp936TableData.inc"

constexpr int kTrailBytesPerLead = kLastTrailByte - kFirstTrailByte + 1;
static_assert(kPairCharacters.size() == (kLastLeadByte - kFirstLeadByte + 1) * kTrailBytesPerLead);
// Decode takes every byte above ASCII but these two for a lead byte.
static_assert(kFirstLeadByte == 0x81 && kLastLeadByte == 0xFE);

// The character of a lead byte and the byte after it, or 0 when the two are no character.
char16_t PairCharacter(unsigned char lead, unsigned char trail) {
    if (trail < kFirstTrailByte || trail > kLastTrailByte) {
        return 0;
    }
    return kPairCharacters[(lead - kFirstLeadByte) * kTrailBytesPerLead + trail - kFirstTrailByte];
}

// The bytes of a code point above ASCII as lead << 8 | trail, a single byte, or 0 when
// CP936 has no such character.
std::uint16_t CodeOf(char16_t codePoint) {
    return kBlockCodes[kBlockOfCodePoints[codePoint >> 8] * 256 + (codePoint & 0xFF)];
}

} // namespace

// Both write into room for the longest result and cut it to length after: appending
// unit by unit takes two to three times as long.
std::string Cp936::Encode(QStringView text) {
    // At most two bytes a UTF-16 unit.
    std::string bytes(2 * static_cast<std::size_t>(text.size()), '\0');
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
            continue;
        }
        // A character beyond the BMP is one "?"; a lone surrogate has no code of its own.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            *out++ = '?';
            continue;
        }
        const std::uint16_t code = CodeOf(unit);
        if (code == 0) {
            *out++ = '?';
        } else if (code > 0xFF) {
            *out++ = static_cast<char>(code >> 8);
            *out++ = static_cast<char>(code & 0xFF);
        } else {
            *out++ = static_cast<char>(code);
        }
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

QString Cp936::Decode(std::string_view bytes) {
    // At most one UTF-16 unit a byte.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            *out++ = QChar(byte);
        } else if (byte == 0x80) {
            *out++ = QChar(kByte80Character);
        } else if (byte == 0xFF) {
            *out++ = QChar(kByteFFCharacter);
        } else if (const char16_t character =
                       i + 1 < bytes.size()
                           ? PairCharacter(byte, static_cast<unsigned char>(bytes[i + 1]))
                           : 0) {
            *out++ = QChar(character);
            ++i;
        } else {
            // The byte after a lead byte that makes no character with it is read again on
            // its own, so only the lead byte is lost.
            *out++ = QChar::ReplacementCharacter;
        }
    }
    text.resize(out - text.data());
    return text;
}

} // namespace gbcode
