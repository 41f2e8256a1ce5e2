#include "font/writers/GlyphWriter.h"

#include "cli/CharacterName.h"
#include "cli/Error.h"
#include "cli/Localisation.h"
#include "font/writers/U8g2Font.h"

#include <cstdio>
#include <vector>

namespace gbcode::font {

namespace {

using cli::Substitute;
using cli::Tr;

constexpr std::size_t kBytesALine = 32;

std::string CodePoint(char32_t codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

// The bytes as a C string, as bdfconv writes them: octal escapes for control bytes, those
// above 126, '"', '\\', '?' (no trigraph) and digits (which would run on an escape before
// them); the font's closing 0 is the string's own. Appended to text: a font's string is
// several times its bytes.
void AppendLiteral(std::string& text, const std::vector<unsigned char>& bytes) {
    text.reserve(text.size() + bytes.size() * 4 + bytes.size() / kBytesALine * 5 + 8);
    text += "  \"";
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const unsigned char b = bytes[i];
        if (b < 32 || b > 126 || b == '"' || b == '\\' || b == '?' || (b >= '0' && b <= '9')) {
            text += '\\';
            for (int shift = b >= 64 ? 6 : b >= 8 ? 3 : 0; shift >= 0; shift -= 3) {
                text += static_cast<char>('0' + (b >> shift & 7));
            }
        } else {
            text += static_cast<char>(b);
        }
        if ((i + 1) % kBytesALine == 0 && i + 2 < bytes.size()) {
            text += "\"\n  \"";
        }
    }
    text += "\";\n";
}

std::string Named(const std::vector<U8g2Refused>& refused) {
    std::string names;
    for (const U8g2Refused& r : refused) {
        names += (names.empty() ? "" : ", ") + cli::CharacterName(r.codePoint);
    }
    return names;
}

// A font in u8g2's own format (u8g2_SetFont's), as bdfconv writes it: a C file of one
// const uint8_t array in U8G2_FONT_SECTION, or its bytes raw for a font loaded at run
// time. The glyphs are kept until the end, where the run widths that make the font
// smallest are chosen.
class U8g2Writer : public GlyphWriter {
public:
    U8g2Writer(const Glyphs& glyphs, cli::Output& out, bool raw)
        : name_(glyphs.name), most_(glyphs.most), leftOut_(glyphs.leftOut), out_(out), raw_(raw) {}

    void Begin(std::size_t count) override { glyphs_.reserve(count); }
    // Drawn formats are given no empty positions.
    void Write(const WrittenGlyph& glyph) override {
        glyphs_.push_back({glyph.character->codePoint,
                           {glyph.bitmap, glyph.left, glyph.bottom, glyph.advance16}});
    }
    void End() override;

private:
    std::string name_;
    std::size_t most_;
    std::function<void(const std::string&)> leftOut_;
    cli::Output& out_;
    bool raw_;
    std::vector<U8g2Glyph> glyphs_;
};

void U8g2Writer::End() {
    U8g2Fonts made;
    try {
        made = MakeU8g2Fonts(std::move(glyphs_), most_);
    } catch (const U8g2LimitTooSmall& small) {
        throw cli::Error(Substitute(Tr("--split={1}: a font of one of the glyphs takes {2} bytes"),
                                    {std::to_string(most_), std::to_string(small.Least())}));
    }
    if (raw_) {
        for (const U8g2Font& font : made.fonts) {
            out_.Append(std::string_view(reinterpret_cast<const char*>(font.bytes.data()),
                                         font.bytes.size()));
        }
    } else {
        std::size_t glyphs = 0;
        for (const U8g2Font& font : made.fonts) {
            glyphs += font.glyphs;
        }
        const bool several = made.fonts.size() > 1;
        const auto name = [&](std::size_t i) {
            return several ? name_ + "_" + std::to_string(i + 1) : name_;
        };
        std::string text =
            "/*\n  A u8g2 font made by gbcode-font, for u8g2_SetFont().\n  Glyphs: " +
            std::to_string(glyphs) + "\n";
        if (several) {
            text += "  Fonts, by the range of code points each holds:\n";
            for (std::size_t i = 0; i < made.fonts.size(); ++i) {
                const U8g2Font& font = made.fonts[i];
                text += "    " + name(i) + ": " + CodePoint(font.first) + "-" +
                        CodePoint(font.last) + ", " + std::to_string(font.glyphs) +
                        (font.glyphs == 1 ? " glyph, " : " glyphs, ") +
                        std::to_string(font.bytes.size()) + " bytes\n";
            }
        }
        text += "  BBX Build Mode: 0\n*/\n"
                "#if defined(__has_include)\n"
                "#if __has_include(\"u8g2.h\")\n"
                "#include \"u8g2.h\"\n"
                "#elif __has_include(\"clib/u8g2.h\")\n"
                "#include \"clib/u8g2.h\"\n"
                "#endif\n"
                "#else\n"
                "#include \"u8g2.h\"\n"
                "#endif\n";
        for (std::size_t i = 0; i < made.fonts.size(); ++i) {
            text += "\nconst uint8_t " + name(i) + "[" +
                    std::to_string(made.fonts[i].bytes.size()) + "] U8G2_FONT_SECTION(\"" +
                    name(i) + "\") =\n";
            AppendLiteral(text, made.fonts[i].bytes);
        }
        out_.Append(text);
    }
    std::vector<U8g2Refused> beyond;
    std::vector<U8g2Refused> large;
    for (const U8g2Refused& r : made.refused) {
        (r.why == U8g2Refusal::kBeyondBmp ? beyond : large).push_back(r);
    }
    std::string line;
    if (!large.empty()) {
        line = Substitute(Tr("too large for u8g2's fonts (a glyph at most 255 x 127 dots, its "
                             "offsets and advance -128 to 127, its record 255 bytes), left out: "
                             "{1}"),
                          {Named(large)});
    }
    if (!beyond.empty()) {
        line += (line.empty() ? "" : "; ") +
                Substitute(Tr("beyond U+FFFF, which u8g2's fonts cannot hold, left out: {1}"),
                           {Named(beyond)});
    }
    if (!line.empty() && leftOut_) {
        leftOut_(line);
    }
}

} // namespace

std::unique_ptr<GlyphWriter> MakeU8g2Writer(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<U8g2Writer>(glyphs, outputs.out, false);
}

std::unique_ptr<GlyphWriter> MakeU8g2BinWriter(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<U8g2Writer>(glyphs, outputs.out, true);
}

} // namespace gbcode::font
