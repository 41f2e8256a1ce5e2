// The flash image as gbcode-font writes it, and as font/reader/gbfont.h reads it back.
#define GBFONT_STATIC
#include "WrittenGlyphs.h"
#include "font/reader/gbfont.h"
#include "font/writers/GlyphWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gbcode::font {
namespace {

using namespace std::string_literals;

constexpr Character kYi{U'一', 0xD2BB};

Bitmap Bar() {
    Bitmap bitmap(9, 3);
    for (int x = 0; x < 9; ++x) {
        bitmap.Set(x, 1);
    }
    return bitmap;
}

// Four bytes, little-endian.
std::string Le32(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    }
    return bytes;
}

std::uint32_t ReadLe(const std::string& image, std::size_t offset, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(image[offset + i]);
    }
    return value;
}

// zlib's CRC-32 of bytes [offset, offset + length) of image, 0 for bytes it lacks.
std::uint32_t Crc(const std::string& image, std::size_t offset, std::size_t length) {
    if (offset > image.size() || length > image.size() - offset) {
        return 0;
    }
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(image.data() + offset), static_cast<uInt>(length)));
}

// An image of glyphs in their cells with its CRC-32s made again for its bytes as they
// are, so that a change to a field is refused for the field's sake, not for the checks'.
std::string Refreshed(std::string image) {
    const std::uint32_t count = ReadLe(image, 14, 2);
    const bool positions = (image[9] & GBFONT_POSITIONS) != 0;
    const std::uint32_t checks = ReadLe(image, 32, 4);
    if (checks <= image.size() && image.size() - checks >= GBFONT_CHECKS_SIZE) {
        image.replace(checks, 12,
                      Le32(positions ? 0 : Crc(image, ReadLe(image, 16, 4), 2 * count)) +
                          Le32(Crc(image, ReadLe(image, 20, 4), count * ReadLe(image, 12, 2))) +
                          Le32(Crc(image, ReadLe(image, 24, 4), 4 * ReadLe(image, 28, 4))));
    }
    return image.replace(48, 4, Le32(Crc(image, 0, 48)));
}

// The image of glyphs written, the characters given in code order; null for an empty
// position.
std::string Image(const Glyphs& glyphs,
                  const std::vector<std::pair<const Character*, Bitmap>>& written) {
    Captured out;
    const auto writer = WriterOf(Format::kImage).make(glyphs, {out.Output()});
    writer->Begin(written.size());
    for (const auto& [character, bitmap] : written) {
        writer->Write({character, bitmap});
    }
    writer->End();
    return out.str();
}

Glyphs NineByThree(const Layout& layout = {}) {
    Glyphs glyphs{9, 3, 2, layout, "lcd"};
    glyphs.unicodeTable = true;
    return glyphs;
}

std::string TwoGlyphs() {
    return Image(NineByThree(), {{&kAh, Corners()}, {&kNi, Bitmap(9, 3)}});
}

TEST(ImageTest, IsTheHeaderTheGlyphsTheIndexTheUnicodeTableAndTheChecks) {
    const std::string header =
        "GBFT\x03\x00"                     // magic, version
        "\x09\x03\x01\x00\x01\x02"         // 9 x 3, 1 bit, rows msb, area 1, ascent 2
        "\x06\x00\x02\x00"                 // 6 bytes a glyph, 2 glyphs
        "\x40\x00\x00\x00"                 // index at 64
        "\x34\x00\x00\x00"                 // glyphs at 52
        "\x44\x00\x00\x00\x02\x00\x00\x00" // Unicode table at 68, 2 entries
        "\x4C\x00\x00\x00"                 // checks at 76
        "\x00\x00\x00\x00\x00\x00\x00\x00" // no places, no model: not coded
        "\x0C\x00\x00\x00"s;               // 12 bytes of glyphs
    const std::string glyphs = "\x80\x00\x00\x00\x00\x80"
                               "\x00\x00\x00\x00\x00\x00"s;
    const std::string index = "\xA1\xB0\xE3\xC4"s; // 啊 B0A1, 你 C4E3
    const std::string table = "\x60\x4F\xE3\xC4"   // U+4F60 你 first
                              "\x4A\x55\xA1\xB0"s;
    EXPECT_EQ(TwoGlyphs(), header + Le32(Crc(header, 0, 48)) + glyphs + index + table +
                               Le32(Crc(index, 0, 4)) + Le32(Crc(glyphs, 0, 12)) +
                               Le32(Crc(table, 0, 8)) + Le32(0) + Le32(0));
}

TEST(ImageTest, WithoutUnicodeTableOrIndexTheHeaderSaysSo) {
    Glyphs glyphs{
        9, 3, 2, {.scan = Scan::kPages, .bitOrder = BitOrder::kLsb, .invert = true}, "lcd"};
    glyphs.positions = true;
    glyphs.firstArea = 87;
    const std::string image =
        Image(glyphs, std::vector(94, std::pair<const Character*, Bitmap>(nullptr, Bitmap(9, 3))));
    const std::string header = "GBFT\x03\x00"
                               "\x09\x03\x01\x1E\x57\x02" // pages, lsb, inverted, positions
                               "\x09\x00\x5E\x00"         // 9 bytes a glyph, 94 glyphs
                               "\x00\x00\x00\x00\x34\x00\x00\x00"
                               "\x00\x00\x00\x00\x00\x00\x00\x00"
                               "\x82\x03\x00\x00" // checks at 52 + 94 * 9
                               "\x00\x00\x00\x00\x00\x00\x00\x00"
                               "\x4E\x03\x00\x00"s; // 94 * 9 bytes of glyphs
    EXPECT_EQ(image.substr(0, 52), header + Le32(Crc(header, 0, 48)));
    EXPECT_EQ(image.size(), 52u + 94 * 9 + 20);
    // No index, no table, no places, no model: their CRC-32s that of nothing.
    EXPECT_EQ(image.substr(52 + 94 * 9),
              Le32(0) + Le32(Crc(image, 52, 94 * 9)) + Le32(0) + Le32(0) + Le32(0));
}

// The image a reader reads, from memory; any read beyond it is a fault of the reader.
struct Memory {
    const std::string* image;
    std::uint32_t size; // what the reader was told
    bool strayed = false;
    bool failing = false;
};

int ReadMemory(void* context, std::uint32_t offset, std::uint8_t* buffer, std::size_t length) {
    auto& memory = *static_cast<Memory*>(context);
    if (offset > memory.size || length > memory.size - offset ||
        offset + length > memory.image->size()) {
        memory.strayed = true;
        return 1;
    }
    if (memory.failing) {
        return 1;
    }
    std::memcpy(buffer, memory.image->data() + offset, length);
    return 0;
}

class Opened {
public:
    explicit Opened(const std::string& image)
        : image_(image), memory_{&image_, static_cast<std::uint32_t>(image_.size())} {
        status_ = gbfont_open(&font_, ReadMemory, &memory_, memory_.size);
    }
    ~Opened() { EXPECT_FALSE(memory_.strayed); }

    gbfont_status Status() const { return status_; }
    const gbfont& Font() const { return font_; }
    Memory& MemoryRead() { return memory_; }

    // The glyph's bytes, or the status with no bytes.
    std::pair<gbfont_status, std::string> ByCode(std::uint16_t code) const {
        std::uint8_t glyph[64];
        const gbfont_status status = gbfont_glyph_by_code(&font_, code, glyph, sizeof glyph);
        return {status, status == GBFONT_OK
                            ? std::string(reinterpret_cast<char*>(glyph), font_.glyph_bytes)
                            : ""};
    }
    std::pair<gbfont_status, std::string> ByUtf8(const std::string& text,
                                                 std::size_t expectedUsed) const {
        std::uint8_t glyph[64];
        std::size_t used = 99;
        const gbfont_status status =
            gbfont_glyph_by_utf8(&font_, text.data(), text.size(), &used, glyph, sizeof glyph);
        EXPECT_EQ(used, expectedUsed) << text;
        return {status, status == GBFONT_OK
                            ? std::string(reinterpret_cast<char*>(glyph), font_.glyph_bytes)
                            : ""};
    }

private:
    std::string image_;
    Memory memory_;
    gbfont font_{};
    gbfont_status status_;
};

const std::string kCorners = "\x80\x00\x00\x00\x00\x80"s;
const std::string kBar = "\x00\x00\xFF\x80\x00\x00"s;
const std::string kEmpty(6, '\0');

TEST(ImageReaderTest, FindsEachGlyphByCodeAndByUtf8) {
    const Opened opened(
        Image(NineByThree(), {{&kAh, Corners()}, {&kNi, Bitmap(9, 3)}, {&kYi, Bar()}}));
    ASSERT_EQ(opened.Status(), GBFONT_OK);
    EXPECT_EQ(opened.Font().width, 9);
    EXPECT_EQ(opened.Font().height, 3);
    EXPECT_EQ(opened.Font().glyph_bytes, 6);
    EXPECT_EQ(opened.Font().glyph_count, 3);
    EXPECT_EQ(opened.ByCode(0xB0A1), std::pair(GBFONT_OK, kCorners));
    EXPECT_EQ(opened.ByCode(0xC4E3), std::pair(GBFONT_OK, kEmpty));
    EXPECT_EQ(opened.ByCode(0xD2BB), std::pair(GBFONT_OK, kBar));
    for (const std::uint16_t absent : {0x0000, 0xB0A0, 0xB0A2, 0xD2BC, 0xFFFF}) {
        EXPECT_EQ(opened.ByCode(absent).first, GBFONT_NOT_FOUND) << absent;
    }
    EXPECT_EQ(opened.ByUtf8("一丁", 3), std::pair(GBFONT_OK, kBar));
    EXPECT_EQ(opened.ByUtf8("啊", 3), std::pair(GBFONT_OK, kCorners));
    EXPECT_EQ(opened.ByUtf8("A", 1).first, GBFONT_NOT_FOUND);
    EXPECT_EQ(opened.ByUtf8("丁", 3).first, GBFONT_NOT_FOUND);
    EXPECT_EQ(opened.ByUtf8("\xF0\x9F\x98\x80", 4).first, GBFONT_NOT_FOUND); // beyond the BMP
}

TEST(ImageReaderTest, RefusesWhatIsNotUtf8) {
    const Opened opened(TwoGlyphs());
    ASSERT_EQ(opened.Status(), GBFONT_OK);
    // (text, bytes skipped)
    for (const auto& [text, used] : std::vector<std::pair<std::string, std::size_t>>{
             {"", 0},
             {"\x80", 1},
             {"\xC0\x80", 1},         // overlong
             {"\xE0\x80\x80", 1},     // overlong
             {"\xED\xA0\x80", 1},     // a surrogate
             {"\xF4\x90\x80\x80", 1}, // beyond U+10FFFF
             {"\xF5\x80\x80\x80", 1},
             {"\xE5\x95", 1}, // 啊 cut off
             {"\xE5\x95\x41", 1},
         }) {
        EXPECT_EQ(opened.ByUtf8(text, used).first, GBFONT_BAD_UTF8) << testing::PrintToString(text);
    }
}

TEST(ImageReaderTest, PositionsGiveTheGlyphs) {
    Glyphs glyphs = NineByThree();
    glyphs.positions = true;
    glyphs.firstArea = 86;
    std::vector<std::pair<const Character*, Bitmap>> written(2 * 94, {nullptr, Bitmap(9, 3)});
    const Character last{U'齄', 0xF7FE}; // 8794
    written.back() = {&last, Bar()};
    written[1] = {nullptr, Corners()}; // 8602, no character but a glyph all the same
    const Opened opened(Image(glyphs, written));
    ASSERT_EQ(opened.Status(), GBFONT_OK);
    EXPECT_EQ(opened.ByCode(0xF7FE), std::pair(GBFONT_OK, kBar));
    EXPECT_EQ(opened.ByCode(0xF6A2), std::pair(GBFONT_OK, kCorners));
    EXPECT_EQ(opened.ByCode(0xF6A1), std::pair(GBFONT_OK, kEmpty));
    for (const std::uint16_t outside : {0xF5FE, 0xF8A1, 0xF6A0, 0xF6FF, 0x0000, 0xB0A1}) {
        EXPECT_EQ(opened.ByCode(outside).first, GBFONT_NOT_FOUND) << outside;
    }
    EXPECT_EQ(opened.ByUtf8("齄", 3), std::pair(GBFONT_OK, kBar));
}

TEST(ImageReaderTest, SaysWhatItCannotDo) {
    const Opened withoutTable(Image(Glyphs{9, 3, 2, {}, "lcd"}, {{&kAh, Corners()}}));
    ASSERT_EQ(withoutTable.Status(), GBFONT_OK);
    EXPECT_EQ(withoutTable.ByUtf8("啊", 3).first, GBFONT_NO_UNICODE_TABLE);

    Opened opened(TwoGlyphs());
    std::uint8_t small[5];
    EXPECT_EQ(gbfont_glyph_by_code(&opened.Font(), 0xB0A1, small, sizeof small),
              GBFONT_BUFFER_TOO_SMALL);
    opened.MemoryRead().failing = true;
    EXPECT_EQ(opened.ByCode(0xB0A1).first, GBFONT_READ_FAILED);
    EXPECT_EQ(opened.ByUtf8("啊", 3).first, GBFONT_READ_FAILED);
    gbfont font;
    EXPECT_EQ(gbfont_open(&font, ReadMemory, &opened.MemoryRead(), 64), GBFONT_READ_FAILED);
}

// An image of two glyphs with bytes changed at an offset, its checks made again.
std::string Damaged(std::size_t offset, const std::string& bytes) {
    std::string image = TwoGlyphs();
    return Refreshed(image.replace(offset, bytes.size(), bytes));
}

TEST(ImageReaderTest, RefusesEveryBadHeader) {
    std::string positions = Image(
        [] {
            Glyphs glyphs{9, 3, 2, {}, "lcd"};
            glyphs.positions = true;
            glyphs.firstArea = 86;
            glyphs.unicodeTable = true;
            return glyphs;
        }(),
        std::vector(2 * 94, std::pair<const Character*, Bitmap>(nullptr, Bitmap(9, 3))));
    const auto damagedPositions = [&](std::size_t offset, const std::string& bytes) {
        std::string image = positions;
        return Refreshed(image.replace(offset, bytes.size(), bytes));
    };
    // Glyphs at 52, index at 64, Unicode table at 68, checks at 76, 96 bytes in all.
    // (what is wrong, the image)
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"shorter than a header", TwoGlyphs().substr(0, 51)},
        {"shorter than the header before", TwoGlyphs().substr(0, 31)},
        {"magic", Damaged(0, "GBFU")},
        {"version 0", Damaged(4, "\x00"s)},
        {"version 4", Damaged(4, "\x04"s)},
        {"version 258", Damaged(5, "\x01"s)},
        {"width 0", Damaged(6, "\x00"s)},
        {"height 0", Damaged(7, "\x00"s)},
        {"3 bits a dot", Damaged(8, "\x03"s)},
        {"16 bits a dot", Damaged(8, "\x10"s)},
        {"scan 3", Damaged(9, "\x03"s)},
        {"an unknown flag", Damaged(9, "\x80"s)},
        {"coded without places or model", Damaged(9, "\x20"s)},
        {"records' lengths without records", Damaged(9, "\x40"s)},
        {"area 0", Damaged(10, "\x00"s)},
        {"area 95", Damaged(10, "\x5F"s)},
        {"an ascent beyond the cell", Damaged(11, "\x04"s)},
        {"bytes a glyph", Damaged(12, "\x07"s)},
        {"bytes a glyph of another scan", Damaged(9, "\x01"s)},
        {"more glyphs than there are", Damaged(14, "\x03"s)},
        {"the index in the header", Damaged(16, "\x27"s)},
        {"the index over the glyphs", Damaged(16, "\x3E"s)},
        {"the index beyond the end", Damaged(16, "\x00\x00\x01\x00"s)},
        {"no index", Damaged(16, "\x00"s)},
        {"the glyphs in the header", Damaged(20, "\x2E"s)},
        {"the glyphs over the index", Damaged(20, "\x36"s)},
        {"the glyphs beyond the end", Damaged(20, "\xFF\xFF\xFF\xFF"s)},
        {"a Unicode table without entries", Damaged(28, "\x00"s)},
        {"Unicode entries without a table", Damaged(24, "\x00"s)},
        {"more Unicode entries than glyphs", Damaged(28, "\x03"s)},
        {"the Unicode table over the glyphs", Damaged(24, "\x3C"s)},
        {"the Unicode table over the index", Damaged(24, "\x41"s)},
        {"the Unicode table beyond the end", Damaged(24, "\x5A"s)},
        {"so many entries that the end wraps", Damaged(28, "\x00\x00\x00\x40"s)},
        {"the checks in the header", Damaged(32, "\x20"s)},
        {"the checks over the Unicode table", Damaged(32, "\x48"s)},
        {"the checks beyond the end", Damaged(32, "\x4D"s)},
        {"no checks", Damaged(32, "\x00"s)},
        {"places without records", Damaged(36, "\x60"s)},
        {"a model without records", Damaged(40, "\x60"s)},
        {"bytes of the glyphs not the cells'", Damaged(44, "\x0D"s)},
        {"cut short", TwoGlyphs().substr(0, TwoGlyphs().size() - 1)},
        {"a code twice in the index", Damaged(64, "\xA1\xB0\xA1\xB0"s)},
        {"the index out of order", Damaged(64, "\xE3\xC4\xA1\xB0"s)},
        {"a code point twice", Damaged(68, "\x4A\x55\xE3\xC4"s)},
        {"the Unicode table out of order", Damaged(68, "\x4A\x55\xA1\xB0\x60\x4F\xE3\xC4"s)},
        {"a code below the index's", Damaged(70, "\xA0\xB0"s)},
        {"a code above the index's", Damaged(70, "\xE4\xC4"s)},
        {"positions with an index", damagedPositions(16, "\x28"s)},
        {"positions, not 94 an area", damagedPositions(14, "\xBB"s)},
        {"positions beyond area 94", damagedPositions(10, "\x5E"s)},
        {"positions before their characters' area", damagedPositions(10, "\x57"s)},
        {"positions, no glyphs", damagedPositions(14, "\x00"s)},
        {"a code beyond the positions' areas",
         damagedPositions(52 + 188 * 6 + 2, "\xA1\xB2"s)}, // 啊 as area 18
    };
    EXPECT_EQ(Opened(TwoGlyphs()).Status(), GBFONT_OK);
    EXPECT_EQ(Opened(Damaged(0, "G")).Status(), GBFONT_OK); // the checks made again change nothing
    EXPECT_EQ(Opened(positions).Status(), GBFONT_OK);
    // Areas 93 and 94, the table's characters not among them.
    EXPECT_EQ(Opened(damagedPositions(10, "\x5D"s)).Status(), GBFONT_BAD_IMAGE);
    EXPECT_EQ(Opened(damagedPositions(10, "\x5D"s).replace(24, 8, 8, '\0')).Status(),
              GBFONT_BAD_IMAGE); // its header's CRC-32 then wrong
    EXPECT_EQ(Opened(Refreshed(damagedPositions(10, "\x5D"s).replace(24, 8, 8, '\0'))).Status(),
              GBFONT_OK);
    for (const auto& [what, image] : cases) {
        EXPECT_EQ(Opened(image).Status(), GBFONT_BAD_IMAGE) << what;
    }
}

TEST(ImageReaderTest, RefusesAChangedByteOfTheHeaderTheIndexOrTheTableAndChecksTheGlyphs) {
    const std::string image = TwoGlyphs();
    for (std::size_t at = 0; at < image.size(); ++at) {
        std::string damaged = image;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        gbfont font;
        std::memset(&font, 0xA5, sizeof font);
        const gbfont before = font;
        Memory memory{&damaged, static_cast<std::uint32_t>(damaged.size())};
        const gbfont_status status = gbfont_open(&font, ReadMemory, &memory, memory.size);
        // The glyphs (52 to 64) and their CRC-32 (80 to 84) are for gbfont_check.
        if ((at >= 52 && at < 64) || (at >= 80 && at < 84)) {
            ASSERT_EQ(status, GBFONT_OK) << at;
            EXPECT_EQ(gbfont_check(&font), GBFONT_BAD_IMAGE) << at;
        } else {
            EXPECT_EQ(status, GBFONT_BAD_IMAGE) << at;
            EXPECT_EQ(std::memcmp(&font, &before, sizeof font), 0) << "*font written, " << at;
        }
        EXPECT_FALSE(memory.strayed);
    }
    Opened opened(image);
    ASSERT_EQ(opened.Status(), GBFONT_OK);
    EXPECT_EQ(opened.Font().version, 3);
    EXPECT_EQ(gbfont_check(&opened.Font()), GBFONT_OK);
    opened.MemoryRead().failing = true;
    EXPECT_EQ(gbfont_check(&opened.Font()), GBFONT_READ_FAILED);
}

// The same image in a format before: version 2, a header of 40 bytes (its CRC-32 at 36)
// and checks of 12; version 1, a header of 32 bytes and no checks. Their byte 11 is 0 and
// each offset is less by the header's bytes fewer.
std::string Before(std::string image, int version) {
    const std::uint32_t fewer = version == 1 ? 20 : 12;
    image.replace(4, 1, std::string(1, static_cast<char>(version)));
    image[11] = 0;
    for (const std::size_t field : {16, 20, 24, 32}) {
        const std::uint32_t offset = ReadLe(image, field, 4);
        image.replace(field, 4, Le32(offset == 0 ? 0 : offset - fewer));
    }
    const std::string glyphsAndTables = image.substr(52, image.size() - 52 - GBFONT_CHECKS_SIZE);
    if (version == 1) {
        return image.substr(0, 32) + glyphsAndTables;
    }
    const std::string header = image.substr(0, 36);
    return header + Le32(Crc(header, 0, 36)) + glyphsAndTables +
           image.substr(image.size() - GBFONT_CHECKS_SIZE, 12);
}

TEST(ImageReaderTest, ReadsImagesOfTheFormatsBefore) {
    const std::string image =
        Image(NineByThree(), {{&kAh, Corners()}, {&kNi, Bitmap(9, 3)}, {&kYi, Bar()}});
    for (const int version : {1, 2}) {
        const std::string before = Before(image, version);
        ASSERT_EQ(before.size(), (version == 1 ? 32u : 40u + 12) + 3 * 6 + 3 * 2 + 3 * 4);
        const Opened opened(before);
        ASSERT_EQ(opened.Status(), GBFONT_OK) << version;
        EXPECT_EQ(opened.Font().version, version);
        EXPECT_EQ(opened.Font().ascent, 3) << "the baseline at the cell's bottom";
        EXPECT_EQ(opened.ByCode(0xB0A1), std::pair(GBFONT_OK, kCorners));
        EXPECT_EQ(opened.ByCode(0xD2BB), std::pair(GBFONT_OK, kBar));
        EXPECT_EQ(opened.ByUtf8("你", 3), std::pair(GBFONT_OK, kEmpty));
        EXPECT_EQ(gbfont_check(&opened.Font()), version == 1 ? GBFONT_NO_CHECKS : GBFONT_OK);
        // Their fields are still checked: the header's size, the index in order, byte 11.
        const std::uint32_t header = version == 1 ? 32 : 40;
        for (const auto& [offset, bytes] : std::vector<std::pair<std::size_t, std::string>>{
                 {16, std::string(1, static_cast<char>(header - 1))},
                 {20, std::string(1, static_cast<char>(header - 1))},
                 {header + 18, "\xA1\xB0\xA1\xB0"s},
                 {11, "\x01"s},
                 {4, "\x00"s}}) {
            std::string damaged = before;
            damaged.replace(offset, bytes.size(), bytes);
            if (version == 2) {
                damaged.replace(36, 4, Le32(Crc(damaged, 0, 36)));
            }
            EXPECT_EQ(Opened(damaged).Status(), GBFONT_BAD_IMAGE) << version << " " << offset;
        }
    }
}

Bitmap Dot(int x, int y) {
    Bitmap bitmap(9, 3);
    bitmap.Set(x, y);
    return bitmap;
}

Bitmap Full(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.Set(x, y);
        }
    }
    return bitmap;
}

constexpr Character kDing{U'丁', 0xB6A1};
constexpr Character kQi{U'七', 0xC6DF};

// The box gbfont_box_by_code gives, or the status.
std::pair<gbfont_status, std::string> BoxOf(const gbfont& font, std::uint16_t code) {
    gbfont_box box{9, 9, 9, 9};
    std::uint8_t glyph[64];
    const gbfont_status status = gbfont_box_by_code(&font, code, &box, glyph, sizeof glyph);
    return {status, std::to_string(box.x) + "," + std::to_string(box.y) + " " +
                        std::to_string(box.width) + "x" + std::to_string(box.height)};
}

TEST(CodedImageTest, DecodesEachGlyphIntoItsCellAsTheCellsImageHoldsIt) {
    const std::vector<std::pair<const Character*, Bitmap>> written = {{&kAh, Corners()},
                                                                      {&kDing, Dot(8, 2)},
                                                                      {&kNi, Bitmap(9, 3)},
                                                                      {&kQi, Full(9, 3)},
                                                                      {&kYi, Bar()}};
    // (the glyph's code, its box)
    const std::vector<std::pair<std::uint16_t, std::string>> boxes = {{0xB0A1, "0,0 9x3"},
                                                                      {0xB6A1, "8,2 1x1"},
                                                                      {0xC4E3, "0,0 0x0"},
                                                                      {0xC6DF, "0,0 9x3"},
                                                                      {0xD2BB, "0,1 9x1"}};
    for (const Layout& layout :
         {Layout{}, Layout{.scan = Scan::kColumns},
          Layout{.scan = Scan::kPages, .bitOrder = BitOrder::kLsb, .invert = true}}) {
        Glyphs glyphs = NineByThree(layout);
        const Opened cells(Image(glyphs, written));
        glyphs.compress = true;
        const std::string image = Image(glyphs, written);
        const Opened coded(image);
        ASSERT_EQ(coded.Status(), GBFONT_OK);
        EXPECT_EQ(coded.Font().flags & (GBFONT_CODED | GBFONT_LONG_RECORDS), GBFONT_CODED);
        EXPECT_EQ(gbfont_check(&coded.Font()), GBFONT_OK);
        for (const auto& [code, box] : boxes) {
            EXPECT_EQ(coded.ByCode(code), cells.ByCode(code)) << code;
            EXPECT_EQ(BoxOf(coded.Font(), code), std::pair(GBFONT_OK, box)) << code;
            EXPECT_EQ(BoxOf(cells.Font(), code), std::pair(GBFONT_OK, box)) << code;
        }
        EXPECT_EQ(coded.ByUtf8("七", 3), cells.ByUtf8("七", 3));
        EXPECT_EQ(coded.ByCode(0xB0A2).first, GBFONT_NOT_FOUND);
        // The empty glyph's record is of no bytes: the places' lengths, after the group's
        // offset, are those of the four others alone.
        const std::uint32_t places = ReadLe(image, 36, 4);
        EXPECT_EQ(image[places + 4 + 2], 0);
        EXPECT_EQ(ReadLe(image, 44, 4),
                  static_cast<std::uint32_t>(static_cast<unsigned char>(image[places + 4]) +
                                             static_cast<unsigned char>(image[places + 5]) +
                                             static_cast<unsigned char>(image[places + 7]) +
                                             static_cast<unsigned char>(image[places + 8])));
    }
}

// Glyphs of every density, over more than a group of records, at the largest cell: each
// decoded as written, and no record ends in a byte 0.
TEST(CodedImageTest, CodesEveryGlyphOfManyAlone) {
    std::vector<Character> characters;
    std::vector<std::pair<const Character*, Bitmap>> written;
    characters.reserve(94);
    std::uint32_t seed = 12345;
    for (int i = 0; i < 94; ++i) {
        characters.push_back({U'啊', static_cast<std::uint16_t>(0xB0A1 + i)});
        Bitmap bitmap(64, 64);
        const std::uint32_t density = static_cast<std::uint32_t>(i % 8) * 32;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                seed = seed * 1103515245u + 12345u;
                bitmap.Set(x, y, (seed >> 16 & 0xFF) < density || (i == 93 && x == 63));
            }
        }
        written.emplace_back(&characters.back(), bitmap);
    }
    Glyphs glyphs{64, 64, 60, {}, "big"};
    const Opened cells(Image(glyphs, written));
    glyphs.compress = true;
    const std::string image = Image(glyphs, written);
    const Opened coded(image);
    ASSERT_EQ(coded.Status(), GBFONT_OK);
    // Dense glyphs of random dots take more than 255 bytes.
    EXPECT_NE(coded.Font().flags & GBFONT_LONG_RECORDS, 0);
    for (int i = 0; i < 94; ++i) {
        const auto code = static_cast<std::uint16_t>(0xB0A1 + i);
        std::vector<std::uint8_t> glyph(512 + 8, 0xA5);
        ASSERT_EQ(gbfont_glyph_by_code(&coded.Font(), code, glyph.data(), 512), GBFONT_OK);
        std::vector<std::uint8_t> expected(512);
        ASSERT_EQ(gbfont_glyph_by_code(&cells.Font(), code, expected.data(), 512), GBFONT_OK);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), glyph.begin())) << i;
        EXPECT_EQ(std::count(glyph.begin() + 512, glyph.end(), 0xA5), 8) << i;
    }
    const std::uint32_t places = ReadLe(image, 36, 4);
    std::uint32_t end = 0;
    for (int i = 0; i < 94; ++i) {
        end += ReadLe(image, places + 4 * 3 + 2 * i, 2);
        const std::uint32_t length = ReadLe(image, places + 4 * 3 + 2 * i, 2);
        EXPECT_TRUE(length == 0 || image[52 + end - 1] != 0) << i;
    }
}

TEST(CodedImageTest, RefusesAChangedByteOfAnyPartButTheRecordsWhichItDecodesWithinTheCell) {
    Glyphs glyphs = NineByThree();
    glyphs.compress = true;
    const std::string image = Image(
        glyphs, {{&kAh, Corners()}, {&kDing, Dot(8, 2)}, {&kNi, Bitmap(9, 3)}, {&kYi, Bar()}});
    const std::uint32_t records = ReadLe(image, 20, 4);
    const std::uint32_t recordsEnd = records + ReadLe(image, 44, 4);
    const std::uint32_t glyphsCrc = ReadLe(image, 32, 4) + 4;
    for (std::size_t at = 0; at < image.size(); ++at) {
        for (const int bit : {0x01, 0x10, 0x80}) {
            std::string damaged = image;
            damaged[at] = static_cast<char>(damaged[at] ^ bit);
            Opened opened(damaged);
            if ((at >= records && at < recordsEnd) || (at >= glyphsCrc && at < glyphsCrc + 4)) {
                ASSERT_EQ(opened.Status(), GBFONT_OK) << at;
                EXPECT_EQ(gbfont_check(&opened.Font()), GBFONT_BAD_IMAGE) << at;
                for (const std::uint16_t code : {0xB0A1, 0xB6A1, 0xC4E3, 0xD2BB}) {
                    std::uint8_t glyph[6 + 4] = {0, 0, 0, 0, 0, 0, 0xA5, 0xA5, 0xA5, 0xA5};
                    const gbfont_status status =
                        gbfont_glyph_by_code(&opened.Font(), code, glyph, 6);
                    EXPECT_TRUE(status == GBFONT_OK || status == GBFONT_BAD_IMAGE) << at;
                    EXPECT_EQ(std::count(glyph + 6, glyph + 10, 0xA5), 4) << at;
                }
            } else {
                EXPECT_EQ(opened.Status(), GBFONT_BAD_IMAGE) << at;
            }
        }
    }
}

} // namespace
} // namespace gbcode::font
