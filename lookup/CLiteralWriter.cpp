#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "core/Gb18030.h"
#include "lookup/HeldBytes.h"
#include "lookup/Writers.h"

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
