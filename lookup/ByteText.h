#pragma once

#include "cli/Error.h"
#include "cli/Messages.h"
#include "cli/Output.h"
#include "cli/TextPlace.h"
#include "core/Charset.h"
#include "core/Utf8.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The byte texts that gbcode-lookup reads in a GB character set: standard input or the
// files of --input, piece by piece, each bad sequence named with its place.
namespace gbcode::lookup {

// A source that could not be read: its name and the system's reason. The run names it
// and reads the others.
class UnreadableSource : public cli::Error {
public:
    using cli::Error::Error;
};

// Hands each source to read(name, file) in turn, name being what messages call it:
// standard input (in) when files is empty, else each file ("-" standard input). One
// that cannot be opened or read, a folder among them, is named through messages with
// the system's reason and left; returns whether every one was read.
bool ForEachSource(const std::vector<std::string>& files, std::FILE* in,
                   const cli::Messages& messages,
                   const std::function<void(std::string_view name, std::FILE* file)>& read);

// A source's bytes piece by piece, what the previous take left in front of each:
// take(piece, last) returns how many bytes it took, all of them when last (the source
// has ended) or when it will read no more (then it also returns false through more).
// Throws UnreadableSource when a read fails.
using TakeBytes = std::function<std::size_t(std::string_view piece, bool last, bool& more)>;
// What a take may leave, a sequence cut at a piece's end, is at most four bytes; a piece
// is at most kPieceSize bytes and what was left, so that what a piece becomes at four
// bytes a byte at most fits in one cli::Output::Room.
inline constexpr std::size_t kMostCarried = 4;
inline constexpr std::size_t kPieceSize = cli::Output::kBufferSize / 4 - kMostCarried;
void ReadPieces(std::FILE* file, std::string_view name, const TakeBytes& take);

// "NAME:LINE:COLUMN: bytes 81 7F are not GBK (byte offset 57)", translated.
std::string BadBytesMessage(std::string_view name, const cli::Place& place, std::string_view bytes,
                            std::string_view set);

// Moves place past bytes that the decoder reads as whole characters and bad sequences:
// a line end is the byte 0A in every set (no sequence has it but a line end), so only
// the characters after the last one are decoded to count the column.
template <typename Decoder>
void PassDecoded(const Decoder& decoder, std::string_view bytes, cli::TextPlace& place) {
    std::size_t from = 0;
    for (std::size_t end; (end = bytes.find('\n', from)) != std::string_view::npos;) {
        place.Pass('\n', end + 1 - from);
        from = end + 1;
    }
    while (from < bytes.size()) {
        const DecodedBytes decoded = decoder(bytes.substr(from), true);
        const auto length =
            static_cast<std::size_t>(decoded.length < 0 ? -decoded.length : decoded.length);
        place.Pass(decoded.length > 0 ? decoded.codePoint : 0, length);
        from += length;
    }
}

// Decodes a piece of a byte text: the characters that common(rest) takes at the start of
// what is left, handled whole, it returning how many bytes it took (the common cases,
// which it handles in a loop of its own); each other character to character(codePoint,
// length, where), where() being the character's place, and each bad sequence to
// bad(bytes, place), either returning false to stop there. Moves place past all; the
// place is followed only when asked for, and once a piece, at its end, since characters
// are millions and places are wanted for a few. Returns the bytes taken: all but a
// sequence cut at the piece's end when more is to come, or up to and with the one where
// it stopped (stopped becomes true).
template <typename Decoder, typename Common, typename Character, typename Bad>
std::size_t DecodePiece(const Decoder& decoder, std::string_view piece, bool last,
                        cli::TextPlace& place, Common&& common, Character&& character, Bad&& bad,
                        bool& stopped) {
    std::size_t position = 0;
    std::size_t followed = 0; // where place is
    const auto where = [&]() -> const cli::Place& {
        PassDecoded(decoder, piece.substr(followed, position - followed), place);
        followed = position;
        return place.Next();
    };
    while (position < piece.size()) {
        position += common(piece.substr(position));
        if (position == piece.size()) {
            break;
        }
        const DecodedBytes decoded = decoder(piece.substr(position), last);
        if (decoded.length > 0) {
            const auto length = static_cast<std::size_t>(decoded.length);
            const bool goOn = character(decoded.codePoint, length, where);
            position += length;
            if (!goOn) {
                stopped = true;
                break;
            }
        } else if (decoded.length < 0) {
            const auto length = static_cast<std::size_t>(-decoded.length);
            const bool goOn = bad(piece.substr(position, length), where());
            place.Pass(0, length);
            position += length;
            followed = position;
            if (!goOn) {
                stopped = true;
                break;
            }
        } else {
            break;
        }
    }
    PassDecoded(decoder, piece.substr(followed, position - followed), place);
    return position;
}

// A character set's DecodeNext, for DecodePiece, inline in its loop.
struct DecoderOf {
    Charset charset;
    [[gnu::always_inline]] DecodedBytes operator()(std::string_view bytes, bool last) const {
        return charset.DecodeNext(bytes, last);
    }
};

// UTF-8's, for DecodePiece: a bad sequence is the start of a character that a byte
// breaks (Utf8::BadLength), or a byte that starts none.
DecodedBytes DecodeUtf8(std::string_view bytes, bool last);

// DecodeUtf8 for DecodePiece, its common cases (Utf8::DecodeNext's) inline in the loop.
struct Utf8Decoder {
    [[gnu::always_inline]] DecodedBytes operator()(std::string_view bytes, bool last) const {
        const Utf8::Decoded decoded = Utf8::DecodeNext(bytes);
        return decoded.length > 0 ? DecodedBytes{decoded.length, decoded.codePoint}
                                  : DecodeUtf8(bytes, last);
    }
};

} // namespace gbcode::lookup
