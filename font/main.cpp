// gbcode-font: dot-matrix glyphs of GB2312 characters for small displays, in the
// layouts their controllers take, from a font FreeType reads or from an HZK file.
#include "core/Cp936.h"
#include "core/Utf8.h"
#include "font/CommandLine.h"
#include "font/Error.h"
#include "font/Formats.h"
#include "font/FreeTypeFont.h"
#include "font/Hzk.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace gbcode::font {

namespace {

constexpr char kHelp[] =
    R"(Usage: gbcode-font --font=FILE [--size=N|WxH] [LAYOUT] [--format=FORMAT] [TEXT...]
       gbcode-font --font=FILE [--size=...] [LAYOUT] --all --format=bin > HZK16
       gbcode-font --hzk=FILE --size=N [--first-area=AA] [LAYOUT] [--format=...] [TEXT...]
       gbcode-font --help | --version

Makes the dot-matrix glyphs of the GB2312 characters of TEXT, or of standard input
(UTF-8) when no TEXT is given, each character once, in order of first appearance;
blanks, tabs and line ends are skipped.

  --font=FILE        the glyphs of a font FreeType reads (TrueType, OpenType, PCF,
                     BDF): its strike of that size if it has one, else its outlines
  --hzk=FILE         the glyphs of a file in GB2312 order, 94 glyphs an area, each
                     its rows of dots padded to whole bytes (as HZK16)
  --size=N, WxH      glyphs of N x N dots, or W x H, each 8 to 64 (default 16)
  --first-area=AA    the file's first area, 01 (the default) or 16 for the 24-dot
                     HZK files without the symbols; with --all, the first area made
  --all              every position of the areas from --first-area to 87 in order,
                     empty glyphs where there is no character: an HZK file
  --scan=rows        each row left to right, 8 dots across a byte (the default)
  --scan=columns     each column top to bottom, 8 dots down a byte
  --scan=pages       pages of 8 rows, in each a byte of 8 dots down a column, left
                     to right (SSD1306, ST7565)
  --bit-order=msb    the first dot of a byte in its highest bit (the default)
  --bit-order=lsb    the first dot of a byte in its lowest bit
  --invert           lit dots 0, the others 1
  --format=c         a C array of the glyphs, in the order of their internal codes,
                     and a sorted array of the codes (the default)
  --format=bin       the glyphs' bytes alone
  --format=text      each glyph drawn with █ (a 1 bit) and · under its codes
  --format=bdf       a BDF font of the glyphs, by Unicode code point
  --name=PREFIX      the prefix of the C names (default gbfont: GBFONT_WIDTH, ...)

The layout sets the bytes of the c and bin formats; --invert applies to all four.

Exit status: 0; 1 when a character is outside GB2312 or has no glyph (it is named
and left out); 2 for bad input.

Examples:
  gbcode-font --font=/usr/share/fonts/truetype/arphic/uming.ttc 你好
  gbcode-font --font=/usr/share/fonts/truetype/arphic/uming.ttc --all --format=bin > HZK16
  gbcode-font --hzk=HZK16 --size=16 --scan=pages --bit-order=lsb 温度 < /dev/null
)";

bool IsSkipped(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The characters of a text, each once, in order of first appearance.
class Characters {
public:
    // Adds those at the start of a text, up to the first byte that is not part of a
    // whole character, and returns where it stopped.
    std::size_t Add(std::string_view text) {
        std::size_t position = 0;
        while (position < text.size()) {
            const Utf8::Decoded decoded = Utf8::DecodeNext(text.substr(position));
            if (decoded.length <= 0) {
                break;
            }
            position += static_cast<std::size_t>(decoded.length);
            if (!IsSkipped(decoded.codePoint) && seen_.insert(decoded.codePoint).second) {
                inOrder_.push_back(decoded.codePoint);
            }
        }
        return position;
    }

    // Standard input, piece by piece: a character cut at the end of a piece is carried
    // into the next.
    void AddStandardInput() {
        constexpr std::size_t kPieceSize = 1 << 16;
        std::vector<char> buffer(kPieceSize + Utf8::kMaxLength);
        std::size_t carried = 0;
        std::size_t offset = 0; // of buffer[0] in the input
        for (;;) {
            const std::size_t read = std::fread(buffer.data() + carried, 1, kPieceSize, stdin);
            if (read == 0 && std::ferror(stdin)) {
                throw Error("standard input: cannot be read");
            }
            const std::string_view piece(buffer.data(), carried + read);
            const std::size_t added = Add(piece);
            const std::string_view rest = piece.substr(added);
            // What is left is either no character, or the start of one still to come.
            if (!rest.empty() && (read == 0 || Utf8::DecodeNext(rest).length != 0)) {
                throw Error("standard input: expected UTF-8, invalid at byte offset " +
                            std::to_string(offset + added));
            }
            if (read == 0) {
                return;
            }
            std::copy(rest.begin(), rest.end(), buffer.begin());
            carried = rest.size();
            offset += added;
        }
    }

    const std::vector<char32_t>& InOrder() const { return inOrder_; }

private:
    std::vector<char32_t> inOrder_;
    std::unordered_set<char32_t> seen_;
};

// A character as messages name it: "U+554A 啊", the character left out when it is a
// control character.
std::string Named(char32_t codePoint) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
    std::string name = hex;
    if (codePoint >= 0x20 && (codePoint < 0x7F || codePoint > 0x9F)) {
        char bytes[Utf8::kMaxLength];
        name += ' ';
        name.append(bytes, static_cast<std::size_t>(Utf8::Encode(codePoint, bytes)));
    }
    return name;
}

void Warn(const std::string& message) {
    std::fputs(("gbcode-font: " + message + "\n").c_str(), stderr);
}

// What is written: a glyph of a character, or, for an HZK file, an empty position.
struct Slot {
    Character character;
    bool empty;
};

class Run {
public:
    Run(const Options& options, GlyphSource& source, std::string sourceName)
        : options_(options), source_(source), sourceName_(std::move(sourceName)) {}

    // The glyphs to write; false when a character asked for is left out.
    std::vector<Slot> Slots() {
        std::vector<Slot> slots;
        if (options_.all) {
            constexpr int kLastArea = 87;
            // The drop-in HZK file keeps its empty positions; the other formats hold characters.
            const bool positions = options_.format == Format::kBin;
            for (int area = options_.firstArea; area <= kLastArea; ++area) {
                for (int position = 1; position <= 94; ++position) {
                    const auto lead = static_cast<unsigned char>(0xA0 + area);
                    const auto trail = static_cast<unsigned char>(0xA0 + position);
                    const Character character{Cp936::Gb2312Character(lead, trail),
                                              static_cast<std::uint16_t>(lead << 8 | trail)};
                    const bool has = character.codePoint != 0 && Found(character);
                    if (has || positions) {
                        slots.push_back({character, !has});
                    }
                }
            }
            return slots;
        }
        Characters characters;
        if (options_.texts.empty()) {
            characters.AddStandardInput();
        } else {
            for (const std::string& text : options_.texts) {
                characters.Add(text);
            }
        }
        for (const char32_t codePoint : characters.InOrder()) {
            const Character character{codePoint, Cp936::Gb2312Bytes(codePoint)};
            if (character.pair == 0) {
                Missing(Named(codePoint) + " is not in GB2312");
            } else if (Found(character)) {
                slots.push_back({character, false});
            }
        }
        if (InCodeOrder(options_.format)) {
            std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
                return a.character.pair < b.character.pair;
            });
        }
        return slots;
    }

    void Write(const std::vector<Slot>& slots, std::ostream& out) {
        const Glyphs glyphs{options_.width, options_.height, source_.Ascent(), options_.layout,
                            options_.name};
        const std::unique_ptr<GlyphWriter> writer = GlyphWriter::For(options_.format, glyphs, out);
        writer->Begin(slots.size());
        const Bitmap empty(options_.width, options_.height);
        for (const Slot& slot : slots) {
            if (slot.empty) {
                writer->Write(nullptr, empty);
                continue;
            }
            try {
                writer->Write(&slot.character, source_.Glyph(slot.character));
            } catch (const GlyphError& error) {
                // Already counted in: it keeps its place, empty.
                Missing(Describe(slot.character) + ": " + error.what());
                writer->Write(&slot.character, empty);
            }
        }
        writer->End();
    }

    bool Complete() const { return complete_; }

private:
    static std::string Describe(const Character& character) {
        char codes[16];
        std::snprintf(codes, sizeof codes, " (%s %04X)",
                      Cp936::AreaPositionCode(character.pair).c_str(), character.pair);
        return Named(character.codePoint) + codes;
    }

    bool Found(const Character& character) {
        if (source_.Has(character)) {
            return true;
        }
        Missing(Describe(character) + " has no glyph in " + sourceName_);
        return false;
    }

    void Missing(const std::string& message) {
        Warn(message);
        complete_ = false;
    }

    const Options& options_;
    GlyphSource& source_;
    std::string sourceName_;
    bool complete_ = true;
};

int RunProgram(const std::vector<std::string>& arguments) {
    try {
        const Options options = ParseCommandLine(arguments);
        if (options.mode != Mode::kGlyphs) {
            std::fputs(options.mode == Mode::kHelp ? kHelp : "gbcode-font " GBCODE_VERSION "\n",
                       stdout);
            return std::fflush(stdout) == 0 ? 0 : 2;
        }
        std::ifstream hzkStream;
        std::unique_ptr<GlyphSource> source;
        const std::string& path = options.fontPath.empty() ? options.hzkPath : options.fontPath;
        if (!options.fontPath.empty()) {
            source = std::make_unique<FreeTypeFont>(path, options.width, options.height);
        } else {
            hzkStream.open(path, std::ios::binary);
            if (!hzkStream) {
                throw Error("--hzk=" + path + ": cannot be read");
            }
            source = std::make_unique<HzkFile>(hzkStream, "--hzk=" + path, options.width,
                                               options.height, options.firstArea);
        }
        Run run(options, *source, path);
        const std::vector<Slot> slots = run.Slots();
        std::ios::sync_with_stdio(false);
        run.Write(slots, std::cout);
        if (!std::cout.flush()) {
            throw Error("standard output: cannot be written");
        }
        return run.Complete() ? 0 : 1;
    } catch (const Error& error) {
        Warn(error.what());
        return 2;
    }
}

} // namespace

} // namespace gbcode::font

int main(int argc, char** argv) {
    return gbcode::font::RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
