#include "font/writers/GlyphWriter.h"
#include "font/writers/LvglGlyphs.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace gbcode::font {

namespace {

class LittleEndian {
public:
    void U8(unsigned value) { bytes_ += static_cast<char>(value & 0xFF); }
    void U16(unsigned value) {
        U8(value);
        U8(value >> 8);
    }
    void U32(std::uint32_t value) {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void Label(const char (&label)[5]) { bytes_.append(label, 4); }
    void Append(const std::vector<unsigned char>& bytes) {
        bytes_.append(bytes.begin(), bytes.end());
    }
    void Align4() { bytes_.resize((bytes_.size() + 3) / 4 * 4, '\0'); }
    std::size_t Size() const { return bytes_.size(); }
    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
};

// A table: its length, the whole table's padded to 4 bytes, then its label.
std::string Table(const char (&label)[5], LittleEndian body) {
    LittleEndian table;
    table.U32(0);
    table.Label(label);
    table.Bytes() += body.Bytes();
    table.Align4();
    const std::uint32_t size = static_cast<std::uint32_t>(table.Size());
    for (int i = 0; i < 4; ++i) {
        table.Bytes()[static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i) & 0xFF);
    }
    return std::move(table.Bytes());
}

// The fewest bits that hold every value, at least 1: loaders read none of 0 bits right.
int UnsignedBits(unsigned most) {
    int bits = 1;
    while (bits < 32 && most >> bits != 0) {
        ++bits;
    }
    return bits;
}

int SignedBits(int least, int most) {
    int bits = 1;
    while (least < -(1 << (bits - 1)) || most >= 1 << (bits - 1)) {
        ++bits;
    }
    return bits;
}

// LVGL's binary font, as lv_font_conv --format bin makes them and lv_font_load (LVGL 8)
// and lv_binfont_create (LVGL 9) read them: the tables head, cmap, loca and glyf, little
// endian, no kerning. Each glyph is its advance in 16ths of a dot, offsets and box in as
// few bits as the font's largest need, then its dots as the C file's glyph bitmaps hold
// them (LvglDots), the whole padded to a byte. Glyphs come in the order of their code
// points, which the maps need.
class LvglBinWriter : public GlyphWriter {
public:
    LvglBinWriter(const Glyphs& glyphs, cli::Output& out) : glyphs_(glyphs), out_(out) {}

    void Begin(std::size_t) override {}
    void Write(const WrittenGlyph& glyph) override;
    void End() override;
    std::string Notice() const override { return needsLarge_ ? LvglLargeNotice() : ""; }

private:
    Glyphs glyphs_;
    cli::Output& out_;
    std::vector<LvglGlyph> described_;
    std::vector<BitStream> dots_;
    bool needsLarge_ = false;
};

} // namespace

void LvglBinWriter::Write(const WrittenGlyph& glyph) {
    const Bitmap& ink = glyph.bitmap;
    described_.push_back({glyph.character->codePoint, 0, glyph.advance16, ink.Width(), ink.Height(),
                          glyph.left, glyph.bottom});
    dots_.push_back(LvglDots(ink, glyphs_.compress));
}

void LvglBinWriter::End() {
    unsigned mostAdvance = 0;
    unsigned mostBox = 0;
    int leastOffset = 0;
    int mostOffset = 0;
    int minY = 0;
    int maxY = 0;
    for (const LvglGlyph& g : described_) {
        mostAdvance = std::max(mostAdvance, static_cast<unsigned>(g.advance16));
        mostBox =
            std::max({mostBox, static_cast<unsigned>(g.width), static_cast<unsigned>(g.height)});
        leastOffset = std::min({leastOffset, g.left, g.bottom});
        mostOffset = std::max({mostOffset, g.left, g.bottom});
        if (g.width * g.height != 0) {
            minY = std::min(minY, g.bottom);
            maxY = std::max(maxY, g.bottom + g.height);
        }
    }
    const int advanceBits = UnsignedBits(mostAdvance);
    const int boxBits = UnsignedBits(mostBox);
    const int offsetBits = SignedBits(leastOffset, mostOffset);

    // The glyphs' records, glyph 0 LVGL's reserved one, empty.
    LittleEndian glyf;
    std::vector<std::uint32_t> offsets{8};
    // What the loader keeps of the records: each but its first bytes of whole fields.
    std::size_t bitmapBytes = 0;
    const int fieldBits = advanceBits + 2 * offsetBits + 2 * boxBits;
    for (std::size_t i = 0; i < described_.size(); ++i) {
        const LvglGlyph& g = described_[i];
        offsets.push_back(static_cast<std::uint32_t>(8 + glyf.Size()));
        BitStream record;
        record.Put(static_cast<unsigned>(g.advance16), advanceBits);
        record.Put(static_cast<unsigned>(g.left), offsetBits);
        record.Put(static_cast<unsigned>(g.bottom), offsetBits);
        record.Put(static_cast<unsigned>(g.width), boxBits);
        record.Put(static_cast<unsigned>(g.height), boxBits);
        record.Put(dots_[i]);
        glyf.Append(record.Bytes());
        if (g.width * g.height != 0) {
            bitmapBytes += record.Bytes().size() - static_cast<std::size_t>(fieldBits / 8);
        }
    }
    needsLarge_ = NeedsLargeFormat(described_, bitmapBytes);
    const std::string glyfTable = Table("glyf", std::move(glyf));
    const bool wideOffsets = glyfTable.size() > 0xFFFF;

    LittleEndian loca;
    loca.U32(static_cast<std::uint32_t>(offsets.size()));
    for (const std::uint32_t offset : offsets) {
        if (wideOffsets) {
            loca.U32(offset);
        } else {
            loca.U16(offset);
        }
    }

    // Each map's entry, then its list of code points from its first; an entry's offset
    // counts from the table's start.
    const std::vector<LvglMap> maps = LvglMaps(described_);
    constexpr std::uint32_t kMapsStart = 12;
    constexpr std::uint32_t kEntryBytes = 16;
    LittleEndian entries;
    LittleEndian lists;
    entries.U32(static_cast<std::uint32_t>(maps.size()));
    for (const auto& [first, count] : maps) {
        const char32_t start = described_[first].codePoint;
        entries.U32(
            static_cast<std::uint32_t>(kMapsStart + kEntryBytes * maps.size() + lists.Size()));
        entries.U32(start);
        entries.U16(described_[first + count - 1].codePoint - start + 1);
        entries.U16(static_cast<unsigned>(first + 1));
        entries.U16(static_cast<unsigned>(count));
        entries.U8(3); // LV_FONT_FMT_TXT_CMAP_SPARSE_TINY
        entries.U8(0);
        for (std::size_t i = first; i < first + count; ++i) {
            lists.U16(described_[i].codePoint - start);
        }
    }
    entries.Bytes() += lists.Bytes();

    const int descent = glyphs_.ascent - glyphs_.height;
    LittleEndian head;
    head.U32(1); // version
    head.U16(3); // tables
    head.U16(static_cast<unsigned>(glyphs_.height));
    head.U16(static_cast<unsigned>(glyphs_.ascent));
    head.U16(static_cast<unsigned>(descent));
    head.U16(static_cast<unsigned>(glyphs_.ascent)); // typographic ascent, descent, line gap
    head.U16(static_cast<unsigned>(descent));
    head.U16(0);
    head.U16(static_cast<unsigned>(minY));
    head.U16(static_cast<unsigned>(maxY));
    head.U16(0); // no default advance: each glyph has its own
    head.U16(0); // kerning scale
    head.U8(wideOffsets ? 1 : 0);
    head.U8(described_.size() + 1 > 256 ? 1 : 0); // glyph ids of 1 or 2 bytes, for kerning
    head.U8(1);                                   // advances in 16ths of a dot
    head.U8(static_cast<unsigned>(glyphs_.layout.bits));
    head.U8(static_cast<unsigned>(offsetBits));
    head.U8(static_cast<unsigned>(boxBits));
    head.U8(static_cast<unsigned>(advanceBits));
    head.U8(glyphs_.compress ? 1 : 0);
    head.U8(0); // no subpixels
    head.U8(0);
    head.U16(static_cast<unsigned>(-1) & 0xFFFF); // underline position and thickness
    head.U16(1);

    out_.Append(Table("head", std::move(head)));
    out_.Append(Table("cmap", std::move(entries)));
    out_.Append(Table("loca", std::move(loca)));
    out_.Append(glyfTable);
}

std::unique_ptr<GlyphWriter> MakeLvglBinWriter(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<LvglBinWriter>(glyphs, outputs.out);
}

} // namespace gbcode::font
