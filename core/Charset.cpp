#include "core/Charset.h"

namespace gbcode {

namespace {

// GB2312's lead and trail bytes, as EUC-CN stores areas and positions 01-94.
bool IsGb2312Byte(unsigned char byte) {
    return byte >= 0xA1 && byte <= 0xFE;
}

} // namespace

CharsetBytes CharsetBytes::Of(std::string_view bytes) {
    CharsetBytes of;
    for (const char byte : bytes.substr(0, of.bytes.size())) {
        of.bytes[static_cast<std::size_t>(of.size++)] = static_cast<unsigned char>(byte);
    }
    return of;
}

DecodedBytes Charset::DecodeOther(std::string_view bytes, bool last) const {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80) {
        return {1, first};
    }
    const bool gb2312 = set == kGb2312;
    const bool whatwg = set == kGb18030 && edition == Gb18030::Edition::kWhatwg;
    if (gb2312 ? !IsGb2312Byte(first) : !detail::IsLeadByte(first)) {
        if (whatwg && first == 0x80) {
            return {1, 0x20AC};
        }
        if (set != kGbk) {
            return {-1, 0};
        }
        std::size_t position = 0;
        return {1, Cp936::DecodeNext(bytes.substr(0, 1), position)};
    }
    if (bytes.size() < 2) {
        return {last ? -1 : 0, 0};
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (gb2312 ? IsGb2312Byte(second) : detail::IsTrailByte(second) || (whatwg && second == 0xFF)) {
        // A pair of the form would have been a character in DecodeNext.
        return {-2, 0};
    }
    if (set != kGb18030 || !detail::IsFourByteDigit(second)) {
        return {-1, 0};
    }
    if (bytes.size() >= 3 && !detail::IsLeadByte(static_cast<unsigned char>(bytes[2]))) {
        return {-1, 0};
    }
    if (bytes.size() < 4) {
        return {last ? -static_cast<int>(bytes.size()) : 0, 0};
    }
    if (!detail::IsFourByteDigit(static_cast<unsigned char>(bytes[3]))) {
        return {-1, 0};
    }
    const Gb18030::Decoded decoded = Gb18030::DecodeNext(bytes.substr(0, 4), edition);
    return decoded.length == 4 ? DecodedBytes{4, decoded.codePoint} : DecodedBytes{-4, 0};
}

CharsetBytes Charset::Encode(char32_t codePoint) const {
    CharsetBytes encoded;
    const auto setBytes = [&](int bytes) {
        if (bytes > 0xFF) {
            encoded.bytes = {static_cast<unsigned char>(bytes >> 8),
                             static_cast<unsigned char>(bytes & 0xFF)};
            encoded.size = 2;
        } else if (bytes >= 0) {
            encoded.bytes = {static_cast<unsigned char>(bytes)};
            encoded.size = 1;
        }
    };
    switch (set) {
    case kGb2312:
        // ASCII is one byte in GB2312 as it is stored (EUC-CN), as it decodes.
        if (codePoint < 0x80) {
            setBytes(static_cast<int>(codePoint));
        } else if (const std::uint16_t pair = Cp936::Gb2312Bytes(codePoint)) {
            setBytes(pair);
        }
        break;
    case kGbk:
        setBytes(Cp936::BytesOf(codePoint));
        break;
    case kGb18030:
        encoded.size = Gb18030::Encode(codePoint, encoded.bytes.data(), edition);
        break;
    }
    return encoded;
}

std::optional<char32_t> Charset::Decode(std::string_view bytes) const {
    if (bytes.empty()) {
        return std::nullopt;
    }
    const DecodedBytes decoded = DecodeNext(bytes, true);
    if (decoded.length != static_cast<int>(bytes.size())) {
        return std::nullopt;
    }
    return decoded.codePoint;
}

std::size_t Charset::FormLength(std::string_view bytes) const {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.empty()) {
        return 0;
    }
    if (set == kGb2312 && byte(0) >= 0x80) {
        return bytes.size() >= 2 ? 2 : 0;
    }
    if (!detail::IsLeadByte(byte(0))) {
        return byte(0) < 0x80 || set == kGbk ? 1 : 0;
    }
    if (bytes.size() >= 2 && detail::IsTrailByte(byte(1))) {
        return 2;
    }
    if (set == kGb18030 && bytes.size() >= 4 && detail::IsFourByteDigit(byte(1)) &&
        detail::IsLeadByte(byte(2)) && detail::IsFourByteDigit(byte(3))) {
        return 4;
    }
    return 0;
}

std::string_view Charset::Name() const {
    switch (set) {
    case kGb2312:
        return "GB2312";
    case kGbk:
        return "GBK";
    case kGb18030:
        switch (edition) {
        case Gb18030::Edition::k2005:
            return "GB 18030-2005";
        case Gb18030::Edition::k2022:
            return "GB 18030";
        case Gb18030::Edition::kWhatwg:
            return "GB 18030 (WHATWG)";
        }
        break;
    }
    return "";
}

} // namespace gbcode
