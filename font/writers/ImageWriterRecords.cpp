#include "font/writers/ImageWriterRecords.h"

#include "font/reader/gbfont.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace gbcode::font {

namespace {

static_assert(GBFONT_MODEL_SIZE == 2304);

constexpr int kBoxFieldBits = 6;
// The dots a dot's context is made of, its bits from the lowest.
constexpr std::array<std::array<int, 2>, 11> kAround = {{{0, -2},
                                                         {0, -1},
                                                         {-1, 0},
                                                         {-2, 0},
                                                         {-1, -1},
                                                         {1, -1},
                                                         {2, -2},
                                                         {1, -2},
                                                         {-1, -2},
                                                         {-2, -1},
                                                         {-2, -2}}};

// Each bit of a glyph's record in order, with the number of its probability in the model.
template <typename Take> void ForEachBit(const InkInCell& glyph, Take take) {
    const int fields[4] = {glyph.x, glyph.y, glyph.ink.Width() - 1, glyph.ink.Height() - 1};
    for (int field = 0; field < 4; ++field) {
        unsigned node = 1;
        for (int i = kBoxFieldBits - 1; i >= 0; --i) {
            const unsigned bit = static_cast<unsigned>(fields[field] >> i) & 1;
            take((1u << kBoxFieldBits) * static_cast<unsigned>(field) + node, bit);
            node = node * 2 + bit;
        }
    }
    const Bitmap& ink = glyph.ink;
    for (int y = 0; y < ink.Height(); ++y) {
        for (int x = 0; x < ink.Width(); ++x) {
            unsigned context = 0;
            for (std::size_t i = 0; i < kAround.size(); ++i) {
                const int dx = x + kAround[i][0];
                const int dy = y + kAround[i][1];
                if (dx >= 0 && dy >= 0 && dx < ink.Width() && dy < ink.Height() && ink.At(dx, dy)) {
                    context |= 1u << i;
                }
            }
            take(GBFONT_MODEL_DOTS + context, ink.At(x, y) ? 1u : 0u);
        }
    }
}

// LZMA's range encoder, with probabilities of 8 bits.
class RangeEncoder {
public:
    void Encode(unsigned bit, unsigned probability) {
        const std::uint32_t bound = (range_ >> 8) * probability;
        if (bit == 0) {
            range_ = bound;
        } else {
            low_ += bound;
            range_ -= bound;
        }
        while (range_ < (1u << 24)) {
            range_ <<= 8;
            ShiftLow();
        }
    }

    // The code, ended at the value of the fewest bytes within the range, less its first
    // byte (always 0) and its trailing 0 bytes.
    std::string Finish() {
        for (int shift = 32; shift >= 0; shift -= 8) {
            const std::uint64_t step = std::uint64_t{1} << shift;
            const std::uint64_t value = (low_ + step - 1) / step * step;
            if (value < low_ + range_) {
                low_ = value;
                break;
            }
        }
        for (int i = 0; i < 5; ++i) {
            ShiftLow();
        }
        std::string code = out_.substr(1);
        code.erase(code.find_last_not_of('\0') + 1);
        return code;
    }

private:
    void ShiftLow() {
        if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            const auto carry = static_cast<unsigned>(low_ >> 32);
            unsigned byte = cache_;
            do {
                out_ += static_cast<char>((byte + carry) & 0xFF);
                byte = 0xFF;
            } while (--pending_ != 0);
            cache_ = static_cast<unsigned>(low_ >> 24) & 0xFF;
        }
        ++pending_;
        low_ = (low_ & 0x00FFFFFFu) << 8;
    }

    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    unsigned cache_ = 0;
    std::uint64_t pending_ = 1;
    std::string out_;
};

} // namespace

void RecordCoder::Count(const InkInCell& glyph) {
    ForEachBit(glyph, [this](unsigned number, unsigned bit) { ++counts_[number][bit]; });
}

std::string RecordCoder::Model() const {
    std::string model;
    for (const auto& [zeros, ones] : counts_) {
        const double chance = (zeros + 0.4) / (zeros + ones + 0.8);
        model += static_cast<char>(std::clamp(static_cast<int>(std::lround(chance * 256)), 1, 255));
    }
    return model;
}

std::string RecordCoder::Record(const InkInCell& glyph, std::string_view model) {
    RangeEncoder encoder;
    ForEachBit(glyph, [&](unsigned number, unsigned bit) {
        encoder.Encode(bit, static_cast<unsigned char>(model[number]));
    });
    return encoder.Finish();
}

} // namespace gbcode::font
