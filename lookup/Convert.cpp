#include "lookup/Convert.h"

#include "cli/Localisation.h"
#include "cli/TextPlace.h"
#include "core/AsciiDigits.h"
#include "core/Utf8.h"
#include "lookup/ByteText.h"
#include "lookup/NotFound.h"
#include "lookup/Row.h"

#include <array>

namespace gbcode::lookup {

namespace {

using AsciiDigits::kHexDigits;

// Python's escapes: lower-case digits, \x for a byte, \u or \U for a code point.
std::string Escaped(char kind, std::uint32_t value, int digits) {
    std::string text = {'\\', kind};
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        const char digit = kHexDigits[value >> shift & 0xF];
        text += digit >= 'A' ? static_cast<char>(digit - 'A' + 'a') : digit;
    }
    return text;
}

std::string EscapedCharacter(char32_t codePoint) {
    return codePoint <= 0xFFFF ? Escaped('u', codePoint, 4) : Escaped('U', codePoint, 8);
}

} // namespace

bool Converter::Convert(std::FILE* file, std::string_view name) {
    bool converted = true;
    if (decoding_) {
        Decode(name, file, converted);
    } else {
        Encode(name, file, converted);
    }
    return converted;
}

void Converter::Decode(std::string_view name, std::FILE* file, bool& converted) {
    cli::TextPlace place;
    const DecoderOf decoder{charset_};
    const std::string set(charset_.Name());
    ReadPieces(file, name, [&](std::string_view piece, bool last, bool& more) {
        // Written in place: a piece's UTF-8 fits one Room (kPieceSize), and a local
        // pointer stays in a register where the output's own would be read each time.
        char* room = output_.Room(4 * piece.size());
        char* out = room;
        const std::size_t taken = DecodePiece(
            decoder, piece, last, place,
            [&out](char32_t codePoint, std::size_t, const auto&) {
                out += Utf8::Encode(codePoint, out);
                return true;
            },
            [&](std::string_view bytes, const cli::Place& at) {
                output_.Commit(static_cast<std::size_t>(out - room));
                const bool goOn = BadBytes(name, at, bytes, set, converted);
                room = out = output_.Room(4 * piece.size());
                return goOn;
            },
            stopped_);
        output_.Commit(static_cast<std::size_t>(out - room));
        more = !stopped_;
        return taken;
    });
}

void Converter::Encode(std::string_view name, std::FILE* file, bool& converted) {
    cli::TextPlace place;
    ReadPieces(file, name, [&](std::string_view piece, bool last, bool& more) {
        const std::size_t taken = DecodePiece(
            DecodeUtf8, piece, last, place,
            [&](char32_t codePoint, std::size_t, const auto& where) {
                const CharsetBytes bytes = charset_.Encode(codePoint);
                if (bytes.size != 0) {
                    output_.Append(bytes.View());
                    return true;
                }
                const cli::Place& at = where();
                messages_.Write(cli::Substitute(
                    cli::Tr("{1}:{2}: {3} (byte offset {4})"),
                    {name, cli::LineColumn(at),
                     NotFoundMessage(Row::OfCharacter(codePoint, charset_), charset_),
                     std::to_string(at.offset)}));
                converted = false;
                if (policy_ == ErrorPolicy::kReplace) {
                    output_.Append('?');
                } else if (policy_ == ErrorPolicy::kEscape) {
                    output_.Append(EscapedCharacter(codePoint));
                }
                return policy_ != ErrorPolicy::kStrict;
            },
            [&](std::string_view bytes, const cli::Place& at) {
                return BadBytes(name, at, bytes, "UTF-8", converted);
            },
            stopped_);
        more = !stopped_;
        return taken;
    });
}

bool Converter::BadBytes(std::string_view name, const cli::Place& at, std::string_view bytes,
                         std::string_view set, bool& converted) {
    messages_.Write(BadBytesMessage(name, at, bytes, set));
    converted = false;
    switch (policy_) {
    case ErrorPolicy::kReplace:
        output_.Append(decoding_ ? std::string_view("\xEF\xBF\xBD") : std::string_view("?"));
        break;
    case ErrorPolicy::kEscape:
        for (const char byte : bytes) {
            output_.Append(Escaped('x', static_cast<unsigned char>(byte), 2));
        }
        break;
    case ErrorPolicy::kStrict:
    case ErrorPolicy::kSkip:
        break;
    }
    return policy_ != ErrorPolicy::kStrict;
}

} // namespace gbcode::lookup
