#include "font/writers/GlyphWriter.h"

#include "font/sources/Hzk.h"

#include <array>
#include <cstddef>

namespace gbcode::font {

// Each format's writer, made in the format's own file.
std::unique_ptr<GlyphWriter> MakeCWriter(const Glyphs& glyphs, const Outputs& outputs);
std::unique_ptr<GlyphWriter> MakeBinWriter(const Glyphs& glyphs, const Outputs& outputs);
std::unique_ptr<GlyphWriter> MakeTextWriter(const Glyphs& glyphs, const Outputs& outputs);
std::unique_ptr<GlyphWriter> MakeBdfWriter(const Glyphs& glyphs, const Outputs& outputs);
std::unique_ptr<GlyphWriter> MakeImageWriter(const Glyphs& glyphs, const Outputs& outputs);
std::unique_ptr<GlyphWriter> MakePngWriter(const Glyphs& glyphs, const Outputs& outputs);
std::unique_ptr<GlyphWriter> MakeLvglWriter(const Glyphs& glyphs, const Outputs& outputs);
std::unique_ptr<GlyphWriter> MakeLvglBinWriter(const Glyphs& glyphs, const Outputs& outputs);
std::unique_ptr<GlyphWriter> MakeU8g2Writer(const Glyphs& glyphs, const Outputs& outputs);
std::unique_ptr<GlyphWriter> MakeU8g2BinWriter(const Glyphs& glyphs, const Outputs& outputs);

namespace {

// -o FILE.c in the C format: FILE.c of the data and FILE.h of the declarations.
std::filesystem::path CHeaderBeside(const std::filesystem::path& output) {
    std::filesystem::path header = output;
    return output.extension() == ".c" ? header.replace_extension(".h") : std::filesystem::path();
}

// ASCH for glyphs height dots high, as ASC16 beside HZK16.
std::filesystem::path AscFileBeside(const std::filesystem::path& output, int height) {
    std::filesystem::path asc = output;
    return asc.replace_filename(AscFileName(height));
}

// FILE's name with -ascii before its extension: font-ascii.img beside font.img.
std::filesystem::path AsciiImageBeside(const std::filesystem::path& output, int) {
    std::filesystem::path image = output;
    return image.replace_filename(output.stem().string() + "-ascii" + output.extension().string());
}

// In the order of Format, which WriterOf goes by.
constexpr std::array kWriters = {
    FormatWriter{
        .format = Format::kC, .twoByteCodes = true, .beside = CHeaderBeside, .make = MakeCWriter},
    FormatWriter{.format = Format::kBin,
                 .keepsPositions = true,
                 .asciiBeside = AscFileBeside,
                 .make = MakeBinWriter},
    FormatWriter{.format = Format::kText, .make = MakeTextWriter},
    FormatWriter{.format = Format::kBdf, .make = MakeBdfWriter},
    FormatWriter{.format = Format::kImage,
                 .keepsPositions = true,
                 .twoByteCodes = true,
                 .asciiBeside = AsciiImageBeside,
                 .make = MakeImageWriter},
    FormatWriter{.format = Format::kPng, .keepsPositions = true, .make = MakePngWriter},
    FormatWriter{
        .format = Format::kLvgl, .drawn = true, .codePointOrder = true, .make = MakeLvglWriter},
    FormatWriter{.format = Format::kLvglBin,
                 .drawn = true,
                 .codePointOrder = true,
                 .make = MakeLvglBinWriter},
    FormatWriter{
        .format = Format::kU8g2, .drawn = true, .codePointOrder = true, .make = MakeU8g2Writer},
    FormatWriter{.format = Format::kU8g2Bin,
                 .drawn = true,
                 .codePointOrder = true,
                 .make = MakeU8g2BinWriter},
};

constexpr bool InFormatOrder() {
    for (std::size_t i = 0; i < kWriters.size(); ++i) {
        if (static_cast<std::size_t>(kWriters[i].format) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InFormatOrder(), "one entry a format, in the order of Format");

} // namespace

const FormatWriter& WriterOf(Format format) {
    return kWriters.at(static_cast<std::size_t>(format));
}

} // namespace gbcode::font
