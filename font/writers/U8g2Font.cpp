#include "font/writers/U8g2Font.h"

#include "font/sources/Threads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace gbcode::font {

namespace {

// The font's head: its glyphs, the bit widths, the box and the ascents, then three
// offsets from the head's end.
constexpr std::size_t kHeadBytes = 23;
// The two bytes that close the part below U+0100, and those that close the font.
constexpr std::size_t kEndBytes = 2;
// A jump table entry (an offset and the last code point of a block) for each so many
// glyphs above U+00FF, as bdfconv makes it, so that u8g2 looks a glyph up as fast.
constexpr std::size_t kGlyphsPerJump = 101;
constexpr std::size_t kJumpBytes = 4;
// A record's length is a byte.
constexpr std::size_t kMostRecordBytes = 255;
// u8g2 reads a field of at most 8 bits; a glyph's height is a signed byte when drawn.
constexpr int kMostBits = 8;
constexpr int kMostWidth = 255;
constexpr int kMostHeight = 127;

int UnsignedBits(int value) {
    int bits = 0;
    for (; value != 0; value >>= 1) {
        ++bits;
    }
    return bits;
}

int SignedBits(int value) {
    return UnsignedBits(value < 0 ? -value - 1 : value) + 1;
}

bool FitsSignedByte(int value) {
    return value >= -128 && value <= 127;
}

// A glyph ready to code: its box and its dots as runs of dots off and on in turn, row
// after row from the top, starting with those off; an even number of runs.
struct Prepared {
    char32_t codePoint;
    int width;
    int height;
    int left;
    int bottom;
    int advance;
    std::vector<std::uint16_t> runs;
    // The longest runs off and on; and, of the pairs of runs when no run is too long for
    // its field, how many there are and how many repeat the one before: then the coded
    // length of the dots needs no pass over them.
    unsigned mostZeros = 0;
    unsigned mostOnes = 0;
    std::size_t pairs = 0;
    std::size_t repeats = 0;

    std::size_t KeyBytes() const { return codePoint <= 0xFF ? 2 : 3; }
};

Prepared Prepare(const U8g2Glyph& glyph) {
    const Bitmap& ink = glyph.drawn.ink;
    Prepared p{glyph.codePoint,
               ink.Width(),
               ink.Height(),
               glyph.drawn.left,
               glyph.drawn.bottom,
               static_cast<int>(std::lround(glyph.drawn.advance16 / 16.0)),
               {}};
    bool on = false;
    std::uint16_t run = 0;
    for (int y = 0; y < ink.Height(); ++y) {
        for (int x = 0; x < ink.Width(); ++x) {
            if (ink.At(x, y) != on) {
                p.runs.push_back(run);
                on = !on;
                run = 0;
            }
            ++run;
        }
    }
    p.runs.push_back(run);
    if (p.runs.size() % 2 != 0) {
        p.runs.push_back(0);
    }
    for (std::size_t i = 0; i < p.runs.size(); i += 2) {
        p.mostZeros = std::max<unsigned>(p.mostZeros, p.runs[i]);
        p.mostOnes = std::max<unsigned>(p.mostOnes, p.runs[i + 1]);
        if (p.runs[i] == 0 && p.runs[i + 1] == 0) {
            continue;
        }
        if (p.pairs > 0 && p.runs[i] == p.runs[i - 2] && p.runs[i + 1] == p.runs[i - 1]) {
            ++p.repeats;
        }
        ++p.pairs;
    }
    return p;
}

// The bits of each field of a glyph's record before its dots, wide enough for all glyphs.
struct Fields {
    int width = 0;
    int height = 0;
    int x = 1;
    int y = 1;
    int advance = 1;

    int Sum() const { return width + height + x + y + advance; }
    void Take(const Prepared& p) {
        width = std::max(width, UnsignedBits(p.width));
        height = std::max(height, UnsignedBits(p.height));
        x = std::max(x, SignedBits(p.left));
        y = std::max(y, SignedBits(p.bottom));
        advance = std::max(advance, SignedBits(p.advance));
    }
};

// The pairs of runs, off and on, that u8g2 decodes a glyph's dots from, each run at most
// what zeroBits and oneBits hold: a run too long for its field goes on in the next pairs.
template <class Pair>
void ForEachPair(const std::vector<std::uint16_t>& runs, int zeroBits, int oneBits, Pair&& pair) {
    const unsigned mostZeros = (1u << zeroBits) - 1;
    const unsigned mostOnes = (1u << oneBits) - 1;
    for (std::size_t i = 0; i < runs.size(); i += 2) {
        unsigned zeros = runs[i];
        unsigned ones = runs[i + 1];
        for (; zeros > mostZeros; zeros -= mostZeros) {
            pair(mostZeros, 0u);
        }
        for (; ones > mostOnes; ones -= mostOnes) {
            pair(zeros, mostOnes);
            zeros = 0;
        }
        if (zeros != 0 || ones != 0) {
            pair(zeros, ones);
        }
    }
}

// A pair the same as the one before is a single bit 1; another is a bit 0 (none before the
// first) and its two runs; a bit 0 ends the glyph.
std::size_t DotBits(const Prepared& p, int zeroBits, int oneBits) {
    const auto pairBits = static_cast<std::size_t>(zeroBits + oneBits);
    if (p.mostZeros < 1u << zeroBits && p.mostOnes < 1u << oneBits) {
        // Each pair as it is: the first its runs, each other a bit 1 for a repeat or a
        // bit 0 and its runs; then the bit 0 that ends the glyph.
        return p.pairs == 0 ? 1 : 1 + p.pairs * pairBits + (p.pairs - 1) - p.repeats * pairBits;
    }
    const std::vector<std::uint16_t>& runs = p.runs;
    std::size_t bits = 1;
    bool first = true;
    unsigned lastZeros = 0;
    unsigned lastOnes = 0;
    ForEachPair(runs, zeroBits, oneBits, [&](unsigned zeros, unsigned ones) {
        if (!first && zeros == lastZeros && ones == lastOnes) {
            ++bits;
            return;
        }
        bits += (first ? 0 : 1) + static_cast<std::size_t>(zeroBits + oneBits);
        first = false;
        lastZeros = zeros;
        lastOnes = ones;
    });
    return bits;
}

// Bits from the lowest of each byte up, as u8g2 reads them.
class BitWriter {
public:
    explicit BitWriter(std::vector<unsigned char>& bytes) : bytes_(bytes) {}

    void Put(unsigned value, int bits) {
        while (bits > 0) {
            if (used_ % 8 == 0) {
                bytes_.push_back(0);
            }
            const int taken = std::min(bits, 8 - static_cast<int>(used_ % 8));
            bytes_.back() |= static_cast<unsigned char>((value & ((1u << taken) - 1)) << used_ % 8);
            value >>= taken;
            bits -= taken;
            used_ += static_cast<unsigned>(taken);
        }
    }
    void PutSigned(int value, int bits) {
        Put(static_cast<unsigned>(value + (1 << (bits - 1))), bits);
    }

private:
    std::vector<unsigned char>& bytes_;
    unsigned used_ = 0;
};

struct Coding {
    int zeroBits;
    int oneBits;
    Fields fields;

    std::size_t RecordBytes(const Prepared& p) const {
        return p.KeyBytes() +
               (static_cast<std::size_t>(fields.Sum()) + DotBits(p, zeroBits, oneBits) + 7) / 8;
    }
};

// What a coding costs a range of glyphs: how many it leaves out for their records'
// length, and the bytes of the others' records.
struct Cost {
    std::size_t tooLong = 0;
    std::size_t bytes = 0;

    friend bool operator<(const Cost& a, const Cost& b) {
        return a.tooLong != b.tooLong ? a.tooLong < b.tooLong : a.bytes < b.bytes;
    }
};

Cost CostOf(const Coding& coding, const std::vector<Prepared>& glyphs, std::size_t first,
            std::size_t end, std::size_t step) {
    Cost cost;
    for (std::size_t i = first; i < end; i += step) {
        const std::size_t record = coding.RecordBytes(glyphs[i]);
        if (record > kMostRecordBytes) {
            ++cost.tooLong;
        } else {
            cost.bytes += record;
        }
    }
    return cost;
}

// Of a many glyphs, the pairs of run widths tried on every so many of them first, and
// the few best of those on all: nearly all the time of a font's search, a tenth of it.
constexpr std::size_t kSampleAbove = 1024;
constexpr std::size_t kSampleStep = 16;
constexpr std::size_t kFinalists = 6;

// Of every pair of run widths, the one that leaves out fewest glyphs for their records'
// length, then makes the records shortest.
Coding BestCoding(const std::vector<Prepared>& glyphs, std::size_t first, std::size_t end) {
    Fields fields;
    for (std::size_t i = first; i < end; ++i) {
        fields.Take(glyphs[i]);
    }
    std::vector<std::pair<Cost, Coding>> tried;
    const std::size_t step = end - first > kSampleAbove ? kSampleStep : 1;
    for (int zeroBits = 1; zeroBits <= kMostBits; ++zeroBits) {
        for (int oneBits = 1; oneBits <= kMostBits; ++oneBits) {
            tried.emplace_back(Cost{}, Coding{zeroBits, oneBits, fields});
        }
    }
    // Each coding's cost on a thread of its own share.
    const auto costAll = [&](std::size_t step) {
        const std::size_t threads =
            std::min<std::size_t>(ThreadsFor((end - first) / step), tried.size());
        OnThreads(threads, [&](std::size_t t) {
            for (std::size_t i = t; i < tried.size(); i += threads) {
                tried[i].first = CostOf(tried[i].second, glyphs, first, end, step);
            }
        });
    };
    costAll(step);
    // Stable: of equal costs, the narrowest widths.
    std::stable_sort(tried.begin(), tried.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (step == 1) {
        return tried.front().second;
    }
    tried.resize(kFinalists);
    costAll(1);
    return std::min_element(tried.begin(), tried.end(),
                            [](const auto& a, const auto& b) { return a.first < b.first; })
        ->second;
}

void AppendRecord(std::vector<unsigned char>& bytes, const Prepared& p, const Coding& coding) {
    const std::size_t start = bytes.size();
    if (p.codePoint > 0xFF) {
        bytes.push_back(static_cast<unsigned char>(p.codePoint >> 8));
    }
    bytes.push_back(static_cast<unsigned char>(p.codePoint & 0xFF));
    bytes.push_back(0); // the record's length, once known
    BitWriter bits(bytes);
    const Fields& f = coding.fields;
    bits.Put(static_cast<unsigned>(p.width), f.width);
    bits.Put(static_cast<unsigned>(p.height), f.height);
    bits.PutSigned(p.left, f.x);
    bits.PutSigned(p.bottom, f.y);
    bits.PutSigned(p.advance, f.advance);
    bool first = true;
    unsigned lastZeros = 0;
    unsigned lastOnes = 0;
    ForEachPair(p.runs, coding.zeroBits, coding.oneBits, [&](unsigned zeros, unsigned ones) {
        if (!first && zeros == lastZeros && ones == lastOnes) {
            bits.Put(1, 1);
            return;
        }
        if (!first) {
            bits.Put(0, 1);
        }
        bits.Put(zeros, coding.zeroBits);
        bits.Put(ones, coding.oneBits);
        first = false;
        lastZeros = zeros;
        lastOnes = ones;
    });
    bits.Put(0, 1);
    bytes[start + p.KeyBytes() - 1] = static_cast<unsigned char>(bytes.size() - start);
}

// What every part of the font shares, so that each draws its lines alike: the box of all
// the ink, the ascent of 'A' (or '1'), the descent of 'g' and the reach of '(', as u8g2
// positions text by; the box's where the glyphs lack them.
struct Metrics {
    int width = 0;
    int height = 0;
    int left = 0;
    int bottom = 0;
    int ascentA = 0;
    int descentG = 0;
    int ascentParen = 0;
    int descentParen = 0;
};

Metrics MetricsOf(const std::vector<Prepared>& glyphs) {
    Metrics m;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool any = false;
    const Prepared* a = nullptr;
    const Prepared* one = nullptr;
    const Prepared* g = nullptr;
    const Prepared* paren = nullptr;
    for (const Prepared& p : glyphs) {
        a = p.codePoint == U'A' ? &p : a;
        one = p.codePoint == U'1' ? &p : one;
        g = p.codePoint == U'g' ? &p : g;
        paren = p.codePoint == U'(' ? &p : paren;
        if (p.width == 0 || p.height == 0) {
            continue;
        }
        x0 = any ? std::min(x0, p.left) : p.left;
        y0 = any ? std::min(y0, p.bottom) : p.bottom;
        x1 = any ? std::max(x1, p.left + p.width) : p.left + p.width;
        y1 = any ? std::max(y1, p.bottom + p.height) : p.bottom + p.height;
        any = true;
    }
    m.width = x1 - x0;
    m.height = y1 - y0;
    m.left = x0;
    m.bottom = y0;
    m.ascentA = a != nullptr     ? a->bottom + a->height
                : one != nullptr ? one->bottom + one->height
                                 : y1;
    m.descentG = g != nullptr ? g->bottom : y0;
    m.ascentParen = paren != nullptr ? paren->bottom + paren->height : m.ascentA;
    m.descentParen = paren != nullptr ? paren->bottom : m.descentG;
    return m;
}

std::size_t JumpEntries(std::size_t unicodeGlyphs) {
    return std::max<std::size_t>(1, unicodeGlyphs / kGlyphsPerJump);
}

void PutWord(std::vector<unsigned char>& bytes, std::size_t at, std::size_t value) {
    bytes[at] = static_cast<unsigned char>(value >> 8 & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>(value & 0xFF);
}

U8g2Font Assemble(const std::vector<Prepared>& glyphs, std::size_t first, std::size_t end,
                  const Coding& coding, const Metrics& m) {
    U8g2Font font;
    font.first = glyphs[first].codePoint;
    font.last = glyphs[end - 1].codePoint;
    font.glyphs = end - first;
    std::vector<unsigned char>& bytes = font.bytes;
    const Fields& f = coding.fields;
    for (int value : {static_cast<int>(font.glyphs & 0xFF),
                      0,
                      coding.zeroBits,
                      coding.oneBits,
                      f.width,
                      f.height,
                      f.x,
                      f.y,
                      f.advance,
                      std::min(m.width, 255),
                      std::min(m.height, 255),
                      m.left,
                      m.bottom,
                      m.ascentA,
                      m.descentG,
                      m.ascentParen,
                      m.descentParen,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0}) {
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    }
    // Below U+0100: u8g2 starts looking for 'A' and above, and 'a' and above, from the
    // first of them.
    std::size_t i = first;
    std::size_t fromA = std::string::npos;
    std::size_t fromLowerA = std::string::npos;
    for (; i < end && glyphs[i].codePoint <= 0xFF; ++i) {
        if (fromA == std::string::npos && glyphs[i].codePoint >= U'A') {
            fromA = bytes.size() - kHeadBytes;
        }
        if (fromLowerA == std::string::npos && glyphs[i].codePoint >= U'a') {
            fromLowerA = bytes.size() - kHeadBytes;
        }
        AppendRecord(bytes, glyphs[i], coding);
    }
    const std::size_t lowEnd = bytes.size() - kHeadBytes;
    bytes.insert(bytes.end(), kEndBytes, 0);
    PutWord(bytes, 17, fromA == std::string::npos ? lowEnd : fromA);
    PutWord(bytes, 19, fromLowerA == std::string::npos ? lowEnd : fromLowerA);
    PutWord(bytes, 21, bytes.size() - kHeadBytes);
    // The jump table: each entry the offset of its block of glyphs from the block before
    // (the first from the table), and the block's last code point; the last entry's
    // 0xFFFF, its block running to the end.
    const std::size_t entries = JumpEntries(end - i);
    const std::size_t table = bytes.size();
    bytes.insert(bytes.end(), entries * kJumpBytes, 0);
    std::size_t blockStart = bytes.size();
    std::size_t previous = table;
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const std::size_t blockEnd = entry + 1 < entries ? i + kGlyphsPerJump : end;
        const std::size_t at = table + entry * kJumpBytes;
        PutWord(bytes, at, blockStart - previous);
        PutWord(bytes, at + 2, entry + 1 < entries ? glyphs[blockEnd - 1].codePoint : 0xFFFF);
        for (; i < blockEnd; ++i) {
            AppendRecord(bytes, glyphs[i], coding);
        }
        previous = blockStart;
        blockStart = bytes.size();
    }
    bytes.insert(bytes.end(), kEndBytes, 0);
    return font;
}

// A glyph's dots as u8g2 holds them, whatever its record's length.
bool FitsFields(const Prepared& p) {
    return p.width <= kMostWidth && p.height <= kMostHeight && FitsSignedByte(p.left) &&
           FitsSignedByte(p.bottom) && FitsSignedByte(p.bottom + p.height) &&
           FitsSignedByte(p.advance);
}

} // namespace

U8g2Fonts MakeU8g2Fonts(std::vector<U8g2Glyph> glyphs, std::size_t most) {
    std::sort(glyphs.begin(), glyphs.end(),
              [](const U8g2Glyph& a, const U8g2Glyph& b) { return a.codePoint < b.codePoint; });
    U8g2Fonts result;
    std::vector<Prepared> held;
    for (const U8g2Glyph& glyph : glyphs) {
        if (glyph.codePoint == 0 || glyph.codePoint > 0xFFFF) {
            result.refused.push_back({glyph.codePoint, U8g2Refusal::kBeyondBmp});
            continue;
        }
        Prepared p = Prepare(glyph);
        if (!FitsFields(p)) {
            result.refused.push_back({glyph.codePoint, U8g2Refusal::kTooLarge});
            continue;
        }
        held.push_back(std::move(p));
    }
    if (held.empty()) {
        std::sort(
            result.refused.begin(), result.refused.end(),
            [](const U8g2Refused& a, const U8g2Refused& b) { return a.codePoint < b.codePoint; });
        return result;
    }
    // Those whose records are too long even at the widths best for all.
    const Coding coding = BestCoding(held, 0, held.size());
    std::erase_if(held, [&](const Prepared& p) {
        if (coding.RecordBytes(p) <= kMostRecordBytes) {
            return false;
        }
        result.refused.push_back({p.codePoint, U8g2Refusal::kTooLarge});
        return true;
    });
    std::sort(result.refused.begin(), result.refused.end(),
              [](const U8g2Refused& a, const U8g2Refused& b) { return a.codePoint < b.codePoint; });
    if (held.empty()) {
        return result;
    }
    const Metrics metrics = MetricsOf(held);
    if (most == 0) {
        result.fonts.push_back(Assemble(held, 0, held.size(), coding, metrics));
        return result;
    }
    // Parts cut at the widths best for all; each part's own widths only shorten it.
    std::size_t first = 0;
    while (first < held.size()) {
        std::size_t records = 0;
        std::size_t unicode = 0;
        std::size_t end = first;
        std::size_t bytes = 0;
        for (; end < held.size(); ++end) {
            const std::size_t more = unicode + (held[end].codePoint > 0xFF ? 1 : 0);
            bytes = kHeadBytes + 2 * kEndBytes + JumpEntries(more) * kJumpBytes + records +
                    coding.RecordBytes(held[end]);
            if (bytes > most) {
                break;
            }
            records += coding.RecordBytes(held[end]);
            unicode = more;
        }
        if (end == first) {
            throw U8g2LimitTooSmall(bytes);
        }
        result.fonts.push_back(Assemble(held, first, end, BestCoding(held, first, end), metrics));
        first = end;
    }
    return result;
}

} // namespace gbcode::font
