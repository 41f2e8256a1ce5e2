#include "convert/Recode.h"

#include "core/AsciiDigits.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace gbcode::convert {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr char32_t kBomCharacter = 0xFEFF;
constexpr char32_t kReplacement = 0xFFFD;
// Read a block at a time; what a block's end cuts of a sequence, at most three bytes, is
// read again at the start of the next.
constexpr std::size_t kBlockSize = 1 << 16;
constexpr std::size_t kMostCarried = 4;

// The character or the bad sequence at the start of a non-empty text in an encoding; 0
// when it may be a character cut by the end of bytes, unless last.
DecodedBytes DecodeNext(const Encoding& encoding, std::string_view bytes, bool last) {
    if (encoding.gb) {
        return encoding.gb->DecodeNext(bytes, last);
    }
    const Utf8::Decoded decoded = Utf8::DecodeNext(bytes);
    if (decoded.length > 0) {
        return {decoded.length, decoded.codePoint};
    }
    // A sequence cut by the end of the text is bad whole, as is a maximal subpart before
    // the byte that breaks it, as Python reads them.
    if (decoded.length == 0) {
        return {last ? -static_cast<int>(bytes.size()) : 0, 0};
    }
    return {-static_cast<int>(Utf8::BadLength(bytes)), 0};
}

// The characters at the start of a text that convert as they are, in the core's loops,
// written at out (room for twice the text's bytes).
Charset::Run Common(const Encoding& from, const Encoding& to, std::string_view text, char* out) {
    if (from.gb) {
        return to.gb ? Charset::Run{0, 0} : from.gb->DecodeToUtf8(text, out);
    }
    if (to.gb) {
        return to.gb->EncodeUtf8(text, out);
    }
    const std::size_t valid = Utf8::ValidLength(text);
    std::memcpy(out, text.data(), valid);
    return {valid, valid};
}

// What a block becomes, in a buffer of its own: at most four bytes for each byte read
// (an escaped bad byte), and a byte-order mark.
class Made {
public:
    explicit Made(std::size_t blockSize) : bytes_(new char[4 * blockSize + kBom.size()]) {}

    // Room for twice as many bytes as a text has, which Commit then takes.
    char* Room() { return bytes_.get() + used_; }
    void Commit(std::size_t size) { used_ += size; }
    void Append(std::string_view bytes) {
        std::memcpy(bytes_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    void Append(char byte) { bytes_[used_++] = byte; }
    std::string_view View() const { return {bytes_.get(), used_}; }
    void Clear() { used_ = 0; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t used_ = 0;
};

// Python's escapes: lower-case digits, \x for a byte, \u or \U for a code point.
void AppendEscaped(Made& out, char kind, std::uint32_t value, int digits) {
    out.Append('\\');
    out.Append(kind);
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        const char digit = AsciiDigits::kHexDigits[value >> shift & 0xF];
        out.Append(digit >= 'A' ? static_cast<char>(digit - 'A' + 'a') : digit);
    }
}

// Writes a character in an encoding; false when it has no bytes for it.
bool Append(Made& out, const Encoding& encoding, char32_t character) {
    if (!encoding.gb) {
        out.Commit(static_cast<std::size_t>(Utf8::Encode(character, out.Room())));
        return true;
    }
    const CharsetBytes bytes = encoding.gb->Encode(character);
    out.Append(bytes.View());
    return bytes.size != 0;
}

// Moves place past bytes that are whole characters and bad sequences: a line end is the
// byte 0A in every encoding, so only what follows the last one is decoded for the column.
void Follow(const Encoding& encoding, std::string_view bytes, cli::TextPlace& place) {
    std::size_t from = 0;
    for (std::size_t end; (end = bytes.find('\n', from)) != std::string_view::npos;) {
        place.Pass('\n', end + 1 - from);
        from = end + 1;
    }
    while (from < bytes.size()) {
        const DecodedBytes decoded = DecodeNext(encoding, bytes.substr(from), true);
        const auto length =
            static_cast<std::size_t>(decoded.length < 0 ? -decoded.length : decoded.length);
        place.Pass(decoded.length > 0 ? decoded.codePoint : 0, length);
        from += length;
    }
}

// The lines that hold a character beyond ASCII.
class ChineseLines {
public:
    void Character(char32_t character) {
        if (character == '\n') {
            lines_ += chinese_ ? 1 : 0;
            chinese_ = false;
        } else if (character >= 0x80) {
            chinese_ = true;
        }
    }
    // Whole characters of UTF-8 or a GB set, in which every byte beyond ASCII is part of
    // a character beyond it: eight bytes at a time where no line ends among them.
    void Characters(std::string_view bytes) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
        std::size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            const std::uint64_t lineEnds = word ^ (kOnes * '\n');
            if (((lineEnds - kOnes) & ~lineEnds & kHighBits) == 0) {
                chinese_ = chinese_ || (word & kHighBits) != 0;
                continue;
            }
            for (std::size_t j = i; j < i + 8; ++j) {
                Character(static_cast<unsigned char>(bytes[j]));
            }
        }
        for (; i < bytes.size(); ++i) {
            Character(static_cast<unsigned char>(bytes[i]));
        }
    }
    std::uint64_t Count() const { return lines_ + (chinese_ ? 1 : 0); }

private:
    std::uint64_t lines_ = 0;
    bool chinese_ = false;
};

// Hands the new content to out only from where it differs from the file's bytes: a
// file in its target encoding already has nothing written.
class Emitter {
public:
    Emitter(const ReadAt& read, NewContent* out) : read_(read), out_(out) {}

    // What was made of the file's bytes input, which start at offset in it.
    void Emit(std::string_view made, std::string_view input, std::uint64_t offset) {
        if (out_ == nullptr) {
            return;
        }
        if (same_ && at_ >= offset && at_ - offset + made.size() <= input.size() &&
            input.substr(at_ - offset, made.size()) == made) {
            at_ += made.size();
            return;
        }
        Differ();
        out_->Write(made);
    }

    // Whether the new content is the file's bytes, of which there are size; else all of
    // it has been written.
    bool Same(std::uint64_t size) {
        if (same_ && at_ == size) {
            return true;
        }
        Differ();
        return false;
    }

private:
    // Writes the bytes so far the same as the file's.
    void Differ() {
        if (!same_) {
            return;
        }
        same_ = false;
        std::string bytes(kBlockSize, '\0');
        for (std::uint64_t offset = 0; offset < at_;) {
            const std::size_t got =
                read_(offset, bytes.data(),
                      static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, at_ - offset)));
            if (got == 0) {
                break;
            }
            out_->Write(std::string_view(bytes).substr(0, got));
            offset += got;
        }
    }

    const ReadAt& read_;
    NewContent* out_;
    bool same_ = true;
    std::uint64_t at_ = 0; // of the new content, all the same as the file's
};

// How one reading of a file goes.
struct Reading {
    Encoding from;
    // None: the bytes are only checked.
    NewContent* out = nullptr;
    // Given up at the first bad sequence (--from=auto tries the next encoding).
    bool tried = false;
    // For the problems of the reading --from=auto falls back on: see Problem.
    bool notOther = false;
    Encoding other{};
};

constexpr std::uint64_t kWhole = UINT64_MAX;

// Reads the file as reading says, into recoded (but from); returns the offset of the
// first bad sequence, or kWhole. A reading tried, or one that only checks, stops there.
std::uint64_t Read(const ReadAt& read, const Options& options, const Reading& reading,
                   Recoded& recoded) {
    const Encoding& from = reading.from;
    const Encoding& to = reading.out != nullptr ? options.to : Encoding{};
    const bool strict = options.errors == ErrorPolicy::kStrict;
    // Whether the core has a loop for the common characters (between GB sets, none).
    const bool fast = !from.gb || !to.gb;
    recoded.outcome = Recoded::Outcome::kConverted;
    recoded.problems.clear();
    Emitter emitter(read, reading.out);
    ChineseLines chinese;
    cli::TextPlace place;
    std::vector<char> buffer(kBlockSize + kMostCarried);
    Made made(buffer.size());
    std::uint64_t offset = 0; // of buffer's first byte in the file
    std::size_t carried = 0;
    // A character the target lacks leaves the file; a reading tried reads on, to know
    // whether it is the file's.
    bool leftOver = false;
    std::uint64_t firstBad = kWhole;
    for (bool first = true;; first = false) {
        const std::size_t got = read(offset + carried, buffer.data() + carried, kBlockSize);
        const bool last = got < kBlockSize;
        const std::string_view piece(buffer.data(), carried + got);
        std::size_t position = 0;
        std::size_t followed = 0; // where place is
        const auto where = [&] {
            Follow(from, piece.substr(followed, position - followed), place);
            followed = position;
            return place.Next();
        };
        if (first) {
            bool bom = false;
            if (!piece.empty()) {
                const DecodedBytes decoded = DecodeNext(from, piece, last);
                if (decoded.length > 0 && decoded.codePoint == kBomCharacter) {
                    bom = true;
                    position = followed = static_cast<std::size_t>(decoded.length);
                    place.Skip(position);
                }
            }
            if (!to.gb && (options.bom == Bom::kAdd || (options.bom == Bom::kKeep && bom))) {
                made.Append(kBom);
            }
        }
        while (position < piece.size()) {
            if (!leftOver && fast) {
                const Charset::Run run = Common(from, to, piece.substr(position), made.Room());
                made.Commit(run.written);
                chinese.Characters(piece.substr(position, run.read));
                position += run.read;
                if (position == piece.size()) {
                    break;
                }
            }
            const DecodedBytes decoded = DecodeNext(from, piece.substr(position), last);
            if (decoded.length == 0) {
                break;
            }
            if (decoded.length < 0) {
                const std::string_view bytes =
                    piece.substr(position, static_cast<std::size_t>(-decoded.length));
                firstBad = std::min(firstBad, offset + position);
                if (reading.tried || reading.out == nullptr) {
                    return firstBad;
                }
                recoded.problems.push_back({.place = where(),
                                            .bytes = std::string(bytes),
                                            .encoding = from,
                                            .notOther = reading.notOther,
                                            .other = reading.other});
                if (strict) {
                    recoded.outcome = Recoded::Outcome::kLeft;
                    return firstBad;
                }
                if (options.errors == ErrorPolicy::kEscape) {
                    for (const char byte : bytes) {
                        AppendEscaped(made, 'x', static_cast<unsigned char>(byte), 2);
                    }
                } else if (!Append(made, to, kReplacement)) {
                    made.Append('?');
                }
                place.Pass(0, bytes.size());
                position += bytes.size();
                followed = position;
                continue;
            }
            const char32_t character = decoded.codePoint;
            chinese.Character(character);
            if (!leftOver && !Append(made, to, character)) {
                recoded.problems.push_back(
                    {.place = where(), .character = character, .encoding = to});
                if (strict) {
                    recoded.outcome = Recoded::Outcome::kLeft;
                    if (!reading.tried) {
                        return firstBad;
                    }
                    leftOver = true;
                } else if (options.errors == ErrorPolicy::kEscape) {
                    AppendEscaped(made, character <= 0xFFFF ? 'u' : 'U', character,
                                  character <= 0xFFFF ? 4 : 8);
                } else {
                    made.Append('?');
                }
            }
            position += static_cast<std::size_t>(decoded.length);
        }
        if (!leftOver) {
            emitter.Emit(made.View(), piece.substr(0, position), offset);
        }
        made.Clear();
        if (last) {
            offset += position;
            break;
        }
        Follow(from, piece.substr(followed, position - followed), place);
        std::memmove(buffer.data(), piece.data() + position, piece.size() - position);
        carried = piece.size() - position;
        offset += position;
    }
    recoded.linesWithChinese = chinese.Count();
    if (!leftOver && emitter.Same(offset) && recoded.problems.empty()) {
        recoded.outcome = Recoded::Outcome::kAlready;
    }
    return firstBad;
}

} // namespace

Recoded Recode(const ReadAt& read, const Options& options, NewContent& out) {
    Recoded recoded;
    if (options.from) {
        recoded.from = *options.from;
        Read(read, options, {.from = *options.from, .out = &out}, recoded);
        return recoded;
    }
    const Encoding& to = options.to;
    const Encoding gb2312{Charset(Charset::kGb2312)};
    const Encoding gbk{Charset(Charset::kGbk)};
    const Encoding gb18030{Charset(Charset::kGb18030, options.edition)};
    const auto whole = [&](const Encoding& encoding) {
        Recoded checked;
        return Read(read, options, {.from = encoding}, checked) == kWhole;
    };
    // UTF-8 when it is UTF-8 whole; else the smallest GB set that reads it whole.
    std::array<std::uint64_t, 4> reach{};
    const std::array<Encoding, 4> readings = {Encoding{}, gb2312, gbk, gb18030};
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const Encoding& encoding = readings[i];
        // A GB text that the target set reads whole is the target's already: its bytes
        // are what the target has them as.
        if (encoding.gb && to.gb && i == 1 && whole(to)) {
            recoded = {};
            recoded.from = to;
            for (const Encoding& gb : {gb2312, gbk, gb18030}) {
                if (gb == to || whole(gb)) {
                    recoded.from = gb;
                    break;
                }
            }
            return recoded;
        }
        recoded.from = encoding;
        reach[i] = Read(read, options, {.from = encoding, .out = &out, .tried = true}, recoded);
        if (reach[i] == kWhole) {
            return recoded;
        }
        out.Drop();
    }
    // Each reading decodes the bytes up to its first bad one; of the GB sets the one that
    // goes furthest, GBK's when they go as far, is read; UTF-8's when it goes further still.
    const std::uint64_t gbReach = std::max(reach[2], reach[3]);
    const Encoding& gb = reach[3] > reach[2] ? gb18030 : gbk;
    recoded = {};
    const Reading reading =
        reach[0] > gbReach
            ? Reading{.from = Encoding{}, .out = &out, .notOther = true, .other = gb}
            : Reading{.from = gb, .out = &out, .notOther = true, .other = Encoding{}};
    recoded.from = reading.from;
    Read(read, options, reading, recoded);
    return recoded;
}

} // namespace gbcode::convert
