#include "convert/Recode.h"

#include "core/AsciiDigits.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>

namespace gbcode::convert {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr char32_t kBomCharacter = 0xFEFF;
constexpr char32_t kReplacement = 0xFFFD;

// The character or the bad sequence at the start of a non-empty text in an encoding.
DecodedBytes DecodeNext(const Encoding& encoding, std::string_view bytes) {
    if (encoding.gb) {
        return encoding.gb->DecodeNext(bytes, true);
    }
    const Utf8::Decoded decoded = Utf8::DecodeNext(bytes);
    if (decoded.length > 0) {
        return {decoded.length, decoded.codePoint};
    }
    // A sequence cut by the end of the text is bad whole, as is a maximal subpart before
    // the byte that breaks it, as Python reads them.
    const std::size_t bad = decoded.length == 0 ? bytes.size() : Utf8::BadLength(bytes);
    return {-static_cast<int>(bad), 0};
}

// The offset of the first byte that is no part of a character, or the text's size.
std::size_t ValidLength(const Encoding& encoding, std::string_view bytes) {
    if (!encoding.gb) {
        return Utf8::ValidLength(bytes);
    }
    std::size_t position = 0;
    while (position < bytes.size()) {
        const DecodedBytes decoded = encoding.gb->DecodeNext(bytes.substr(position), true);
        if (decoded.length <= 0) {
            break;
        }
        position += static_cast<std::size_t>(decoded.length);
    }
    return position;
}

// What --from=auto reads a text as, and, when it is none of the encodings whole, the
// GB set of the furthest GB reading, which messages name beside the one read.
struct Reading {
    Encoding encoding;
    bool whole;
    Encoding otherwise;
};

Reading AutoReading(std::string_view data, Gb18030::Edition edition) {
    const std::size_t utf8 = Utf8::ValidLength(data);
    if (utf8 == data.size()) {
        return {Encoding{}, true, {}};
    }
    const Encoding gbk{Charset(Charset::kGbk)};
    const Encoding gb18030{Charset(Charset::kGb18030, edition)};
    for (const Encoding& set : {Encoding{Charset(Charset::kGb2312)}, gbk, gb18030}) {
        if (ValidLength(set, data) == data.size()) {
            return {set, true, {}};
        }
    }
    // Each GB set's reading decodes the bytes up to its first bad one; the one that goes
    // furthest, GBK's when they go as far, is read; UTF-8's when it goes further still.
    const std::size_t gbkLength = ValidLength(gbk, data);
    const std::size_t gb18030Length = ValidLength(gb18030, data);
    const Encoding& gb = gb18030Length > gbkLength ? gb18030 : gbk;
    if (utf8 > std::max(gbkLength, gb18030Length)) {
        return {Encoding{}, false, gb};
    }
    return {gb, false, Encoding{}};
}

// Python's escapes: lower-case digits, \x for a byte, \u or \U for a code point.
void AppendEscaped(std::string& out, char kind, std::uint32_t value, int digits) {
    out += '\\';
    out += kind;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        const char digit = AsciiDigits::kHexDigits[value >> shift & 0xF];
        out += digit >= 'A' ? static_cast<char>(digit - 'A' + 'a') : digit;
    }
}

// Writes a character in an encoding; false when it has no bytes for it.
bool Append(std::string& out, const Encoding& encoding, char32_t character) {
    if (!encoding.gb) {
        std::array<char, Utf8::kMaxLength> bytes{};
        out.append(bytes.data(), static_cast<std::size_t>(Utf8::Encode(character, bytes.data())));
        return true;
    }
    const CharsetBytes bytes = encoding.gb->Encode(character);
    out += bytes.View();
    return bytes.size != 0;
}

} // namespace

Recoded Recode(std::string_view data, const Options& options) {
    Recoded recoded;
    const Encoding& to = options.to;
    Reading reading{options.from.value_or(Encoding{}), true, {}};
    if (!options.from) {
        reading = AutoReading(data, options.edition);
        // A GB text that the target set reads whole is the target's already: its bytes
        // are what the target has them as.
        if (reading.whole && reading.encoding.gb && to.gb && ValidLength(to, data) == data.size()) {
            recoded.from = reading.encoding;
            return recoded;
        }
    }
    recoded.from = reading.encoding;
    const Encoding& from = reading.encoding;

    std::string& out = recoded.bytes;
    out.reserve(data.size() + data.size() / 2);
    cli::TextPlace place;
    bool bom = false;
    bool chinese = false; // on this line
    const auto problem = [&](Problem found) {
        recoded.problems.push_back(std::move(found));
        return options.errors != ErrorPolicy::kStrict;
    };
    for (std::size_t position = 0; position < data.size();) {
        const DecodedBytes decoded = DecodeNext(from, data.substr(position));
        if (decoded.length < 0) {
            const std::string_view bytes =
                data.substr(position, static_cast<std::size_t>(-decoded.length));
            if (!problem({.place = place.Next(),
                          .bytes = std::string(bytes),
                          .encoding = from,
                          .notOther = !reading.whole,
                          .other = reading.otherwise})) {
                recoded.outcome = Recoded::Outcome::kLeft;
                return recoded;
            }
            if (options.errors == ErrorPolicy::kEscape) {
                for (const char byte : bytes) {
                    AppendEscaped(out, 'x', static_cast<unsigned char>(byte), 2);
                }
            } else if (!Append(out, to, kReplacement)) {
                out += '?';
            }
            place.Pass(0, bytes.size());
            position += bytes.size();
            continue;
        }
        const char32_t character = decoded.codePoint;
        const auto length = static_cast<std::size_t>(decoded.length);
        if (position == 0 && character == kBomCharacter) {
            bom = true;
            position += length;
            continue;
        }
        if (character == '\n') {
            recoded.linesWithChinese += chinese ? 1 : 0;
            chinese = false;
        } else if (character >= 0x80) {
            chinese = true;
        }
        if (!Append(out, to, character)) {
            if (!problem({.place = place.Next(), .character = character, .encoding = to})) {
                recoded.outcome = Recoded::Outcome::kLeft;
                return recoded;
            }
            if (options.errors == ErrorPolicy::kEscape) {
                AppendEscaped(out, character <= 0xFFFF ? 'u' : 'U', character,
                              character <= 0xFFFF ? 4 : 8);
            } else {
                out += '?';
            }
        }
        place.Pass(character, length);
        position += length;
    }
    recoded.linesWithChinese += chinese ? 1 : 0;
    if (!to.gb && (options.bom == Bom::kAdd || (options.bom == Bom::kKeep && bom))) {
        out.insert(0, kBom);
    }
    recoded.outcome = out == data && recoded.problems.empty() ? Recoded::Outcome::kAlready
                                                              : Recoded::Outcome::kConverted;
    return recoded;
}

} // namespace gbcode::convert
