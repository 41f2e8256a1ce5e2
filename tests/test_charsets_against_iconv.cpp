// GB2312, code page 936 and GB 18030 checked against the C library's iconv(3), an
// implementation of its own: every character both ways, whole ranges in one call. Where
// the two disagree, the place is listed below with what settles it, and the test checks
// that iconv still gives what the list says.
#include "core/Cp936.h"
#include "core/Gb18030.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gbcode {
namespace {

using namespace std::string_literals;

// One iconv(3) conversion descriptor.
class Iconv {
public:
    Iconv(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
        if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("iconv_open "s + from + " to " + to + " failed");
        }
    }
    ~Iconv() { iconv_close(descriptor_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // The whole text converted, or nothing when iconv finds a sequence it has no
    // character for, or one cut short, anywhere in it.
    std::optional<std::string> operator()(std::string_view text) {
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        std::string out(text.size() * 4 + 16, '\0');
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char* outNext = out.data();
        std::size_t outLeft = out.size();
        if (iconv(descriptor_, &in, &inLeft, &outNext, &outLeft) == static_cast<std::size_t>(-1) ||
            iconv(descriptor_, nullptr, nullptr, &outNext, &outLeft) ==
                static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t descriptor_;
};

std::string Utf32(const std::vector<char32_t>& codePoints) {
    std::string text;
    text.reserve(codePoints.size() * 4);
    for (const char32_t c : codePoints) {
        text += {static_cast<char>(c >> 24), static_cast<char>(c >> 16 & 0xFF),
                 static_cast<char>(c >> 8 & 0xFF), static_cast<char>(c & 0xFF)};
    }
    return text;
}

std::vector<char32_t> CodePoints(std::string_view utf32) {
    std::vector<char32_t> codePoints;
    for (std::size_t i = 0; i + 4 <= utf32.size(); i += 4) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf32[i + k]); };
        codePoints.push_back(char32_t{byte(0)} << 24 | char32_t{byte(1)} << 16 |
                             char32_t{byte(2)} << 8 | byte(3));
    }
    return codePoints;
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += {kDigits[byte >> 4], kDigits[byte & 0xF]};
    }
    return hex;
}

std::string Pair(std::uint16_t pair) {
    return {static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)};
}

// The character iconv decodes a byte sequence to, 0 when it decodes to none or to more
// than one.
char32_t IconvCharacter(Iconv& decoder, std::string_view bytes) {
    const std::optional<std::string> utf32 = decoder(bytes);
    return utf32 && utf32->size() == 4 ? CodePoints(*utf32)[0] : 0;
}

// The bytes iconv encodes a code point to, or nothing.
std::optional<std::string> IconvBytes(Iconv& encoder, char32_t codePoint) {
    return encoder(Utf32({codePoint}));
}

// Decodes the sequences, each the size of its first, in one call and compares each
// character with the expected ones.
void ExpectDecodesTo(Iconv& decoder, const std::vector<std::string>& sequences,
                     const std::vector<char32_t>& expected) {
    std::string text;
    for (const std::string& sequence : sequences) {
        text += sequence;
    }
    const std::optional<std::string> utf32 = decoder(text);
    ASSERT_TRUE(utf32) << "iconv decodes not all of the " << sequences.size() << " sequences";
    const std::vector<char32_t> decoded = CodePoints(*utf32);
    ASSERT_EQ(decoded.size(), expected.size());
    int mismatches = 0;
    for (std::size_t i = 0; i < expected.size() && mismatches < 20; ++i) {
        if (decoded[i] != expected[i]) {
            ++mismatches;
            ADD_FAILURE() << Hex(sequences[i]) << ": ours U+" << std::hex << std::uppercase
                          << static_cast<unsigned>(expected[i]) << ", iconv U+"
                          << static_cast<unsigned>(decoded[i]);
        }
    }
}

// Encodes the code points in one call and compares the bytes with the expected ones.
void ExpectEncodesTo(Iconv& encoder, const std::vector<char32_t>& codePoints,
                     const std::vector<std::string>& expected) {
    const std::optional<std::string> bytes = encoder(Utf32(codePoints));
    ASSERT_TRUE(bytes) << "iconv encodes not all of the " << codePoints.size() << " code points";
    std::string all;
    for (const std::string& sequence : expected) {
        all += sequence;
    }
    if (*bytes == all) {
        return;
    }
    // Name the first code point that differs: past it the offsets no longer line up.
    std::size_t offset = 0;
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const std::string_view theirs = std::string_view(*bytes).substr(offset, expected[i].size());
        if (theirs != expected[i]) {
            ADD_FAILURE() << "U+" << std::hex << std::uppercase
                          << static_cast<unsigned>(codePoints[i]) << ": ours " << Hex(expected[i])
                          << ", iconv from " << Hex(theirs);
            return;
        }
        offset += expected[i].size();
    }
    ADD_FAILURE() << "iconv writes " << bytes->size() - offset << " bytes more";
}

// --- GB2312 ---------------------------------------------------------------------------

// The C library's GB2312 keeps the mapping of the Unicode Consortium's old GB2312.TXT
// for 0104 and 0110; ours is code page 936's, which is GB 18030's (GB 18030-2005 and
// -2022 map A1A4 to U+00B7 and A1AA to U+2014), and iconv encodes neither code point.
struct Gb2312Disagreement {
    std::uint16_t pair;
    char32_t ours;
    char32_t iconv;
};
constexpr Gb2312Disagreement kGb2312Disagreements[] = {
    {0xA1A4, 0x00B7, 0x30FB}, // 0104, the middle dot
    {0xA1AA, 0x2014, 0x2015}, // 0110, the dash
};

bool IsGb2312Disagreement(std::uint16_t pair) {
    for (const Gb2312Disagreement& d : kGb2312Disagreements) {
        if (d.pair == pair) {
            return true;
        }
    }
    return false;
}

TEST(Gb2312AgainstIconvTest, EveryPairDecodesAsIconvHasIt) {
    Iconv decoder("UTF-32BE", "GB2312");
    std::vector<std::string> pairs;
    std::vector<char32_t> characters;
    int noCharacter = 0;
    for (unsigned lead = 0xA1; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            const auto pair = static_cast<std::uint16_t>(lead << 8 | trail);
            const char32_t ours = Cp936::Gb2312Character(static_cast<unsigned char>(lead),
                                                         static_cast<unsigned char>(trail));
            if (ours == 0) {
                ++noCharacter;
                EXPECT_EQ(IconvCharacter(decoder, Pair(pair)), 0) << Hex(Pair(pair));
            } else if (!IsGb2312Disagreement(pair)) {
                pairs.push_back(Pair(pair));
                characters.push_back(ours);
            }
        }
    }
    EXPECT_EQ(characters.size() + std::size(kGb2312Disagreements), 7445u);
    EXPECT_EQ(noCharacter, 94 * 94 - 7445);
    ExpectDecodesTo(decoder, pairs, characters);
}

TEST(Gb2312AgainstIconvTest, EveryCharacterEncodesAsIconvHasIt) {
    Iconv encoder("GB2312", "UTF-32BE");
    std::vector<char32_t> codePoints;
    std::vector<std::string> pairs;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (const std::uint16_t pair = Cp936::Gb2312Bytes(c);
            pair != 0 && !IsGb2312Disagreement(pair)) {
            codePoints.push_back(c);
            pairs.push_back(Pair(pair));
        }
    }
    EXPECT_EQ(codePoints.size() + std::size(kGb2312Disagreements), 7445u);
    ExpectEncodesTo(encoder, codePoints, pairs);
}

TEST(Gb2312AgainstIconvTest, DisagreesOnlyWhereListed) {
    Iconv decoder("UTF-32BE", "GB2312");
    Iconv encoder("GB2312", "UTF-32BE");
    for (const Gb2312Disagreement& d : kGb2312Disagreements) {
        const auto lead = static_cast<unsigned char>(d.pair >> 8);
        const auto trail = static_cast<unsigned char>(d.pair & 0xFF);
        EXPECT_EQ(Cp936::Gb2312Character(lead, trail), d.ours);
        EXPECT_EQ(IconvCharacter(decoder, Pair(d.pair)), d.iconv) << Hex(Pair(d.pair));
        EXPECT_FALSE(IconvBytes(encoder, d.ours)) << Hex(Pair(d.pair));
    }
}

// --- Code page 936 (GBK) ----------------------------------------------------------------

// The C library's GBK has no private use characters. Code page 936, as Microsoft's
// table (ICU's windows-936) has it, gives the user-defined areas AAA1-AFFE, F8A1-FEFE
// and A140-A7A0 U+E000-U+E765 and every other pair GBK leaves empty the private use
// code points after them, up to U+E864, in byte order; and the single byte 0xFF U+F8F5.
// 0x80 is the euro sign in both.
constexpr char32_t kFirstPrivateUse = 0xE000;
constexpr char32_t kLastCp936PrivateUse = 0xE864;
constexpr int kCp936PrivateUsePairs = 0xE864 - 0xE000 + 1;
constexpr char32_t kCp936ByteFF = 0xF8F5;

bool IsPrivateUse(char32_t c) {
    return c >= kFirstPrivateUse && c <= 0xF8FF;
}

TEST(GbkAgainstIconvTest, EveryPairDecodesAsIconvHasIt) {
    Iconv decoder("UTF-32BE", "GBK");
    std::vector<std::string> pairs;
    std::vector<char32_t> characters;
    int privateUse = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const std::string pair = Pair(static_cast<std::uint16_t>(lead << 8 | trail));
            std::size_t position = 0;
            const char32_t ours = Cp936::DecodeNext(pair, position);
            ASSERT_EQ(position, 2u) << Hex(pair);
            if (IsPrivateUse(ours)) {
                ++privateUse;
                EXPECT_LE(ours, kLastCp936PrivateUse);
                EXPECT_EQ(IconvCharacter(decoder, pair), 0) << Hex(pair);
            } else {
                pairs.push_back(pair);
                characters.push_back(ours);
            }
        }
    }
    EXPECT_EQ(privateUse, kCp936PrivateUsePairs);
    EXPECT_EQ(characters.size(), 126u * 190u - kCp936PrivateUsePairs);
    ExpectDecodesTo(decoder, pairs, characters);
}

TEST(GbkAgainstIconvTest, EveryCharacterEncodesAsIconvHasIt) {
    Iconv encoder("GBK", "UTF-32BE");
    std::vector<char32_t> codePoints;
    std::vector<std::string> bytes;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const int ours = Cp936::BytesOf(c);
        if (ours < 0) {
            // Nor does iconv encode what code page 936 has not.
            EXPECT_FALSE(IconvBytes(encoder, c)) << "U+" << std::hex << static_cast<unsigned>(c);
        } else if (!IsPrivateUse(c)) {
            codePoints.push_back(c);
            bytes.push_back(ours <= 0xFF ? std::string(1, static_cast<char>(ours))
                                         : Pair(static_cast<std::uint16_t>(ours)));
        }
    }
    ExpectEncodesTo(encoder, codePoints, bytes);
}

TEST(GbkAgainstIconvTest, SingleBytesAboveAscii) {
    Iconv decoder("UTF-32BE", "GBK");
    Iconv encoder("GBK", "UTF-32BE");
    EXPECT_EQ(IconvCharacter(decoder, "\x80"), U'€');
    EXPECT_EQ(IconvBytes(encoder, U'€'), "\x80");
    std::size_t position = 0;
    EXPECT_EQ(Cp936::DecodeNext("\x80", position), U'€');
    EXPECT_EQ(Cp936::BytesOf(U'€'), 0x80);
    // 0xFF: code page 936's private use character, none in iconv.
    position = 0;
    EXPECT_EQ(Cp936::DecodeNext("\xFF", position), kCp936ByteFF);
    EXPECT_EQ(IconvCharacter(decoder, "\xFF"), 0);
    EXPECT_FALSE(IconvBytes(encoder, kCp936ByteFF));
}

// --- GB 18030 -------------------------------------------------------------------------

std::string Gb18030Bytes(char32_t codePoint) {
    unsigned char bytes[Gb18030::kMaxLength];
    const int length = Gb18030::Encode(codePoint, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

// Debian 12's C library (glibc 2.36) predates GB 18030-2022, which settles these:
// - the 18 characters whose mapping the 2022 edition changed: iconv has the two-byte
//   sequences as the new characters already, but gives the private use code points they
//   had in 2005 no sequence, and their 2022 four-byte sequences (the new characters'
//   in 2005) no character;
// - the six sequences of row FE that GB 18030-2022 keeps at private use code points
//   (ICU's gb18030-2022.ucm has the same): iconv has them as the CJK Extension B
//   ideographs with those glyphs, and encodes the ideographs to them; it decodes the
//   ideographs' own four-byte sequences to the ideographs, as we do.
struct Gb18030Disagreement {
    std::string bytes;
    char32_t ours;
    char32_t iconvCharacter; // of the bytes; 0: none
    std::string iconvBytes;  // of ours; empty: none
};

const std::vector<Gb18030Disagreement>& Gb18030Disagreements() {
    static const std::vector<Gb18030Disagreement> disagreements = {
        {"\x84\x31\x82\x36", 0xE78D, 0, ""},
        {"\x84\x31\x82\x38", 0xE78E, 0, ""},
        {"\x84\x31\x82\x37", 0xE78F, 0, ""},
        {"\x84\x31\x82\x39", 0xE790, 0, ""},
        {"\x84\x31\x83\x30", 0xE791, 0, ""},
        {"\x84\x31\x83\x31", 0xE792, 0, ""},
        {"\x84\x31\x83\x32", 0xE793, 0, ""},
        {"\x84\x31\x83\x33", 0xE794, 0, ""},
        {"\x84\x31\x83\x34", 0xE795, 0, ""},
        {"\x84\x31\x83\x35", 0xE796, 0, ""},
        {"\x82\x35\x90\x37", 0xE81E, 0, ""},
        {"\x82\x35\x90\x38", 0xE826, 0, ""},
        {"\x82\x35\x90\x39", 0xE82B, 0, ""},
        {"\x82\x35\x91\x30", 0xE82C, 0, ""},
        {"\x82\x35\x91\x31", 0xE832, 0, ""},
        {"\x82\x35\x91\x32", 0xE843, 0, ""},
        {"\x82\x35\x91\x33", 0xE854, 0, ""},
        {"\x82\x35\x91\x34", 0xE864, 0, ""},
        {"\xFE\x51", 0xE816, 0x20087, ""},
        {"\xFE\x52", 0xE817, 0x20089, ""},
        {"\xFE\x53", 0xE818, 0x200CC, ""},
        {"\xFE\x6C", 0xE831, 0x215D7, ""},
        {"\xFE\x76", 0xE83B, 0x2298F, ""},
        {"\xFE\x91", 0xE855, 0x241FE, ""},
        {"\x95\x32\x90\x31", 0x20087, 0x20087, "\xFE\x51"},
        {"\x95\x32\x90\x33", 0x20089, 0x20089, "\xFE\x52"},
        {"\x95\x32\x97\x30", 0x200CC, 0x200CC, "\xFE\x53"},
        {"\x95\x36\xB9\x37", 0x215D7, 0x215D7, "\xFE\x6C"},
        {"\x96\x30\xBA\x35", 0x2298F, 0x2298F, "\xFE\x76"},
        {"\x96\x35\xB6\x30", 0x241FE, 0x241FE, "\xFE\x91"},
    };
    return disagreements;
}

bool IsGb18030Disagreement(char32_t codePoint) {
    for (const Gb18030Disagreement& d : Gb18030Disagreements()) {
        if (d.ours == codePoint) {
            return true;
        }
    }
    return false;
}

TEST(Gb18030AgainstIconvTest, EveryScalarValueEncodesAsIconvHasIt) {
    Iconv encoder("GB18030", "UTF-32BE");
    std::vector<char32_t> codePoints;
    std::vector<std::string> bytes;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if ((c < 0xD800 || c > 0xDFFF) && !IsGb18030Disagreement(c)) {
            codePoints.push_back(c);
            bytes.push_back(Gb18030Bytes(c));
        }
    }
    EXPECT_EQ(codePoints.size() + Gb18030Disagreements().size(), 0x110000u - 0x800u);
    ExpectEncodesTo(encoder, codePoints, bytes);
}

TEST(Gb18030AgainstIconvTest, EverySequenceDecodesAsIconvHasIt) {
    Iconv decoder("UTF-32BE", "GB18030");
    std::vector<std::string> sequences;
    std::vector<char32_t> characters;
    const auto add = [&](std::string sequence) {
        const Gb18030::Decoded decoded = Gb18030::DecodeNext(sequence);
        ASSERT_EQ(decoded.length, static_cast<int>(sequence.size())) << Hex(sequence);
        if (!IsGb18030Disagreement(decoded.codePoint)) {
            sequences.push_back(std::move(sequence));
            characters.push_back(decoded.codePoint);
        }
    };
    for (unsigned byte = 0; byte < 0x80; ++byte) {
        add(std::string(1, static_cast<char>(byte)));
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F) {
                add(Pair(static_cast<std::uint16_t>(lead << 8 | trail)));
            }
        }
    }
    // 81 30 81 30 - 84 31 A4 39, then 90 30 81 30 - E3 32 9A 35.
    for (const auto& [first, count] : {std::pair{0x81u, 39420u}, std::pair{0x90u, 0x100000u}}) {
        for (unsigned number = 0; number < count; ++number) {
            add({static_cast<char>(first + number / 12600),
                 static_cast<char>(0x30 + number / 1260 % 10),
                 static_cast<char>(0x81 + number / 10 % 126),
                 static_cast<char>(0x30 + number % 10)});
        }
    }
    // Every Unicode scalar value once, but for the listed ones.
    EXPECT_EQ(characters.size() + Gb18030Disagreements().size(), 0x110000u - 0x800u);
    ExpectDecodesTo(decoder, sequences, characters);
}

TEST(Gb18030AgainstIconvTest, DisagreesOnlyWhereListed) {
    Iconv decoder("UTF-32BE", "GB18030");
    Iconv encoder("GB18030", "UTF-32BE");
    for (const Gb18030Disagreement& d : Gb18030Disagreements()) {
        const Gb18030::Decoded decoded = Gb18030::DecodeNext(d.bytes);
        EXPECT_EQ(decoded.length, static_cast<int>(d.bytes.size())) << Hex(d.bytes);
        EXPECT_EQ(decoded.codePoint, d.ours) << Hex(d.bytes);
        EXPECT_EQ(Gb18030Bytes(d.ours), d.bytes) << Hex(d.bytes);
        EXPECT_EQ(IconvCharacter(decoder, d.bytes), d.iconvCharacter) << Hex(d.bytes);
        EXPECT_EQ(IconvBytes(encoder, d.ours).value_or(""), d.iconvBytes) << Hex(d.bytes);
    }
}

TEST(Gb18030AgainstIconvTest, SequencesOfNoCharacterAreNoneInIconvToo) {
    Iconv decoder("UTF-32BE", "GB18030");
    for (const std::string& bytes :
         {"\x80"s, "\xFF"s, "\x81\x7F"s, "\x81\x30\x81\x20"s, "\x84\x31\xA5\x30"s,
          "\x85\x30\x81\x30"s, "\x8F\x39\xFE\x39"s, "\xE3\x32\x9A\x36"s, "\xFE\x39\xFE\x39"s}) {
        EXPECT_EQ(Gb18030::DecodeNext(bytes).length, -1) << Hex(bytes);
        EXPECT_FALSE(decoder(bytes)) << Hex(bytes);
    }
}

} // namespace
} // namespace gbcode
