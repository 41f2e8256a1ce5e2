#include "font/writers/GlyphWriter.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "font/glyphs/Layout.h"
#include "font/writers/Codes.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gbcode::font {

namespace {

// The digits 0-9 and A-F, 3 x 5 dots, a row of 3 bits (the highest the leftmost) each.
constexpr std::array<std::array<std::uint8_t, 5>, 16> kDigits = {{
    {07, 05, 05, 05, 07},
    {02, 06, 02, 02, 07},
    {07, 01, 07, 04, 07},
    {07, 01, 07, 01, 07},
    {05, 05, 07, 01, 01},
    {07, 04, 07, 01, 07},
    {07, 04, 07, 05, 07},
    {07, 01, 02, 02, 02},
    {07, 05, 07, 05, 07},
    {07, 05, 07, 01, 07},
    {02, 05, 07, 05, 05},
    {06, 05, 06, 05, 06},
    {03, 04, 04, 04, 03},
    {06, 05, 05, 05, 06},
    {07, 04, 07, 04, 07},
    {07, 04, 07, 04, 04},
}};
constexpr int kDigitWidth = 3;
constexpr int kDigitHeight = 5;
constexpr int kLabelScale = 2;
constexpr int kLabelGap = 2;   // between digits, and between the two lines
constexpr int kLabelChars = 4; // "1601", "B0A1"
constexpr int kLabelWidth = kLabelChars * kDigitWidth * kLabelScale + (kLabelChars - 1) * kLabelGap;
constexpr int kLabelHeight = kDigitHeight * kLabelScale;
constexpr int kMargin = 4;
constexpr int kColumns = 16;
// The glyph's larger side is drawn at least this many pixels.
constexpr int kGlyphPixels = 64;

constexpr std::uint8_t kWhite = 255;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kFrame = 160;
constexpr std::uint8_t kNoCharacter = 232;

// Where the cells and their parts lie.
struct SheetGeometry {
    int zoom;       // pixels a dot, across and down
    int columns;    // cells a row
    int cellWidth;  // pixels
    int cellHeight; // pixels
    int margin;     // from a cell's top left corner to its glyph's
};

SheetGeometry SheetGeometryOf(const Glyphs& glyphs, std::size_t count) {
    const int side = std::max(glyphs.width, glyphs.height);
    const int zoom = std::max(2, (kGlyphPixels + side - 1) / side);
    const int columns = glyphs.positions
                            ? Cp936::kPositionsPerArea
                            : static_cast<int>(std::clamp<std::size_t>(count, 1, kColumns));
    return {.zoom = zoom,
            .columns = columns,
            .cellWidth = std::max(glyphs.width * zoom, kLabelWidth) + 2 * kMargin,
            .cellHeight = glyphs.height * zoom + 3 * kMargin + 2 * kLabelHeight + kLabelGap,
            .margin = kMargin};
}

// A PNG sheet of the glyphs, grey, to see a set at a glance before flashing it: a grid
// of cells, 16 a row (with positions, an area a row), each cell the glyph at a zoom and
// under it its area-position code and internal code in digits of the program's own.
// Lit bits are black, levels of ink grey. Written a row of cells at a time, so that a
// sheet of every area costs no more memory than one row.
class PngWriter : public GlyphWriter {
public:
    PngWriter(const Glyphs& glyphs, cli::Output& out) : glyphs_(glyphs), out_(out) {}

    ~PngWriter() override { png_destroy_write_struct(&png_, &info_); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    void Begin(std::size_t count) override {
        geometry_ = SheetGeometryOf(glyphs_, count);
        const std::size_t columns = static_cast<std::size_t>(geometry_.columns);
        std::size_t rows = count == 0 && glyphs_.ascii
                               ? 0
                               : std::max<std::size_t>(1, (count + columns - 1) / columns);
        width_ = geometry_.columns * geometry_.cellWidth;
        if (glyphs_.ascii) {
            // The ASCII glyphs' cells, as high and half as wide, as many a row as the
            // sheet holds, at least twice a full row of the sheet's columns.
            const int cellWidth = glyphs_.width / 2 * geometry_.zoom + 2 * kMargin;
            width_ = std::max(width_, 2 * kColumns * cellWidth);
            asciiColumns_ = width_ / cellWidth;
            asciiCellWidth_ = cellWidth;
            rows += (kAsciiCount + static_cast<std::size_t>(asciiColumns_) - 1) /
                    static_cast<std::size_t>(asciiColumns_);
        }
        band_.assign(static_cast<std::size_t>(width_ * geometry_.cellHeight), kWhite);
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        info_ = png_ != nullptr ? png_create_info_struct(png_) : nullptr;
        if (info_ == nullptr) {
            throw cli::Error(
                cli::Substitute(cli::Tr("the PNG sheet cannot be made: {1}"), {"no memory"}));
        }
        Guarded([&] {
            png_set_write_fn(png_, this, OnWrite, nullptr);
            png_set_IHDR(
                png_, info_, static_cast<png_uint_32>(width_),
                static_cast<png_uint_32>(rows * static_cast<std::size_t>(geometry_.cellHeight)), 8,
                PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                PNG_FILTER_TYPE_DEFAULT);
            // A sheet's rows are mostly those above them: the Up filter and a light
            // deflate make a large sheet much quicker than libpng's defaults, a little
            // larger.
            png_set_filter(png_, 0, PNG_FILTER_UP);
            png_set_compression_level(png_, 3);
            png_write_info(png_, info_);
        });
    }

    void Write(const WrittenGlyph& glyph) override {
        const Character* character = glyph.character;
        const Bitmap& bitmap = glyph.bitmap;
        if (character != nullptr && IsAscii(*character)) {
            WriteAscii(*character, bitmap);
            return;
        }
        const int column = static_cast<int>(written_ % static_cast<std::size_t>(geometry_.columns));
        const int left = column * geometry_.cellWidth;
        CodeTexts codes;
        if (character != nullptr) {
            codes = CodeTextsOf(*character);
        } else {
            const std::uint16_t pair = Cp936::PairOf(
                glyphs_.firstArea + static_cast<int>(written_ / Cp936::kPositionsPerArea),
                static_cast<int>(written_ % Cp936::kPositionsPerArea) + 1);
            codes.areaPosition = Cp936::AreaPositionCode(pair);
            AsciiDigits::AppendHex(codes.internal, pair, 4);
        }
        // Four bytes of GB 18030 take both lines; a character that is not GB2312's has no
        // area-position code above its internal one.
        if (codes.internal.size() > kLabelChars) {
            codes.areaPosition = codes.internal.substr(0, kLabelChars);
            codes.internal.erase(0, kLabelChars);
        }
        DrawGlyph(left, character != nullptr, bitmap);
        const int labelTop = geometry_.margin + bitmap.Height() * geometry_.zoom + kMargin;
        DrawText(left + kMargin, labelTop, codes.areaPosition);
        DrawText(left + kMargin, labelTop + kLabelHeight + kLabelGap, codes.internal);
        ++written_;
        if (column == geometry_.columns - 1) {
            WriteBand();
        }
    }

    void End() override {
        if (asciiWritten_ != 0) {
            if (asciiWritten_ % static_cast<std::size_t>(asciiColumns_) != 0) {
                WriteBand();
            }
        } else {
            EndGlyphs();
        }
        Guarded([&] { png_write_end(png_, nullptr); });
    }

private:
    // The last row of GB2312's cells, when it is not full or there are none.
    void EndGlyphs() {
        if ((written_ == 0 && !glyphs_.ascii) ||
            written_ % static_cast<std::size_t>(geometry_.columns) != 0) {
            WriteBand();
        }
    }

    // An ASCII character's cell, below GB2312's, labelled with its byte.
    void WriteAscii(const Character& character, const Bitmap& bitmap) {
        if (asciiWritten_ == 0) {
            EndGlyphs();
        }
        const int column =
            static_cast<int>(asciiWritten_ % static_cast<std::size_t>(asciiColumns_));
        const int left = column * asciiCellWidth_;
        DrawGlyph(left, true, bitmap);
        const std::string hex{AsciiDigits::kHexDigits[character.pair >> 4],
                              AsciiDigits::kHexDigits[character.pair & 0xF]};
        DrawText(left + kMargin, geometry_.margin + bitmap.Height() * geometry_.zoom + kMargin,
                 hex);
        ++asciiWritten_;
        if (column == asciiColumns_ - 1) {
            WriteBand();
        }
    }

    void Put(int x, int y, std::uint8_t grey) {
        band_[static_cast<std::size_t>(y * width_ + x)] = grey;
    }

    void Fill(int left, int top, int width, int height, std::uint8_t grey) {
        for (int y = top; y < top + height; ++y) {
            std::fill_n(band_.begin() + y * width_ + left, width, grey);
        }
    }

    void DrawGlyph(int left, bool hasCharacter, const Bitmap& bitmap) {
        const int zoom = geometry_.zoom;
        const int x0 = left + geometry_.margin;
        const int y0 = geometry_.margin;
        const int width = bitmap.Width() * zoom;
        const int height = bitmap.Height() * zoom;
        Fill(x0 - 1, y0 - 1, width + 2, height + 2, kFrame);
        Fill(x0, y0, width, height, hasCharacter ? kWhite : kNoCharacter);
        // Each level of ink a grey, from white (none) to black (full).
        const int full = bitmap.MaxLevel();
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                if (const int level = LevelOf(bitmap.Level(x, y), glyphs_.layout); level != 0) {
                    Fill(x0 + x * zoom, y0 + y * zoom, zoom, zoom,
                         static_cast<std::uint8_t>(kWhite - (kWhite - kBlack) * level / full));
                }
            }
        }
    }

    void DrawText(int left, int top, std::string_view text) {
        for (const char c : text) {
            const auto& rows =
                kDigits[static_cast<std::size_t>(AsciiDigits::IsDigit(c) ? c - '0' : c - 'A' + 10)];
            for (int y = 0; y < kDigitHeight; ++y) {
                for (int x = 0; x < kDigitWidth; ++x) {
                    if ((rows[static_cast<std::size_t>(y)] >> (kDigitWidth - 1 - x) & 1) != 0) {
                        Fill(left + x * kLabelScale, top + y * kLabelScale, kLabelScale,
                             kLabelScale, kBlack);
                    }
                }
            }
            left += kDigitWidth * kLabelScale + kLabelGap;
        }
    }

    void WriteBand() {
        for (int y = 0; y < geometry_.cellHeight; ++y) {
            png_bytep row = band_.data() + y * width_;
            Guarded([&] { png_write_row(png_, row); });
        }
        std::fill(band_.begin(), band_.end(), kWhite);
    }

    // libpng reports an error with a long jump: back to here, past its own frames only,
    // to throw it as the program's.
    template <typename Call> void Guarded(Call call) {
        if (setjmp(png_jmpbuf(png_)) != 0) {
            if (pending_) {
                std::rethrow_exception(std::exchange(pending_, nullptr));
            }
            throw cli::Error(
                cli::Substitute(cli::Tr("the PNG sheet cannot be made: {1}"), {error_}));
        }
        call();
    }

    static void OnWrite(png_structp png, png_bytep data, std::size_t length) {
        auto* self = static_cast<PngWriter*>(png_get_io_ptr(png));
        try {
            self->out_.Append(std::string_view(reinterpret_cast<const char*>(data), length));
        } catch (...) {
            self->pending_ = std::current_exception();
        }
        if (self->pending_) {
            png_error(png, "write");
        }
    }

    static void OnError(png_structp png, png_const_charp message) {
        static_cast<PngWriter*>(png_get_error_ptr(png))->error_ = message;
        png_longjmp(png, 1);
    }

    static void OnWarning(png_structp, png_const_charp) {}

    Glyphs glyphs_;
    cli::Output& out_;
    SheetGeometry geometry_{};
    int width_ = 0;
    std::vector<std::uint8_t> band_; // the pixels of a row of cells
    std::size_t written_ = 0;
    int asciiColumns_ = 0;
    int asciiCellWidth_ = 0;
    std::size_t asciiWritten_ = 0;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::exception_ptr pending_;
    std::string error_;
};

} // namespace

std::unique_ptr<GlyphWriter> MakePngWriter(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<PngWriter>(glyphs, outputs.out);
}

} // namespace gbcode::font
