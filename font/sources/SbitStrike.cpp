#include "font/sources/SbitStrike.h"

#include <algorithm>

namespace gbcode::font {

namespace {

// Big-endian numbers of the file, each read only when in bounds.
class Bytes {
public:
    explicit Bytes(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    bool Fits(std::size_t at, std::size_t count) const {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }
    std::uint32_t U(std::size_t at, int size) const {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            value = value << 8 | bytes_[at + static_cast<std::size_t>(i)];
        }
        return value;
    }
    int S8(std::size_t at) const { return static_cast<signed char>(bytes_[at]); }

private:
    std::span<const unsigned char> bytes_;
};

// Where a table of a face starts in the file, and its length; nullopt for none.
std::optional<std::pair<std::size_t, std::size_t>> TableOf(const Bytes& file, int face,
                                                           std::uint32_t tag) {
    std::size_t font = 0;
    if (!file.Fits(0, 12)) {
        return std::nullopt;
    }
    if (file.U(0, 4) == 0x74746366) { // 'ttcf'
        const std::uint32_t faces = file.U(8, 4);
        if (static_cast<std::uint32_t>(face) >= faces ||
            !file.Fits(12 + 4 * std::size_t(face), 4)) {
            return std::nullopt;
        }
        font = file.U(12 + 4 * static_cast<std::size_t>(face), 4);
    } else if (face != 0) {
        return std::nullopt;
    }
    if (!file.Fits(font, 12)) {
        return std::nullopt;
    }
    const std::uint32_t tables = file.U(font + 4, 2);
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t record = font + 12 + 16 * static_cast<std::size_t>(i);
        if (!file.Fits(record, 16)) {
            return std::nullopt;
        }
        if (file.U(record, 4) == tag) {
            const std::size_t at = file.U(record + 8, 4);
            const std::size_t length = file.U(record + 12, 4);
            if (!file.Fits(at, length)) {
                return std::nullopt;
            }
            return std::pair(at, length);
        }
    }
    return std::nullopt;
}

// The glyph's box from the origin: its size and bearings, as EBLC and EBDT hold them.
struct Metrics {
    int width;
    int height;
    int left;
    int top;
};

// Big metrics: height, width, then the horizontal bearings, signed.
Metrics BigMetrics(const Bytes& file, std::size_t at) {
    return {static_cast<int>(file.U(at + 1, 1)), static_cast<int>(file.U(at, 1)), file.S8(at + 2),
            file.S8(at + 3)};
}

} // namespace

std::unique_ptr<const SbitStrike> SbitStrike::Read(std::span<const unsigned char> bytes, int face,
                                                   int width, int height) {
    const Bytes file(bytes);
    const auto eblc = TableOf(file, face, 0x45424C43); // 'EBLC'
    const auto ebdt = TableOf(file, face, 0x45424454); // 'EBDT'
    // FreeType reads a colour strike (CBLC) before EBLC.
    if (!eblc || !ebdt || eblc->second < 8 || TableOf(file, face, 0x43424C43)) {
        return nullptr;
    }
    const auto [table, length] = *eblc;
    const std::uint32_t strikes = file.U(table + 4, 4);
    constexpr std::size_t kRecordBytes = 48;
    for (std::uint32_t i = 0; i < strikes; ++i) {
        const std::size_t record = table + 8 + kRecordBytes * i;
        if (8 + kRecordBytes * (i + 1) > length) {
            return nullptr;
        }
        // ppemX, ppemY and bitDepth at bytes 44 to 46: FreeType draws the first strike of
        // the size.
        if (file.U(record + 44, 1) != static_cast<std::uint32_t>(width) ||
            file.U(record + 45, 1) != static_cast<std::uint32_t>(height)) {
            continue;
        }
        if (file.U(record + 46, 1) != 1) {
            return nullptr;
        }
        auto strike = std::unique_ptr<SbitStrike>(new SbitStrike);
        strike->bytes_ = bytes;
        strike->ebdt_ = ebdt->first;
        strike->ebdtEnd_ = ebdt->first + ebdt->second;
        const std::size_t array = table + file.U(record, 4);
        const std::uint32_t count = file.U(record + 8, 4);
        if (!file.Fits(array, 8 * static_cast<std::size_t>(count))) {
            return nullptr;
        }
        for (std::uint32_t r = 0; r < count; ++r) {
            const std::size_t entry = array + 8 * static_cast<std::size_t>(r);
            const Range range{file.U(entry, 2), file.U(entry + 2, 2), array + file.U(entry + 4, 4)};
            if (range.first > range.last || !file.Fits(range.subtable, 8)) {
                return nullptr;
            }
            strike->ranges_.push_back(range);
        }
        // No two ranges overlapping: the one a search by halves finds is the one
        // FreeType's search from the first finds.
        std::sort(strike->ranges_.begin(), strike->ranges_.end(),
                  [](const Range& a, const Range& b) { return a.first < b.first; });
        for (std::size_t r = 1; r < strike->ranges_.size(); ++r) {
            if (strike->ranges_[r].first <= strike->ranges_[r - 1].last) {
                return nullptr;
            }
        }
        return strike;
    }
    return nullptr;
}

std::optional<SbitStrike::Glyph> SbitStrike::Find(unsigned glyphIndex, int bits) const {
    const auto range =
        std::upper_bound(ranges_.begin(), ranges_.end(), glyphIndex,
                         [](unsigned index, const Range& r) { return index < r.first; });
    if (range == ranges_.begin() || glyphIndex > std::prev(range)->last) {
        return std::nullopt;
    }
    const Range& r = *std::prev(range);
    const Bytes file(bytes_);
    const std::size_t header = r.subtable;
    const std::uint32_t indexFormat = file.U(header, 2);
    const std::uint32_t imageFormat = file.U(header + 2, 2);
    const std::size_t images = ebdt_ + file.U(header + 4, 4);
    const std::size_t n = glyphIndex - r.first;
    std::size_t start = 0;
    std::size_t end = 0;
    std::optional<Metrics> metrics;
    switch (indexFormat) {
    case 1: // an offset of four bytes a glyph, and one past the last
    case 3: // of two bytes
    {
        const std::size_t size = indexFormat == 1 ? 4 : 2;
        const std::size_t at = header + 8 + n * size;
        if (!file.Fits(at, 2 * size)) {
            return std::nullopt;
        }
        start = images + file.U(at, static_cast<int>(size));
        end = images + file.U(at + size, static_cast<int>(size));
        break;
    }
    case 2: // every glyph of one size, their metrics once
    {
        if (!file.Fits(header + 8, 12)) {
            return std::nullopt;
        }
        const std::size_t size = file.U(header + 8, 4);
        metrics = BigMetrics(file, header + 12);
        start = images + n * size;
        end = start + size;
        break;
    }
    default: // the sparse formats 4 and 5, which UMing and its kind have none of
        return std::nullopt;
    }
    if (end <= start || start < ebdt_ || end > ebdtEnd_) {
        return std::nullopt;
    }
    bool bitAligned = false;
    switch (imageFormat) {
    case 1: // small metrics, rows of whole bytes
    case 2: // small metrics, rows one after another bit by bit
        if (start + 5 > end) {
            return std::nullopt;
        }
        metrics =
            Metrics{static_cast<int>(file.U(start + 1, 1)), static_cast<int>(file.U(start, 1)),
                    file.S8(start + 2), file.S8(start + 3)};
        start += 5;
        bitAligned = imageFormat == 2;
        break;
    case 5: // the metrics of the index, bit by bit
        if (!metrics) {
            return std::nullopt;
        }
        bitAligned = true;
        break;
    case 6: // big metrics, whole bytes
    case 7: // big metrics, bit by bit
        if (start + 8 > end) {
            return std::nullopt;
        }
        metrics = BigMetrics(file, start);
        start += 8;
        bitAligned = imageFormat == 7;
        break;
    default: // composite glyphs, left to FreeType
        return std::nullopt;
    }
    const int w = metrics->width;
    const int h = metrics->height;
    const std::size_t rowBits =
        bitAligned ? static_cast<std::size_t>(w) : static_cast<std::size_t>((w + 7) / 8 * 8);
    if ((rowBits * static_cast<std::size_t>(h) + 7) / 8 > end - start) {
        return std::nullopt;
    }
    Glyph glyph{Bitmap(w, h, bits), metrics->left, metrics->top};
    const unsigned char* dots = bytes_.data() + start;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t bit =
                static_cast<std::size_t>(y) * rowBits + static_cast<std::size_t>(x);
            if ((dots[bit / 8] >> (7 - bit % 8) & 1) != 0) {
                glyph.dots.Set(x, y);
            }
        }
    }
    return glyph;
}

} // namespace gbcode::font
