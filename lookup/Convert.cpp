#include "lookup/Convert.h"

#include "cli/Localisation.h"
#include "cli/TextPlace.h"
#include "core/AsciiDigits.h"
#include "core/Utf8.h"
#include "lookup/ByteText.h"
#include "lookup/NotFound.h"
#include "lookup/Row.h"

#include <cstring>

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

// As Python's backslashreplace writes a character: \x for U+0080-U+00FF too.
std::string EscapedCharacter(char32_t codePoint) {
    if (codePoint <= 0xFF) {
        return Escaped('x', codePoint, 2);
    }
    return codePoint <= 0xFFFF ? Escaped('u', codePoint, 4) : Escaped('U', codePoint, 8);
}

} // namespace

bool Converter::Convert(std::FILE* file, std::string_view name) {
    bool converted = true;
    if (from_) {
        Read(DecoderOf{*from_}, from_->Name(), name, file, converted);
    } else {
        Read(Utf8Decoder{}, "UTF-8", name, file, converted);
    }
    return converted;
}

template <bool toUtf8> bool Converter::Write(char32_t codePoint, char*& out) const {
    if (toUtf8 || !to_) {
        out += Utf8::Encode(codePoint, out);
        return true;
    }
    // GBK's bytes straight from its inline table, as Charset::Encode has them; the
    // others through Charset.
    if (to_->set == Charset::kGbk) {
        const int bytes = Cp936::BytesOf(codePoint);
        if (bytes > 0xFF) {
            out[0] = static_cast<char>(bytes >> 8);
            out[1] = static_cast<char>(bytes & 0xFF);
            out += 2;
        } else if (bytes >= 0) {
            *out++ = static_cast<char>(bytes);
        }
        return bytes >= 0;
    }
    const CharsetBytes bytes = to_->Encode(codePoint);
    std::memcpy(out, bytes.bytes.data(), bytes.bytes.size());
    out += bytes.size;
    return bytes.size != 0;
}

template <bool toUtf8, typename Decoder>
void Converter::ReadTo(const Decoder& decoder, std::string_view set, std::string_view name,
                       std::FILE* file, bool& converted) {
    cli::TextPlace place;
    ReadPieces(file, name, [&](std::string_view piece, bool last, bool& more) {
        // Written in place: a piece's bytes fit one Room (kPieceSize) at four bytes a
        // byte, the most any character takes for each of its bytes; a local pointer stays
        // in a register where the output's own would be read each time.
        char* room = output_.Room(4 * piece.size());
        char* out = room;
        // What does not convert is written through the output, after what is in room.
        const auto aside = [&](const auto& write) {
            output_.Commit(static_cast<std::size_t>(out - room));
            const bool goOn = write();
            room = out = output_.Room(4 * piece.size());
            return goOn;
        };
        // The common characters of UTF-8 to a GB set and back in the core's loops.
        // (toUtf8 has a set to read from.)
        const auto common = [&](std::string_view rest) -> std::size_t {
            Charset::Run run{0, 0};
            if (toUtf8) {
                run = from_->DecodeToUtf8(rest, out);
            } else if (!from_) {
                run = to_->EncodeUtf8(rest, out);
            }
            out += run.written;
            return run.read;
        };
        const std::size_t taken = DecodePiece(
            decoder, piece, last, place, common,
            [&](char32_t codePoint, std::size_t, const auto& where) {
                return Write<toUtf8>(codePoint, out) ||
                       aside([&] { return Unwritable(name, where(), codePoint, converted); });
            },
            [&](std::string_view bytes, const cli::Place& at) {
                return aside([&] { return BadBytes(name, at, bytes, set, converted); });
            },
            stopped_);
        output_.Commit(static_cast<std::size_t>(out - room));
        more = !stopped_;
        return taken;
    });
}

bool Converter::BadBytes(std::string_view name, const cli::Place& at, std::string_view bytes,
                         std::string_view set, bool& converted) {
    messages_.Write(BadBytesMessage(name, at, bytes, set));
    converted = false;
    switch (policy_) {
    case ErrorPolicy::kReplace: {
        // U+FFFD where the set has it, else "?", as Python's replace decoding then
        // encoding writes.
        char replacement[Utf8::kMaxLength];
        char* end = replacement;
        output_.Append(
            Write<false>(0xFFFD, end)
                ? std::string_view(replacement, static_cast<std::size_t>(end - replacement))
                : std::string_view("?"));
        break;
    }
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

bool Converter::Unwritable(std::string_view name, const cli::Place& at, char32_t codePoint,
                           bool& converted) {
    messages_.Write(cli::Substitute(cli::Tr("{1}:{2}: {3} (byte offset {4})"),
                                    {name, cli::LineColumn(at),
                                     NotFoundMessage(Row::OfCharacter(codePoint, *to_), *to_),
                                     std::to_string(at.offset)}));
    converted = false;
    if (policy_ == ErrorPolicy::kReplace) {
        output_.Append('?');
    } else if (policy_ == ErrorPolicy::kEscape) {
        output_.Append(EscapedCharacter(codePoint));
    }
    return policy_ != ErrorPolicy::kStrict;
}

} // namespace gbcode::lookup
