#pragma once

#include "cli/TextPlace.h"
#include "core/Charset.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The files of a source tree as the command-line programs that read or rewrite one take
// them: binary or text, and a text in which encoding. One rule, so that a file the font
// maker reads as GBK is the one the converter rewrites from GBK.
namespace gbcode::cli {

enum class TextEncoding { kUtf8, kGb2312, kGbk, kGb18030 };

// The encodings a source tree's text files are tried in, in this order: a file valid in
// UTF-8 as a whole is UTF-8 (ASCII among them), else one valid in GBK as a whole is GBK.
inline constexpr std::array<TextEncoding, 2> kUtf8OrGbk = {TextEncoding::kUtf8, TextEncoding::kGbk};

// "UTF-8", "GB2312", "GBK", "GB 18030".
std::string_view NameOf(TextEncoding encoding);

// What a binary file is told by, read from its start; grep's first read is as large.
inline constexpr std::size_t kFirstBlockSize = 32768;

// The mark some editors put at the start of a UTF-8 text: no character of it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a file is:
// - binary, as grep -r decides: its first block holds a NUL byte, or its very first
//   character is none in any of the encodings tried; a sparse or huge binary file costs
//   that block;
// - text in the first of the encodings tried that reads it whole. A file that starts
//   with kByteOrderMark is tried in UTF-8 only, when UTF-8 is tried at all, and the mark
//   is no character;
// - neither: text at its start, but no encoding reads it whole.
struct TextKind {
    enum Kind { kBinary, kText, kNeither };
    Kind kind = kText;
    // kText: the encoding that reads the whole file.
    TextEncoding encoding = TextEncoding::kUtf8;
    bool byteOrderMark = false;
    // Where the readings that failed stopped: the farthest any of them got, in the
    // LINE:COLUMN of that reading. kNeither: of all the encodings tried, so that no
    // encoding reads on from there; kText: of those tried before the one that read it.
    Place bad;
};

// A file that failed part of the way, with the system's errno.
struct Unreadable {
    int error;
};

// An open file's bytes, from the start again as often as asked: a file that cannot seek
// (a FIFO, a pipe) is kept in memory as it is read, for that.
class FileBytes {
public:
    explicit FileBytes(std::FILE* file);

    // Up to size bytes, fewer only at the end. Throws Unreadable.
    std::size_t Read(char* to, std::size_t size);
    void Restart();

private:
    std::FILE* file_;
    // Where the file was when given, or -1 when it cannot seek.
    long start_;
    std::string kept_;
    std::size_t replayed_ = 0;
};

// Whether the first block of a file (all of it, when it is shorter) shows it binary.
bool IsBinaryStart(std::string_view firstBlock, std::span<const TextEncoding> tried);

namespace detail {

// The character at the start of bytes in one encoding, as Charset::DecodeNext has it.
struct Utf8Decoder {
    DecodedBytes operator()(std::string_view bytes, bool last) const {
        const Utf8::Decoded decoded = Utf8::DecodeNext(bytes);
        return {decoded.length == 0 && last ? -1 : decoded.length, decoded.codePoint};
    }
};
inline Charset CharsetOf(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::kGbk:
        return Charset(Charset::kGbk);
    case TextEncoding::kGb18030:
        return Charset(Charset::kGb18030);
    default:
        return Charset(Charset::kGb2312);
    }
}
struct CharsetDecoder {
    Charset charset;
    DecodedBytes operator()(std::string_view bytes, bool last) const {
        return charset.DecodeNext(bytes, last);
    }
};

// Hands each character of bytes (read from the start, a mark skipped) to each; returns
// whether all of them are characters, and leaves place at the first byte that is none.
template <typename Decoder, typename Each>
bool ReadEncoded(FileBytes& bytes, std::size_t skipped, const Decoder& decode, Each& each,
                 TextPlace& place) {
    constexpr std::size_t kPieceSize = 1 << 16;
    std::vector<char> buffer(kPieceSize + Utf8::kMaxLength);
    bytes.Read(buffer.data(), skipped);
    place.Skip(skipped);
    std::size_t carried = 0;
    for (;;) {
        const std::size_t read = bytes.Read(buffer.data() + carried, kPieceSize);
        const bool end = read < kPieceSize;
        const std::string_view piece(buffer.data(), carried + read);
        std::size_t i = 0;
        while (i < piece.size()) {
            const DecodedBytes decoded = decode(piece.substr(i), end);
            if (decoded.length == 0) {
                break;
            }
            if (decoded.length < 0) {
                return false;
            }
            const Place at = place.Next();
            place.Pass(decoded.codePoint, static_cast<std::size_t>(decoded.length));
            each(decoded.codePoint, at);
            i += static_cast<std::size_t>(decoded.length);
        }
        if (end) {
            return true;
        }
        std::copy(piece.begin() + static_cast<std::ptrdiff_t>(i), piece.end(), buffer.begin());
        carried = piece.size() - i;
    }
}

} // namespace detail

// Reads an open file by the rule of TextKind, in the encodings tried in their order.
// Before each reading, start(TextEncoding) tells the encoding; then each(char32_t, const
// Place&) takes every character with its place, up to the first byte that is none. So a
// reader keeps what it is given between start and a kText answer only: the characters
// of a reading that fails, part of the file, are no text of it. Nothing is given for a
// binary file. Memory stays the same whatever the file's size (but for a file that
// cannot seek). Throws Unreadable.
template <typename Start, typename Each>
TextKind ReadText(std::FILE* file, std::span<const TextEncoding> tried, Start&& start,
                  Each&& each) {
    FileBytes bytes(file);
    std::string first(kFirstBlockSize, '\0');
    first.resize(bytes.Read(first.data(), first.size()));
    TextKind kind;
    if (IsBinaryStart(first, tried)) {
        kind.kind = TextKind::kBinary;
        return kind;
    }
    kind.byteOrderMark = first.starts_with(kByteOrderMark) &&
                         std::find(tried.begin(), tried.end(), TextEncoding::kUtf8) != tried.end();
    bool farthestSet = false;
    for (const TextEncoding encoding : tried) {
        if (kind.byteOrderMark && encoding != TextEncoding::kUtf8) {
            continue;
        }
        bytes.Restart();
        start(encoding);
        TextPlace place;
        const bool whole =
            encoding == TextEncoding::kUtf8
                ? detail::ReadEncoded(bytes, kind.byteOrderMark ? kByteOrderMark.size() : 0,
                                      detail::Utf8Decoder{}, each, place)
                : detail::ReadEncoded(bytes, 0, detail::CharsetDecoder{detail::CharsetOf(encoding)},
                                      each, place);
        if (whole) {
            kind.encoding = encoding;
            return kind;
        }
        if (!farthestSet || place.Next().offset > kind.bad.offset) {
            kind.bad = place.Next();
            farthestSet = true;
        }
    }
    kind.kind = TextKind::kNeither;
    return kind;
}

// What a file is, its characters read and left.
TextKind ExamineText(std::FILE* file, std::span<const TextEncoding> tried);

} // namespace gbcode::cli
