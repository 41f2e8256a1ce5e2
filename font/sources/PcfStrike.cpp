#include "font/sources/PcfStrike.h"

#include <algorithm>
#include <cstddef>

namespace gbcode::font {

namespace {

// The types of the tables, and the parts of their formats.
constexpr std::uint32_t kMetricsTable = 1 << 2;
constexpr std::uint32_t kBitmapsTable = 1 << 3;
constexpr std::uint32_t kEncodingsTable = 1 << 5;
constexpr std::uint32_t kFormatMask = 0xFFFFFF00;
constexpr std::uint32_t kCompressedMetrics = 0x100;
constexpr std::uint32_t kMostSignificantByteFirst = 1 << 2;
constexpr std::uint32_t kMostSignificantBitFirst = 1 << 3;
// FreeType reads no more glyphs than this (0xFFFF marks a code without one).
constexpr std::size_t kMostGlyphs = 65534;

// Reads numbers of a table in its byte order, each in bounds or not at all.
class Reader {
public:
    Reader(std::span<const unsigned char> bytes, std::size_t at, bool bigEndian)
        : bytes_(bytes), at_(at), bigEndian_(bigEndian) {}

    bool Fits(std::size_t count) const {
        return at_ <= bytes_.size() && count <= bytes_.size() - at_;
    }
    std::uint32_t Number(int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint32_t byte = bytes_[at_ + static_cast<std::size_t>(i)];
            value |= bigEndian_ ? byte << (8 * (size - 1 - i)) : byte << (8 * i);
        }
        at_ += static_cast<std::size_t>(size);
        return value;
    }
    int Short() { return static_cast<std::int16_t>(Number(2)); }
    std::size_t At() const { return at_; }

private:
    std::span<const unsigned char> bytes_;
    std::size_t at_;
    bool bigEndian_;
};

} // namespace

std::unique_ptr<const PcfStrike> PcfStrike::Read(std::span<const unsigned char> bytes) {
    Reader header(bytes, 0, false);
    if (!header.Fits(8) || header.Number(4) != 0x70636601) {
        return nullptr;
    }
    const std::uint32_t tables = header.Number(4);
    // The first table of a type, as FreeType takes it: its format and where it starts.
    struct Table {
        std::uint32_t format = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
        bool found = false;
    };
    Table metrics;
    Table bitmaps;
    Table encodings;
    for (std::uint32_t i = 0; i < tables; ++i) {
        if (!header.Fits(16)) {
            return nullptr;
        }
        const std::uint32_t type = header.Number(4);
        Table table{header.Number(4), 0, 0, true};
        table.size = header.Number(4);
        table.offset = header.Number(4);
        for (Table* wanted : {type == kMetricsTable ? &metrics : nullptr,
                              type == kBitmapsTable ? &bitmaps : nullptr,
                              type == kEncodingsTable ? &encodings : nullptr}) {
            if (wanted != nullptr && !wanted->found) {
                *wanted = table;
            }
        }
    }
    if (!metrics.found || !bitmaps.found || !encodings.found) {
        return nullptr;
    }
    // Each table starts with its format again, least significant byte first.
    const auto open = [&](const Table& table) {
        Reader format(bytes, table.offset, false);
        const std::uint32_t own = format.Fits(4) ? format.Number(4) : 0;
        return std::pair(Reader(bytes, table.offset + 4, (own & kMostSignificantByteFirst) != 0),
                         own);
    };
    auto strike = std::unique_ptr<PcfStrike>(new PcfStrike);
    strike->bytes_ = bytes;

    auto [metricsReader, metricsFormat] = open(metrics);
    const bool compressed = (metricsFormat & kFormatMask) == kCompressedMetrics;
    if (!compressed && (metricsFormat & kFormatMask) != 0) {
        return nullptr;
    }
    if (!metricsReader.Fits(compressed ? 2 : 4)) {
        return nullptr;
    }
    const std::size_t count =
        std::min<std::size_t>(metricsReader.Number(compressed ? 2 : 4), kMostGlyphs);
    if (count == 0 || !metricsReader.Fits(count * (compressed ? 5 : 12))) {
        return nullptr;
    }
    strike->metrics_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Metric metric{};
        if (compressed) {
            metric.left = static_cast<int>(metricsReader.Number(1)) - 0x80;
            metric.right = static_cast<int>(metricsReader.Number(1)) - 0x80;
            metricsReader.Number(1); // the advance, which a strike's glyphs do not use
            metric.ascent = static_cast<int>(metricsReader.Number(1)) - 0x80;
            metric.descent = static_cast<int>(metricsReader.Number(1)) - 0x80;
        } else {
            metric.left = metricsReader.Short();
            metric.right = metricsReader.Short();
            metricsReader.Short();
            metric.ascent = metricsReader.Short();
            metric.descent = metricsReader.Short();
            metricsReader.Short(); // attributes
        }
        // FreeType's check: a glyph whose box is turned inside out is an empty one.
        if (metric.right < metric.left || metric.ascent < -metric.descent) {
            metric = {};
        }
        strike->metrics_.push_back(metric);
    }

    auto [bitmapsReader, bitmapsFormat] = open(bitmaps);
    if ((bitmapsFormat & kFormatMask) != 0 || !bitmapsReader.Fits(4) ||
        std::min<std::size_t>(bitmapsReader.Number(4), kMostGlyphs) != count ||
        !bitmapsReader.Fits(count * 4 + 16)) {
        return nullptr;
    }
    const std::size_t data = bitmapsReader.At() + count * 4 + 16;
    for (Metric& metric : strike->metrics_) {
        const std::uint32_t offset = bitmapsReader.Number(4);
        // FreeType's reading of an offset beyond the table: the first bitmap.
        metric.offset = static_cast<std::uint32_t>(data + (offset > bitmaps.size ? 0 : offset));
    }
    strike->pad_ = 1 << (bitmapsFormat & 3);
    strike->lowBitFirst_ = (bitmapsFormat & kMostSignificantBitFirst) == 0;
    const bool byteOrder = (bitmapsFormat & kMostSignificantByteFirst) != 0;
    strike->swap_ = byteOrder != !strike->lowBitFirst_ ? 1 << ((bitmapsFormat >> 4) & 3) : 1;
    // Units wider than a row's padding would swap bytes of two rows: left to FreeType.
    if (strike->swap_ > strike->pad_) {
        return nullptr;
    }

    auto [encodingsReader, encodingsFormat] = open(encodings);
    if ((encodingsFormat & kFormatMask) != 0 || !encodingsReader.Fits(10)) {
        return nullptr;
    }
    strike->firstColumn_ = static_cast<int>(encodingsReader.Number(2));
    strike->lastColumn_ = static_cast<int>(encodingsReader.Number(2));
    strike->firstRow_ = static_cast<int>(encodingsReader.Number(2));
    strike->lastRow_ = static_cast<int>(encodingsReader.Number(2));
    encodingsReader.Number(2); // the default character
    if (strike->firstColumn_ > strike->lastColumn_ || strike->lastColumn_ > 0xFF ||
        strike->firstRow_ > strike->lastRow_ || strike->lastRow_ > 0xFF) {
        return nullptr;
    }
    const auto codes = static_cast<std::size_t>(strike->lastColumn_ - strike->firstColumn_ + 1) *
                       static_cast<std::size_t>(strike->lastRow_ - strike->firstRow_ + 1);
    if (!encodingsReader.Fits(codes * 2)) {
        return nullptr;
    }
    strike->encodings_.resize(codes);
    for (std::uint16_t& glyph : strike->encodings_) {
        glyph = static_cast<std::uint16_t>(encodingsReader.Number(2));
    }
    return strike;
}

std::optional<PcfStrike::Glyph> PcfStrike::Find(char32_t codePoint, int bits) const {
    const int row = static_cast<int>(codePoint >> 8);
    const int column = static_cast<int>(codePoint & 0xFF);
    if (codePoint > 0xFFFF || row < firstRow_ || row > lastRow_ || column < firstColumn_ ||
        column > lastColumn_) {
        return std::nullopt;
    }
    const std::uint16_t index = encodings_[static_cast<std::size_t>(
        (row - firstRow_) * (lastColumn_ - firstColumn_ + 1) + column - firstColumn_)];
    if (index >= metrics_.size()) {
        return std::nullopt;
    }
    const Metric& metric = metrics_[index];
    const int width = metric.right - metric.left;
    const int rows = metric.ascent + metric.descent;
    const int pitch = (width + 8 * pad_ - 1) / (8 * pad_) * pad_;
    const std::size_t size = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rows);
    if (metric.offset > bytes_.size() || size > bytes_.size() - metric.offset) {
        return std::nullopt;
    }
    const unsigned char* start = bytes_.data() + metric.offset;
    Glyph glyph{Bitmap(width, rows, bits), metric.left, metric.ascent};
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            // The byte of the dot once swapped within its unit, and its bit.
            const int at = y * pitch + x / 8;
            const int byte = at - at % swap_ + (swap_ - 1 - at % swap_);
            const int bit = lowBitFirst_ ? x % 8 : 7 - x % 8;
            if ((start[byte] >> bit & 1) != 0) {
                glyph.dots.Set(x, y);
            }
        }
    }
    return glyph;
}

} // namespace gbcode::font
