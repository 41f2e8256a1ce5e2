#include "font/writers/GlyphWriter.h"

#include "core/AsciiDigits.h"

#include <cstddef>
#include <string>
#include <vector>

namespace gbcode::font {

namespace {

// BDF 2.1, the glyphs at 72 dots an inch (a point a dot), each as wide as the cell.
class BdfWriter : public GlyphWriter {
public:
    BdfWriter(const Glyphs& glyphs, cli::Output& out) : glyphs_(glyphs), out_(out) {}

    void Begin(std::size_t count) override {
        const std::string width = std::to_string(glyphs_.width);
        const std::string height = std::to_string(glyphs_.height);
        const std::string descent = std::to_string(glyphs_.height - glyphs_.ascent);
        box_ = width + ' ' + height + " 0 -" + descent;
        // BDF 2.3 has levels of ink: the bits a dot follow the resolution on the SIZE line.
        const int bits = glyphs_.layout.bits;
        out_.Append(std::string(bits == 1 ? "STARTFONT 2.1\n" : "STARTFONT 2.3\n") +
                    "FONT -gbcode-" + glyphs_.name + "-medium-r-normal--" + height + '-' + height +
                    "0-72-72-c-" + width +
                    "0-ISO10646-1\n"
                    "SIZE " +
                    height + " 72 72" + (bits == 1 ? "" : ' ' + std::to_string(bits)) +
                    "\n"
                    "FONTBOUNDINGBOX " +
                    box_ +
                    "\n"
                    "STARTPROPERTIES 4\n"
                    "FONT_ASCENT " +
                    std::to_string(glyphs_.ascent) +
                    "\n"
                    "FONT_DESCENT " +
                    descent +
                    "\n"
                    "CHARSET_REGISTRY \"ISO10646\"\n"
                    "CHARSET_ENCODING \"1\"\n"
                    "ENDPROPERTIES\n"
                    "CHARS " +
                    std::to_string(count + (glyphs_.ascii ? kAsciiCount : 0)) + '\n');
    }

    void Write(const WrittenGlyph& glyph) override {
        const Character& character = *glyph.character;
        const Bitmap& bitmap = glyph.bitmap;
        std::string hex;
        AsciiDigits::AppendHex(hex, static_cast<unsigned>(character.codePoint), 4);
        // An ASCII glyph is half as wide as the font's box.
        const std::string width = std::to_string(bitmap.Width());
        std::string text = "STARTCHAR uni" + hex + "\nENCODING " +
                           std::to_string(character.codePoint) + "\nSWIDTH " +
                           std::to_string(bitmap.Width() * 1000 / glyphs_.height) + " 0\nDWIDTH " +
                           width + " 0\nBBX " + width + box_.substr(box_.find(' ')) + "\nBITMAP\n";
        // BDF's rows are HZK's: whole bytes, the first dot in the highest bits.
        const Layout rows{.scan = Scan::kRows,
                          .bitOrder = BitOrder::kMsb,
                          .invert = glyphs_.layout.invert,
                          .bits = glyphs_.layout.bits};
        std::vector<unsigned char> bytes(GlyphBytes(bitmap.Width(), bitmap.Height(), rows));
        Pack(bitmap, rows, bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            AsciiDigits::AppendHex(text, bytes[i], 2);
            if ((i + 1) % (bytes.size() / static_cast<std::size_t>(glyphs_.height)) == 0) {
                text += '\n';
            }
        }
        out_.Append(text + "ENDCHAR\n");
    }

    void End() override { out_.Append("ENDFONT\n"); }

private:
    Glyphs glyphs_;
    cli::Output& out_;
    std::string box_;
};

} // namespace

std::unique_ptr<GlyphWriter> MakeBdfWriter(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<BdfWriter>(glyphs, outputs.out);
}

} // namespace gbcode::font
