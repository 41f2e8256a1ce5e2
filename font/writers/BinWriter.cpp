#include "font/writers/GlyphWriter.h"

#include "font/sources/Hzk.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace gbcode::font {

namespace {

// The glyphs' bytes one after the other, as in an HZK file.
class BinWriter : public GlyphWriter {
public:
    BinWriter(const Glyphs& glyphs, cli::Output& out)
        : glyphs_(glyphs), out_(out),
          bytes_(GlyphBytes(glyphs.width, glyphs.height, glyphs.layout)) {}

    // The ASC file: a glyph for each byte, those of no printable character empty.
    void Begin(std::size_t) override { PadAscFile(kFirstAscii); }
    void Write(const WrittenGlyph& glyph) override {
        Pack(glyph.bitmap, glyphs_.layout, bytes_);
        out_.Append(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
    }
    void End() override { PadAscFile(kAscFileGlyphs - kLastAscii - 1); }

private:
    void PadAscFile(std::size_t count) {
        const Bitmap empty(glyphs_.width, glyphs_.height, glyphs_.layout.bits);
        for (std::size_t i = 0; glyphs_.asciiFile && i < count; ++i) {
            Write({nullptr, empty});
        }
    }

    Glyphs glyphs_;
    cli::Output& out_;
    std::vector<unsigned char> bytes_;
};

} // namespace

std::unique_ptr<GlyphWriter> MakeBinWriter(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<BinWriter>(glyphs, outputs.out);
}

} // namespace gbcode::font
