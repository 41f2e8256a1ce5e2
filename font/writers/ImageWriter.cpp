#include "font/writers/GlyphWriter.h"

#include "core/Cp936.h"
#include "font/glyphs/Layout.h"
#include "font/reader/gbfont.h"
#include "font/sources/Hzk.h"
#include "font/writers/ImageWriterRecords.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gbcode::font {

namespace {

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

unsigned FlagsOf(const Glyphs& glyphs) {
    const Layout& layout = glyphs.layout;
    unsigned flags = layout.scan == Scan::kRows      ? GBFONT_SCAN_ROWS
                     : layout.scan == Scan::kColumns ? GBFONT_SCAN_COLUMNS
                                                     : GBFONT_SCAN_PAGES;
    if (layout.bitOrder == BitOrder::kLsb) {
        flags |= GBFONT_LSB_FIRST;
    }
    if (layout.invert) {
        flags |= GBFONT_INVERTED;
    }
    if (glyphs.positions) {
        flags |= GBFONT_POSITIONS;
    }
    return flags;
}

// The GB2312 characters of the areas from first to the last with characters, each
// with its internal code, as the Unicode table of an image of positions holds them.
std::vector<std::pair<std::uint16_t, std::uint16_t>> CharactersFrom(int firstArea) {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> characters;
    Cp936::ForEachPosition(firstArea, kLastHzkArea, [&](std::uint16_t pair, char32_t character) {
        if (character != 0) {
            characters.emplace_back(static_cast<std::uint16_t>(character), pair);
        }
    });
    return characters;
}

// The CRC-32 of bytes after that of the bytes before (0 for none).
std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The parts of an image after its header, the glyphs first, as the header places them.
struct Parts {
    std::uint32_t glyphs;
    std::uint32_t index;
    std::uint32_t unicode;
    std::uint32_t places;
    std::uint32_t model;

    std::uint32_t GlyphsEnd() const { return GBFONT_IMAGE_HEADER_SIZE + glyphs; }
    std::uint32_t IndexOffset() const { return GlyphsEnd(); }
    std::uint32_t UnicodeOffset() const { return IndexOffset() + index; }
    std::uint32_t PlacesOffset() const { return UnicodeOffset() + unicode; }
    std::uint32_t ModelOffset() const { return PlacesOffset() + places; }
    std::uint32_t ChecksOffset() const { return ModelOffset() + model; }
};

// The flash image that font/reader/gbfont.h reads and describes. Glyphs in their cells are
// written as they come: the header first, its offsets known from the count, and after the
// glyphs the index, the Unicode table and the checks, which the glyphs' CRC-32 can only
// follow. Coded glyphs (--compress) are coded at the end, with the probabilities that all
// of them give: until then the image keeps their cells' bytes.
class ImageWriter : public GlyphWriter {
public:
    ImageWriter(const Glyphs& glyphs, cli::Output& out)
        : glyphs_(glyphs), out_(out),
          bytes_(GlyphBytes(glyphs.width, glyphs.height, glyphs.layout)) {
        if (glyphs.unicodeTable && glyphs.positions) {
            unicode_ = CharactersFrom(glyphs.firstArea);
        }
    }

    void Begin(std::size_t count) override {
        count_ = count;
        if (!glyphs_.compress) {
            out_.Append(Header(CellParts(), 0));
        }
    }

    void Write(const WrittenGlyph& glyph) override {
        Pack(glyph.bitmap, glyphs_.layout, bytes_);
        const std::string_view packed(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
        if (glyphs_.compress) {
            cells_.append(packed);
        } else {
            glyphsCrc_ = Crc32(glyphsCrc_, packed);
            out_.Append(packed);
        }
        if (glyphs_.positions) {
            return;
        }
        codes_.push_back(glyph.character->pair);
        if (glyphs_.unicodeTable) {
            unicode_.emplace_back(static_cast<std::uint16_t>(glyph.character->codePoint),
                                  glyph.character->pair);
        }
    }

    void End() override {
        std::string index;
        for (const std::uint16_t code : codes_) {
            AppendLittleEndian(index, code, 2);
        }
        std::string table;
        std::sort(unicode_.begin(), unicode_.end());
        for (const auto& [codePoint, code] : unicode_) {
            AppendLittleEndian(table, codePoint, 2);
            AppendLittleEndian(table, code, 2);
        }
        std::string places;
        std::string model;
        if (glyphs_.compress) {
            std::string records;
            unsigned flags = 0;
            Code(records, places, model, flags);
            glyphsCrc_ = Crc32(0, records);
            out_.Append(Header(Parts{.glyphs = static_cast<std::uint32_t>(records.size()),
                                     .index = static_cast<std::uint32_t>(index.size()),
                                     .unicode = static_cast<std::uint32_t>(table.size()),
                                     .places = static_cast<std::uint32_t>(places.size()),
                                     .model = static_cast<std::uint32_t>(model.size())},
                               flags));
            out_.Append(records);
        }
        std::string checks;
        for (const std::uint32_t crc :
             {Crc32(0, index), glyphsCrc_, Crc32(0, table), Crc32(0, places), Crc32(0, model)}) {
            AppendLittleEndian(checks, crc, 4);
        }
        out_.Append(index);
        out_.Append(table);
        out_.Append(places);
        out_.Append(model);
        out_.Append(checks);
    }

private:
    std::size_t UnicodeEntries() const {
        return !glyphs_.unicodeTable ? 0 : glyphs_.positions ? unicode_.size() : count_;
    }

    Parts CellParts() const {
        return {.glyphs = static_cast<std::uint32_t>(count_ * bytes_.size()),
                .index = glyphs_.positions ? 0 : static_cast<std::uint32_t>(2 * count_),
                .unicode = static_cast<std::uint32_t>(GBFONT_UNICODE_ENTRY_SIZE * UnicodeEntries()),
                .places = 0,
                .model = 0};
    }

    std::string Header(const Parts& parts, unsigned codedFlags) const {
        const bool coded = glyphs_.compress;
        const std::size_t entries = UnicodeEntries();
        std::string header = "GBFT";
        AppendLittleEndian(header, GBFONT_IMAGE_VERSION, 2);
        AppendLittleEndian(header, static_cast<std::uint32_t>(glyphs_.width), 1);
        AppendLittleEndian(header, static_cast<std::uint32_t>(glyphs_.height), 1);
        AppendLittleEndian(header, static_cast<std::uint32_t>(glyphs_.layout.bits), 1);
        AppendLittleEndian(header, FlagsOf(glyphs_) | codedFlags, 1);
        AppendLittleEndian(header, static_cast<std::uint32_t>(glyphs_.firstArea), 1);
        AppendLittleEndian(
            header, static_cast<std::uint32_t>(std::clamp(glyphs_.ascent, 0, glyphs_.height)), 1);
        AppendLittleEndian(header, static_cast<std::uint32_t>(bytes_.size()), 2);
        AppendLittleEndian(header, static_cast<std::uint32_t>(count_), 2);
        AppendLittleEndian(header, glyphs_.positions ? 0 : parts.IndexOffset(), 4);
        AppendLittleEndian(header, GBFONT_IMAGE_HEADER_SIZE, 4);
        AppendLittleEndian(header, entries == 0 ? 0 : parts.UnicodeOffset(), 4);
        AppendLittleEndian(header, static_cast<std::uint32_t>(entries), 4);
        AppendLittleEndian(header, parts.ChecksOffset(), 4);
        AppendLittleEndian(header, coded ? parts.PlacesOffset() : 0, 4);
        AppendLittleEndian(header, coded ? parts.ModelOffset() : 0, 4);
        AppendLittleEndian(header, parts.glyphs, 4);
        AppendLittleEndian(header, Crc32(0, header), 4);
        return header;
    }

    // The glyphs' records, their places and the model they are coded with, and the flags
    // that say how; each glyph's ink and its place in the cell from its cell's bytes.
    void Code(std::string& records, std::string& places, std::string& model,
              unsigned& flags) const {
        std::vector<DrawnGlyph> inks;
        inks.reserve(count_);
        RecordCoder coder;
        const auto inCell = [](const DrawnGlyph& drawn) {
            return InkInCell{drawn.left, -drawn.bottom - drawn.ink.Height(), drawn.ink};
        };
        std::vector<std::string> coded(count_);
        for (std::size_t i = 0; i < count_; ++i) {
            const auto cell =
                std::span(reinterpret_cast<const unsigned char*>(cells_.data()) + i * bytes_.size(),
                          bytes_.size());
            inks.push_back(
                InkOf(Unpack(cell, glyphs_.width, glyphs_.height, glyphs_.layout), 0, 0, 0));
            if (inks.back().ink.Width() != 0) {
                coder.Count(inCell(inks.back()));
            }
        }
        model = coder.Model();
        std::size_t longest = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            if (inks[i].ink.Width() != 0) {
                coded[i] = RecordCoder::Record(inCell(inks[i]), model);
                longest = std::max(longest, coded[i].size());
            }
        }
        const int lengthBytes = longest > 0xFF ? 2 : 1;
        flags = GBFONT_CODED | (lengthBytes == 2 ? GBFONT_LONG_RECORDS : 0);
        std::string lengths;
        for (std::size_t i = 0; i < count_; ++i) {
            if (i % GBFONT_GROUP == 0) {
                AppendLittleEndian(places, static_cast<std::uint32_t>(records.size()), 4);
            }
            AppendLittleEndian(lengths, static_cast<std::uint32_t>(coded[i].size()), lengthBytes);
            records += coded[i];
        }
        places += lengths;
    }

    Glyphs glyphs_;
    cli::Output& out_;
    std::vector<unsigned char> bytes_;
    std::size_t count_ = 0;
    // The cells' bytes of coded glyphs, until they are coded.
    std::string cells_;
    std::vector<std::uint16_t> codes_;
    std::uint32_t glyphsCrc_ = 0;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> unicode_;
};

} // namespace

std::unique_ptr<GlyphWriter> MakeImageWriter(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<ImageWriter>(glyphs, outputs.out);
}

} // namespace gbcode::font
