#include "font/writers/Codes.h"
#include "font/writers/GlyphWriter.h"

#include "core/AsciiDigits.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace gbcode::font {

namespace {

// Each glyph drawn with █ and ·, or in five shades, under a line of its codes.
class TextWriter : public GlyphWriter {
public:
    TextWriter(const Glyphs& glyphs, cli::Output& out) : glyphs_(glyphs), out_(out) {}

    void Begin(std::size_t) override {}
    void Write(const WrittenGlyph& glyph) override {
        const Bitmap& bitmap = glyph.bitmap;
        std::string text = first_ ? "" : "\n";
        first_ = false;
        text += Codes(*glyph.character) + " U+";
        AsciiDigits::AppendHex(text, static_cast<unsigned>(glyph.character->codePoint), 4);
        text += '\n';
        const Layout& layout = glyphs_.layout;
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                if (layout.bits == 1) {
                    text += BitOf(bitmap.At(x, y), layout) ? "█" : "·";
                } else {
                    // The nearest of five shades.
                    static constexpr std::array<std::string_view, 5> kShades = {" ", "░", "▒", "▓",
                                                                                "█"};
                    const int full = bitmap.MaxLevel();
                    text += kShades[static_cast<std::size_t>(
                        (LevelOf(bitmap.Level(x, y), layout) * 4 + full / 2) / full)];
                }
            }
            text += '\n';
        }
        out_.Append(text);
    }
    void End() override {}

private:
    Glyphs glyphs_;
    cli::Output& out_;
    bool first_ = true;
};

} // namespace

std::unique_ptr<GlyphWriter> MakeTextWriter(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<TextWriter>(glyphs, outputs.out);
}

} // namespace gbcode::font
