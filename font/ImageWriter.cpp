#include "font/ImageWriter.h"

#include "font/Layout.h"
#include "font/reader/gbfont.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gbcode::font {

namespace {

// 1 until the bitmaps carry levels of ink.
constexpr unsigned kBitsPerDot = 1;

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

class ImageWriter : public GlyphWriter {
public:
    ImageWriter(const Glyphs& glyphs, cli::Output& out)
        : glyphs_(glyphs), out_(out),
          bytes_(GlyphBytes(glyphs.width, glyphs.height, glyphs.layout.scan)) {}

    void Begin(std::size_t) override {}

    void Write(const Character* character, const Bitmap& bitmap) override {
        Pack(bitmap, glyphs_.layout, bytes_);
        held_.Append(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
        ++count_;
        if (character == nullptr) {
            return;
        }
        if (!glyphs_.positions) {
            codes_.push_back(character->pair);
        }
        if (glyphs_.unicodeTable) {
            unicode_.emplace_back(static_cast<std::uint16_t>(character->codePoint),
                                  character->pair);
        }
    }

    void End() override {
        const std::uint32_t indexOffset = glyphs_.positions ? 0 : GBFONT_HEADER_SIZE;
        const std::uint32_t glyphsOffset =
            GBFONT_HEADER_SIZE + static_cast<std::uint32_t>(2 * codes_.size());
        const std::uint32_t unicodeOffset =
            unicode_.empty() ? 0
                             : glyphsOffset + static_cast<std::uint32_t>(count_ * bytes_.size());
        std::string header = "GBFT";
        AppendLittleEndian(header, GBFONT_VERSION, 2);
        AppendLittleEndian(header, static_cast<std::uint32_t>(glyphs_.width), 1);
        AppendLittleEndian(header, static_cast<std::uint32_t>(glyphs_.height), 1);
        AppendLittleEndian(header, kBitsPerDot, 1);
        AppendLittleEndian(header, FlagsOf(glyphs_), 1);
        AppendLittleEndian(header, static_cast<std::uint32_t>(glyphs_.firstArea), 1);
        AppendLittleEndian(header, 0, 1);
        AppendLittleEndian(header, static_cast<std::uint32_t>(bytes_.size()), 2);
        AppendLittleEndian(header, static_cast<std::uint32_t>(count_), 2);
        AppendLittleEndian(header, indexOffset, 4);
        AppendLittleEndian(header, glyphsOffset, 4);
        AppendLittleEndian(header, unicodeOffset, 4);
        AppendLittleEndian(header, static_cast<std::uint32_t>(unicode_.size()), 4);
        for (const std::uint16_t code : codes_) {
            AppendLittleEndian(header, code, 2);
        }
        out_.Append(header);
        held_.Drain([this](std::string_view bytes) { out_.Append(bytes); });
        std::sort(unicode_.begin(), unicode_.end());
        std::string table;
        for (const auto& [codePoint, code] : unicode_) {
            AppendLittleEndian(table, codePoint, 2);
            AppendLittleEndian(table, code, 2);
        }
        out_.Append(table);
    }

private:
    Glyphs glyphs_;
    cli::Output& out_;
    std::vector<unsigned char> bytes_;
    cli::Output held_{nullptr, true};
    std::size_t count_ = 0;
    std::vector<std::uint16_t> codes_;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> unicode_;
};

} // namespace

std::unique_ptr<GlyphWriter> MakeImageWriter(const Glyphs& glyphs, cli::Output& out) {
    return std::make_unique<ImageWriter>(glyphs, out);
}

} // namespace gbcode::font
