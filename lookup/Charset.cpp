/*
 * Converts between code points and the bytes of GB2312, GBK and GB 18030, and checks and decodes
 * byte sequences given as hexadecimal digits. Hexadecimal text first becomes at most four raw
 * bytes through BytesOfHex. IsSequence then judges only the form of those bytes, by length and
 * byte ranges, and Decode asks the core's decoders whether that form names a character. Encode and
 * Decode rely on the core's Cp936 and Gb18030 code for the tables, and no state is kept between
 * calls.
 */
#include "lookup/Charset.h"

#include "cli/Options.h"
#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "core/Gb18030.h"

#include <string>

namespace gbcode::lookup {

namespace {

constexpr unsigned char kFirstLeadByte = 0x81;
constexpr unsigned char kLastLeadByte = 0xFE;

// BytesOfHex drops digits past the eighth and a last odd digit, so the string holds at most four
// bytes.
std::string BytesOf(std::string_view hex) {
    const CharsetBytes bytes = BytesOfHex(hex);
    return std::string(reinterpret_cast<const char*>(bytes.bytes.data()),
                       static_cast<std::size_t>(bytes.size));
}

bool IsLeadByte(unsigned char byte) {
    return byte >= kFirstLeadByte && byte <= kLastLeadByte;
}

// Trail bytes run from 40 to FE without 7F; the upper end comes from excluding FF alone, so 80 to
// FE pass.
bool IsTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte != 0x7F && byte != 0xFF;
}

bool IsFourByteDigit(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x39;
}

} // namespace

CharsetBytes BytesOfHex(std::string_view hex) {
    CharsetBytes bytes;
    // The test i + 1 < size drops a lone last digit, and size < 4 stops at four bytes; for
    // example, "B0A1" gives B0 and A1, with size 2.
    for (std::size_t i = 0; i + 1 < hex.size() && bytes.size < 4; i += 2) {
        bytes.bytes[static_cast<std::size_t>(bytes.size++)] = static_cast<unsigned char>(
            AsciiDigits::HexDigitValue(hex[i]) * 16 + AsciiDigits::HexDigitValue(hex[i + 1]));
    }
    return bytes;
}

CharsetBytes Encode(Charset charset, char32_t codePoint) {
    CharsetBytes encoded;
    switch (charset) {
    case Charset::kGb2312:
        // A pair of 0 means no character, so size stays 0.
        if (const std::uint16_t pair = Cp936::Gb2312Bytes(codePoint)) {
            encoded.bytes = {static_cast<unsigned char>(pair >> 8),
                             static_cast<unsigned char>(pair & 0xFF)};
            encoded.size = 2;
        }
        break;
    case Charset::kGbk:
        // Above FF the value holds a lead and a trail byte; from 0 to FF it is one byte; a
        // negative value leaves size 0. For example, 0x41 gives the one byte 41, and 0xB0A1 gives
        // B0 then A1.
        if (const int bytes = Cp936::BytesOf(codePoint); bytes > 0xFF) {
            encoded.bytes = {static_cast<unsigned char>(bytes >> 8),
                             static_cast<unsigned char>(bytes & 0xFF)};
            encoded.size = 2;
        } else if (bytes >= 0) {
            encoded.bytes = {static_cast<unsigned char>(bytes)};
            encoded.size = 1;
        }
        break;
    case Charset::kGb18030:
        // The count returned by the encoder becomes size; 0 means no bytes.
        encoded.size = Gb18030::Encode(codePoint, encoded.bytes.data());
        break;
    }
    return encoded;
}

bool IsSequence(Charset charset, std::string_view hex) {
    const std::string bytes = BytesOf(hex);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    switch (charset) {
    case Charset::kGb2312:
        // GB2312 checks the length alone, so any two bytes pass here, and Decode then tells
        // whether they name a character.
        return hex.size() == 4;
    case Charset::kGbk:
        // The length of hex is tested before each byte(i), so the checks never index bytes past
        // what the digits gave.
        return (hex.size() == 2 && !IsLeadByte(byte(0))) ||
               (hex.size() == 4 && IsLeadByte(byte(0)) && IsTrailByte(byte(1)));
    case Charset::kGb18030:
        return (hex.size() == 2 && byte(0) < 0x80) ||
               (hex.size() == 4 && IsLeadByte(byte(0)) && IsTrailByte(byte(1))) ||
               (hex.size() == 8 && IsLeadByte(byte(0)) && IsFourByteDigit(byte(1)) &&
                IsLeadByte(byte(2)) && IsFourByteDigit(byte(3)));
    }
    return false;
}

const char* SequenceExpected(Charset charset) {
    switch (charset) {
    case Charset::kGb2312:
        return N_("four hexadecimal digits, such as B0A1");
    case Charset::kGbk:
        return N_("a GBK byte sequence of 2 or 4 hexadecimal digits, such as 41 or 87F8");
    case Charset::kGb18030:
        return N_("a GB 18030 byte sequence of 2, 4 or 8 hexadecimal digits, such as 41, "
                  "87F8 or 95328236");
    }
    return "";
}

std::optional<char32_t> Decode(Charset charset, std::string_view hex) {
    const std::string bytes = BytesOf(hex);
    switch (charset) {
    case Charset::kGb2312:
        // This assumes IsSequence has passed, so bytes holds two bytes; a 0 from the core means
        // the place has no character.
        if (const char32_t character = Cp936::Gb2312Character(
                static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]))) {
            return character;
        }
        return std::nullopt;
    case Charset::kGbk: {
        std::size_t position = 0;
        // DecodeNext advances position past one character. A replacement character, or a read that
        // stops short of the end, means the digits are no single character.
        const char32_t character = Cp936::DecodeNext(bytes, position);
        if (character == Cp936::kReplacementCharacter || position != bytes.size()) {
            return std::nullopt;
        }
        return character;
    }
    case Charset::kGb18030:
        // Only a decode whose length covers every byte given counts; a valid shorter prefix is
        // rejected.
        if (const Gb18030::Decoded decoded = Gb18030::DecodeNext(bytes);
            decoded.length == static_cast<int>(bytes.size())) {
            return decoded.codePoint;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::string_view NameOf(Charset charset) {
    switch (charset) {
    case Charset::kGb2312:
        return "GB2312";
    case Charset::kGbk:
        return "GBK";
    case Charset::kGb18030:
        return "GB 18030";
    }
    return "";
}

} // namespace gbcode::lookup
