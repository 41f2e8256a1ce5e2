#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "core/Gb18030.h"
#include "lookup/HeldBytes.h"
#include "lookup/Writers.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace gbcode::lookup {

namespace {

using AsciiDigits::kHexDigits;

// The C escape "\xHH" of each byte, made once: a text's bytes are millions. Every byte
// is escaped, so no hex digit follows an escape to become part of it.
constexpr auto kEscapes = [] {
    std::array<std::array<char, 4>, 256> escapes{};
    for (std::size_t byte = 0; byte < escapes.size(); ++byte) {
        escapes[byte] = {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    }
    return escapes;
}();

// A literal longer than this is written as adjacent literals of kBytesALine each,
// which the compiler joins: compilers limit one piece of a literal (MSVC to some
// 16 KB), and lines of a few hundred characters read and diff well.
constexpr std::uint64_t kOneLineAtMost = 4096;
constexpr std::size_t kBytesALine = 64;

// No rows: the bytes of every character of the text in the character set, blanks and
// line ends too, as a C string literal, written at the end, once every character is
// known to have its bytes (the bytes are held till then, a quarter of the size of
// their escapes); when one has none, nothing.
class CLiteralWriter final : public WriterOf<CLiteralWriter> {
public:
    static constexpr bool kKeepsSeparators = true;

    CLiteralWriter(const Options& options, cli::Output& output)
        : WriterOf(options.charset), output_(output) {}

    // In GB2312, runs of ASCII and of the characters of three bytes in UTF-8 (all of
    // GB2312's ideographs) whose pairs are known, decoded and written in one loop: a
    // text's millions of characters are most of the run's time.
    // In the other sets the core's loop (Charset::EncodeUtf8).
    std::size_t WriteCommon(std::string_view text) {
        if (charset_ != Charset::kGb2312) {
            const std::string_view part = text.substr(0, HeldBytes::kMemoryLimit / 32);
            const Charset::Run run = charset_.EncodeUtf8(part, bytes_.Room(2 * part.size()));
            bytes_.Commit(run.written);
            return run.read;
        }
        constexpr std::size_t kAtATime = 1 << 15; // characters, at most two bytes each
        const auto* const start = reinterpret_cast<const unsigned char*>(text.data());
        const unsigned char* in = start;
        const unsigned char* const end = start + std::min(text.size(), 3 * kAtATime);
        char* const room = bytes_.Room(2 * kAtATime);
        char* out = room;
        const std::uint16_t* const known = pairs_.Known();
        while (end - in >= 3) {
            const unsigned char first = in[0];
            if (first < 0x80) {
                *out++ = static_cast<char>(first);
                ++in;
                continue;
            }
            if ((first & 0xF0) != 0xE0 || (in[1] & 0xC0) != 0x80 || (in[2] & 0xC0) != 0x80) {
                break;
            }
            // Below 0800 an overlong form; the pairs known are of valid characters alone,
            // so never of a surrogate.
            const auto codePoint =
                static_cast<char32_t>((first & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
            const std::uint16_t pair = codePoint >= 0x800 ? known[codePoint] : 0;
            if (pair == 0 || pair == PairsOfCodePoints::kNotLookedUp) {
                break;
            }
            out[0] = static_cast<char>(pair >> 8);
            out[1] = static_cast<char>(pair & 0xFF);
            out += 2;
            in += 3;
        }
        bytes_.Commit(static_cast<std::size_t>(out - room));
        return static_cast<std::size_t>(in - start);
    }

    // A character with bytes, the common case, without a row.
    bool WriteCharacter(char32_t character, std::uint16_t pair) {
        if (charset_ == Charset::kGb2312) {
            if (pair != 0) {
                char* room = bytes_.Room(2);
                room[0] = static_cast<char>(Cp936::LeadByte(pair));
                room[1] = static_cast<char>(Cp936::TrailByte(pair));
                bytes_.Commit(2);
                return true;
            }
        } else if (charset_ == Charset::kGb18030) {
            // Written in place; every scalar value has its bytes.
            char* room = bytes_.Room(Gb18030::kMaxLength);
            bytes_.Commit(static_cast<std::size_t>(Gb18030::Encode(
                character, reinterpret_cast<unsigned char*>(room), charset_.edition)));
            return true;
        }
        return WriterOf::WriteCharacter(character, pair);
    }

    void WriteRow(const Row& row) {
        char* room = bytes_.Room(row.internal.bytes.size());
        std::memcpy(room, row.internal.bytes.data(), row.internal.bytes.size());
        bytes_.Commit(static_cast<std::size_t>(row.internal.size));
    }

    void End() override {
        if (!notFound_.empty()) {
            return;
        }
        const std::uint64_t size = bytes_.size();
        lineBytes_ = size > kOneLineAtMost ? kBytesALine : kOneLineAtMost;
        if (size == 0) {
            output_.Append("\"\"\n");
        }
        bytes_.Drain([this](std::string_view bytes) {
            // Whole lines of a long literal, the common case, each of a size the
            // compiler knows.
            while (lineBytes_ == kBytesALine && inLine_ == 0 && bytes.size() >= kBytesALine) {
                WriteLine(bytes.data());
                bytes.remove_prefix(kBytesALine);
            }
            while (!bytes.empty()) {
                const std::string_view part = bytes.substr(0, lineBytes_ - inLine_);
                bytes.remove_prefix(part.size());
                WriteEscapes(part);
            }
        });
        if (inLine_ != 0) {
            output_.Append("\"\n");
        }
    }

private:
    // A whole line of kBytesALine bytes, "\x..."\n, written in place.
    void WriteLine(const char* bytes) {
        constexpr std::size_t kLineSize = 4 * kBytesALine + 3;
        char* const room = output_.Room(kLineSize);
        room[0] = '"';
        for (std::size_t i = 0; i < kBytesALine; ++i) {
            std::memcpy(room + 1 + 4 * i, kEscapes[static_cast<unsigned char>(bytes[i])].data(), 4);
        }
        room[kLineSize - 2] = '"';
        room[kLineSize - 1] = '\n';
        output_.Commit(kLineSize);
    }

    // Escapes written in place, up to the end of a line.
    void WriteEscapes(std::string_view part) {
        if (inLine_ == 0) {
            output_.Append('"');
        }
        constexpr std::size_t kBytesAtATime = cli::Output::kBufferSize / 4;
        for (std::size_t start = 0; start < part.size(); start += kBytesAtATime) {
            const std::string_view piece = part.substr(start, kBytesAtATime);
            char* room = output_.Room(4 * piece.size());
            for (const char byte : piece) {
                std::memcpy(room, kEscapes[static_cast<unsigned char>(byte)].data(), 4);
                room += 4;
            }
            output_.Commit(4 * piece.size());
        }
        inLine_ += part.size();
        if (inLine_ == lineBytes_) {
            output_.Append("\"\n");
            inLine_ = 0;
        }
    }

    cli::Output& output_;
    HeldBytes bytes_;
    std::size_t lineBytes_ = 0;
    std::size_t inLine_ = 0;
};

} // namespace

std::unique_ptr<RowWriter> MakeCLiteralWriter(const Options& options, cli::Output& output) {
    return std::make_unique<CLiteralWriter>(options, output);
}

} // namespace gbcode::lookup
