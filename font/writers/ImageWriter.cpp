#include "font/writers/GlyphWriter.h"

#include "core/Cp936.h"
#include "font/glyphs/Layout.h"
#include "font/reader/gbfont.h"
#include "font/sources/Hzk.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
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

// The flash image that font/reader/gbfont.h reads and describes, written as the glyphs come: the
// header first, its offsets known from the count, and after the glyphs the index, the Unicode
// table and the checks, which the glyphs' CRC-32 can only follow.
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
        const auto glyphsEnd =
            static_cast<std::uint32_t>(GBFONT_IMAGE_HEADER_SIZE + count * bytes_.size());
        const std::uint32_t indexLength =
            glyphs_.positions ? 0 : static_cast<std::uint32_t>(2 * count);
        const std::size_t entries = !glyphs_.unicodeTable ? 0
                                    : glyphs_.positions   ? unicode_.size()
                                                          : count;
        std::string header = "GBFT";
        AppendLittleEndian(header, GBFONT_IMAGE_VERSION, 2);
        AppendLittleEndian(header, static_cast<std::uint32_t>(glyphs_.width), 1);
        AppendLittleEndian(header, static_cast<std::uint32_t>(glyphs_.height), 1);
        AppendLittleEndian(header, static_cast<std::uint32_t>(glyphs_.layout.bits), 1);
        AppendLittleEndian(header, FlagsOf(glyphs_), 1);
        AppendLittleEndian(header, static_cast<std::uint32_t>(glyphs_.firstArea), 1);
        AppendLittleEndian(header, 0, 1);
        AppendLittleEndian(header, static_cast<std::uint32_t>(bytes_.size()), 2);
        AppendLittleEndian(header, static_cast<std::uint32_t>(count), 2);
        AppendLittleEndian(header, glyphs_.positions ? 0 : glyphsEnd, 4);
        AppendLittleEndian(header, GBFONT_IMAGE_HEADER_SIZE, 4);
        AppendLittleEndian(header, entries == 0 ? 0 : glyphsEnd + indexLength, 4);
        AppendLittleEndian(header, static_cast<std::uint32_t>(entries), 4);
        AppendLittleEndian(header,
                           static_cast<std::uint32_t>(glyphsEnd + indexLength +
                                                      GBFONT_UNICODE_ENTRY_SIZE * entries),
                           4);
        AppendLittleEndian(header, Crc32(0, header), 4);
        out_.Append(header);
    }

    void Write(const WrittenGlyph& glyph) override {
        Pack(glyph.bitmap, glyphs_.layout, bytes_);
        const std::string_view packed(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
        glyphsCrc_ = Crc32(glyphsCrc_, packed);
        out_.Append(packed);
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
        std::string checks;
        AppendLittleEndian(checks, Crc32(0, index), 4);
        AppendLittleEndian(checks, glyphsCrc_, 4);
        AppendLittleEndian(checks, Crc32(0, table), 4);
        out_.Append(index);
        out_.Append(table);
        out_.Append(checks);
    }

private:
    Glyphs glyphs_;
    cli::Output& out_;
    std::vector<unsigned char> bytes_;
    std::vector<std::uint16_t> codes_;
    std::uint32_t glyphsCrc_ = 0;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> unicode_;
};

} // namespace

std::unique_ptr<GlyphWriter> MakeImageWriter(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<ImageWriter>(glyphs, outputs.out);
}

} // namespace gbcode::font
