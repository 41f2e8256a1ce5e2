/*
 * Builds GB 18030's look-up tables at compile time from compact included data. Ranges of four-byte
 * numbers are spread into a table from number to code point. From that comes a 64K table that
 * gives each BMP code point its four-byte number, an index into the pair differences, code page
 * 936's pair, or none. A third table maps the code page 936 characters that GB 18030 changes. The
 * detail pointers hand the tables to the header's inline code. The file also swaps characters
 * between the 2005 and 2022 editions and encodes the codes that the inline path leaves.
 */
#include "core/Gb18030.h"

#include "core/Cp936.h"

#include <array>
#include <cstdint>

namespace gbcode::Gb18030 {

namespace {

// A range covers numbers from firstNumber to the next range's firstNumber (kFourByteBmpCodes for
// the last), with consecutive code points, so ranges must ascend by number.
struct FourByteRange {
    std::uint16_t firstNumber;
    char16_t firstCodePoint;
};

// codePoint's pair in GB 18030, which code page 936 gives to cp936Character instead.
struct PairDifference {
    std::uint16_t pair;
    char16_t codePoint;
    char16_t cp936Character;
};

struct Edition2005Swap {
    char16_t character2022;
    char16_t privateUse2005;
};

#include "core/data/Gb18030TableData.inc"

using detail::kFirstSupplementaryNumber;
// The header's inline DecodeNext takes the tables' extent as these.
static_assert(kFourByteBmpCodes == detail::kFourByteBmpCodes &&
              kFirstDifferentCp936Character == detail::kFirstDifferentCp936Character &&
              kLastDifferentCp936Character == detail::kLastDifferentCp936Character);

// The header's InEdition looks only in these spans.
constexpr bool SwapsInSpans() {
    for (const Edition2005Swap& swap : kEdition2005Swaps) {
        if (!detail::MaySwapBetweenEditions(swap.character2022) ||
            !detail::MaySwapBetweenEditions(swap.privateUse2005)) {
            return false;
        }
    }
    return true;
}
static_assert(SwapsInSpans());

// The code point of each BMP four-byte sequence, by number.
constexpr std::array<char16_t, kFourByteBmpCodes> MakeFourByteCodePoints() {
    std::array<char16_t, kFourByteBmpCodes> codePoints{};
    for (std::size_t range = 0; range < kFourByteRanges.size(); ++range) {
        // A range at number 10 with code point 0x0100, followed by one at 13, fills numbers 10-12
        // with 0x0100-0x0102.
        const int end = range + 1 < kFourByteRanges.size() ? kFourByteRanges[range + 1].firstNumber
                                                           : kFourByteBmpCodes;
        for (int number = kFourByteRanges[range].firstNumber; number < end; ++number) {
            codePoints[number] = static_cast<char16_t>(kFourByteRanges[range].firstCodePoint +
                                                       number - kFourByteRanges[range].firstNumber);
        }
    }
    return codePoints;
}
constexpr std::array<char16_t, kFourByteBmpCodes> kFourByteCodePoints = MakeFourByteCodePoints();

// What each BMP code point is: the number of its four-byte sequence (below
// kFourByteBmpCodes), code page 936's pair, a pair of kPairDifferences, or none.
using detail::kCp936Pair;
// Entries below kFourByteBmpCodes are four-byte numbers and kFirstDifference + i is
// kPairDifferences[i]; the assert keeps these spans from overlapping each other and kNoCode.
constexpr std::uint16_t kNoCode = 0xFFFE;
constexpr std::uint16_t kFirstDifference = 0xFF00;
static_assert(kFourByteBmpCodes <= kFirstDifference &&
              kFirstDifference + kPairDifferences.size() <= kNoCode);

constexpr std::array<std::uint16_t, 0x10000> MakeBmpCodes() {
    std::array<std::uint16_t, 0x10000> codes{};
    for (std::uint16_t& code : codes) {
        code = kCp936Pair;
    }
    // The order matters: code page 936 is the default, surrogates have no code, and later passes
    // overwrite earlier ones, so a pair difference wins over a four-byte number for the same code
    // point.
    for (char32_t surrogate = 0xD800; surrogate <= 0xDFFF; ++surrogate) {
        codes[surrogate] = kNoCode;
    }
    for (std::size_t number = 0; number < kFourByteCodePoints.size(); ++number) {
        codes[kFourByteCodePoints[number]] = static_cast<std::uint16_t>(number);
    }
    for (std::size_t index = 0; index < kPairDifferences.size(); ++index) {
        codes[kPairDifferences[index].codePoint] =
            static_cast<std::uint16_t>(kFirstDifference + index);
    }
    return codes;
}
constexpr std::array<std::uint16_t, 0x10000> kBmpCodes = MakeBmpCodes();

// GB 18030's character for each code page 936 character of the range the two differ
// in, or 0 where they agree.
constexpr int kDifferentCp936Characters =
    kLastDifferentCp936Character - kFirstDifferentCp936Character + 1;
constexpr std::array<char16_t, kDifferentCp936Characters> MakeCharacterOfCp936() {
    std::array<char16_t, kDifferentCp936Characters> characters{};
    for (const PairDifference& difference : kPairDifferences) {
        // Indexed by code page 936 character less the range's first. Characters with no difference
        // keep 0.
        characters[difference.cp936Character - kFirstDifferentCp936Character] =
            difference.codePoint;
    }
    return characters;
}
constexpr std::array<char16_t, kDifferentCp936Characters> kCharacterOfCp936 =
    MakeCharacterOfCp936();

} // namespace

namespace detail {
const char16_t* const kFourByteCodePoints = Gb18030::kFourByteCodePoints.data();
const char16_t* const kCharacterOfCp936 = Gb18030::kCharacterOfCp936.data();
const std::uint16_t* const kBmpCodes = Gb18030::kBmpCodes.data();
} // namespace detail

char32_t SwappedBetweenEditions(char32_t codePoint) {
    // A linear scan that maps both ways, so applying it twice gives back the code point. Code
    // points in no swap come back unchanged.
    for (const Edition2005Swap& swap : kEdition2005Swaps) {
        if (codePoint == swap.character2022) {
            return swap.privateUse2005;
        }
        if (codePoint == swap.privateUse2005) {
            return swap.character2022;
        }
    }
    return codePoint;
}

namespace detail {
int EncodeOther(std::uint16_t code, unsigned char* out) {
    // kNoCode writes nothing and returns 0. Any other code is read as kFirstDifference plus an
    // index into kPairDifferences, and that pair's lead and trail bytes are written.
    if (code == kNoCode) {
        return 0;
    }
    const std::uint16_t pair = kPairDifferences[code - kFirstDifference].pair;
    out[0] = static_cast<unsigned char>(pair >> 8);
    out[1] = static_cast<unsigned char>(pair & 0xFF);
    return 2;
}
} // namespace detail

} // namespace gbcode::Gb18030
