#include "core/PinyinReferenceList.h"

#include "core/CodeTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gbcode {
namespace {

constexpr std::size_t kEntryLength = 14; // two bytes, eight blanks, four digits
constexpr std::string_view kEightBlanks = "        ";
constexpr int kFirstLevelTwoCode = 5601;

enum class RowKind { Header, Entry, Empty, Other };

bool IsCapitalLetters(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool IsDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view HeaderName(std::string_view row) {
    return row.substr(0, row.find(' '));
}

RowKind KindOf(std::string_view row) {
    if (row.empty()) {
        return RowKind::Empty;
    }
    const std::string_view name = HeaderName(row);
    if (IsCapitalLetters(name) &&
        (row.size() == name.size() || row.substr(name.size()) == kEightBlanks)) {
        return RowKind::Header;
    }
    if (row.size() != kEntryLength) {
        return RowKind::Other;
    }
    const auto lead = static_cast<unsigned char>(row[0]);
    const auto trail = static_cast<unsigned char>(row[1]);
    if (lead >= 0xA1 && trail >= 0xA1 && row.substr(2, 8) == kEightBlanks &&
        IsDigits(row.substr(10))) {
        return RowKind::Entry;
    }
    return RowKind::Other;
}

int CodeOf(std::string_view entry) {
    return std::stoi(std::string(entry.substr(10)));
}

struct Section {
    std::string_view header; // without its padding
    std::vector<std::string_view> entries;
};

std::vector<Section> Sections() {
    std::vector<Section> sections;
    for (const std::string_view row : PinyinReferenceList()) {
        switch (KindOf(row)) {
        case RowKind::Header:
            sections.push_back({HeaderName(row), {}});
            break;
        case RowKind::Entry:
            if (sections.empty()) {
                ADD_FAILURE() << "entry before the first header";
                return {};
            }
            sections.back().entries.push_back(row);
            break;
        default:
            break;
        }
    }
    return sections;
}

std::vector<std::string_view> Entries() {
    std::vector<std::string_view> entries;
    for (const std::string_view row : PinyinReferenceList()) {
        if (KindOf(row) == RowKind::Entry) {
            entries.push_back(row);
        }
    }
    return entries;
}

const std::array<std::string_view, 269> kHeaders = {
    "A",    "AI",    "AN",    "ANG",    "AO",    "BA",   "BAI",   "BAN",  "BANG",  "BAO",
    "BEI",  "BEN",   "BENG",  "BI",     "BIAN",  "BIAO", "BIE",   "BIN",  "BING",  "BO",
    "BU",   "CA",    "CAI",   "CAN",    "CANG",  "CAO",  "CE",    "CEN",  "CENG",  "CHA",
    "CHAI", "CHAN",  "CHANG", "CHAO",   "CHE",   "CHEN", "CHENG", "CHI",  "CHONG", "CHOU",
    "CHU",  "CHUAI", "CHUAN", "CHUANG", "CHUI",  "CHUN", "CHUO",  "CI",   "CONG",  "COU",
    "CU",   "CUAN",  "CUI",   "CUN",    "CUO",   "DA",   "DAI",   "DAN",  "DANG",  "DAO",
    "DE",   "DENG",  "DI",    "DIA",    "DIAN",  "DIAO", "DIE",   "DING", "DIU",   "DONG",
    "DOU",  "DU",    "DUAN",  "DUI",    "DUN",   "DUO",  "E",     "EI",   "EN",    "ER",
    "FA",   "FAN",   "FANG",  "FEI",    "FEN",   "FENG", "FOU",   "FU",   "GA",    "GAI",
    "GAN",  "GANG",  "GAO",   "GE",     "GEI",   "GEN",  "GENG",  "GONG", "GOU",   "GU",
    "GUA",  "GUAI",  "GUAN",  "GUANG",  "GUI",   "GUN",  "GUO",   "HA",   "HAI",   "HAN",
    "HANG", "HAO",   "HE",    "HEI",    "HEN",   "HENG", "HONG",  "HOU",  "HU",    "HUA",
    "HUAI", "HUAN",  "HUANG", "HUI",    "HUN",   "HUO",  "JI",    "JIA",  "JIAN",  "JIANG",
    "JIAO", "JIE",   "JIN",   "JING",   "JIONG", "JIU",  "JU",    "JUAN", "JUE",   "JUN",
    "KA",   "KAI",   "KAN",   "KANG",   "KAO",   "KE",   "KEN",   "KENG", "KONG",  "KOU",
    "KU",   "KUA",   "KUAI",  "KUAN",   "KUANG", "KUI",  "KUN",   "KUO",  "LA",    "LAI",
    "LAN",  "LANG",  "LAO",   "LE",     "LEI",   "LENG", "LI",    "LIA",  "LIAN",  "LIANG",
    "LIAO", "LIE",   "LIN",   "LING",   "LIU",   "LONG", "LOU",   "LU",   "LUAN",  "LUE",
    "LUN",  "LUO",   "M",     "MA",     "MAI",   "MAN",  "MANG",  "MAO",  "ME",    "MEI",
    "MEN",  "MENG",  "MI",    "MIAN",   "MIAO",  "MIE",  "MIN",   "MING", "MIU",   "MO",
    "MOU",  "MU",    "NA",    "NAI",    "NAN",   "NANG", "NAO",   "NE",   "NEI",   "NEN",
    "NENG", "NG",    "NI",    "NIAN",   "NIANG", "NIAO", "NIE",   "NIN",  "NING",  "NIU",
    "NONG", "NOU",   "NU",    "NUAN",   "NUE",   "NUO",  "O",     "OU",   "PA",    "PAI",
    "PAN",  "PANG",  "PAO",   "PEI",    "PEN",   "PENG", "PI",    "PIAN", "PIAO",  "PIE",
    "PIN",  "PING",  "PO",    "POU",    "PU",    "QI",   "QIA",   "QIAN", "QIANG", "QIAO",
    "QIE",  "QIN",   "QING",  "QIONG",  "QIU",   "QU",   "QUAN",  "QUE",  "QUN",   "RAN",
    "RANG", "RAO",   "RE",    "REN",    "RENG",  "RI",   "RONG",  "ROU",  "RU"};

TEST(PinyinReferenceList, HoldsRowsOfThreeKinds) {
    const auto rows = PinyinReferenceList();
    ASSERT_EQ(rows.size(), 4539u);
    std::array<int, 4> counts{};
    for (const std::string_view row : rows) {
        ++counts[static_cast<std::size_t>(KindOf(row))];
    }
    EXPECT_EQ(counts[static_cast<std::size_t>(RowKind::Header)], 269);
    EXPECT_EQ(counts[static_cast<std::size_t>(RowKind::Entry)], 4269);
    EXPECT_EQ(counts[static_cast<std::size_t>(RowKind::Empty)], 1);
    EXPECT_EQ(counts[static_cast<std::size_t>(RowKind::Other)], 0);
}

TEST(PinyinReferenceList, EmptyRowStandsBetweenAoAndBa) {
    const auto rows = PinyinReferenceList();
    ASSERT_EQ(rows.size(), 4539u);
    EXPECT_EQ(rows[76], "\xF7\xE9        8773"); // row 77: the last "AO" entry
    EXPECT_EQ(rows[77], "");
    EXPECT_EQ(rows[78], "BA");
}

TEST(PinyinReferenceList, HeadersRunFromAToRuInOrder) {
    std::vector<std::string_view> headers;
    for (const Section& section : Sections()) {
        headers.push_back(section.header);
    }
    EXPECT_EQ(headers, std::vector<std::string_view>(kHeaders.begin(), kHeaders.end()));
}

TEST(PinyinReferenceList, OnlyFiveLetterHeadersCarryEightBlanks) {
    const std::set<std::string_view> padded = {"CHANG", "CHENG", "CHONG", "CHUAI", "CHUAN",
                                               "GUANG", "HUANG", "JIANG", "JIONG", "KUANG",
                                               "LIANG", "NIANG", "QIANG", "QIONG"};
    int paddedSeen = 0;
    for (const std::string_view row : PinyinReferenceList()) {
        if (KindOf(row) != RowKind::Header) {
            continue;
        }
        const std::string_view name = HeaderName(row);
        if (padded.count(name) != 0) {
            EXPECT_EQ(row, std::string(name) + std::string(kEightBlanks));
            ++paddedSeen;
        } else {
            EXPECT_EQ(row, name);
        }
    }
    EXPECT_EQ(paddedSeen, 14);
    EXPECT_NE(std::find(PinyinReferenceList().begin(), PinyinReferenceList().end(), "CHUANG"),
              PinyinReferenceList().end());
}

TEST(PinyinReferenceList, ReproducesTheSectionsGivenInFull) {
    const struct {
        std::string_view header;
        std::vector<std::string_view> entries;
    } cases[] = {
        {"A",
         {"\xB0\xA1        1601", "\xB0\xA2        1602", "\xDF\xB9        6325",
          "\xE0\xC4        6436", "\xEB\xE7        7571", "\xEF\xB9        7925"}},
        {"AI", {"\xB0\xA3        1603", "\xB0\xA4        1604", "\xB0\xA5        1605",
                "\xB0\xA6        1606", "\xB0\xA7        1607", "\xB0\xA8        1608",
                "\xB0\xA9        1609", "\xB0\xAA        1610", "\xB0\xAB        1611",
                "\xB0\xAC        1612", "\xB0\xAD        1613", "\xB0\xAE        1614",
                "\xB0\xAF        1615", "\xDE\xDF        6263", "\xE0\xC8        6440",
                "\xE0\xC9        6441", "\xE6\xC8        7040", "\xE8\xA8        7208",
                "\xEA\xD3        7451", "\xED\xC1        7733", "\xEF\xCD        7945",
                "\xF6\xB0        8616"}},
        {"AN",
         {"\xB0\xB0        1616", "\xB0\xB1        1617", "\xB0\xB2        1618",
          "\xB0\xB3        1619", "\xB0\xB4        1620", "\xB0\xB5        1621",
          "\xB0\xB6        1622", "\xB0\xB7        1623", "\xB0\xB8        1624",
          "\xDA\xCF        5847", "\xDB\xFB        5991", "\xDE\xEE        6278",
          "\xE1\xED        6577", "\xE2\xD6        6654", "\xE8\xF1        7281",
          "\xEF\xA7        7907", "\xF0\xC6        8038", "\xF7\xF6        8786"}},
        {"ANG", {"\xB0\xB9        1625", "\xB0\xBA        1626", "\xB0\xBB        1627"}},
        {"AO", {"\xB0\xBC        1628", "\xB0\xBD        1629", "\xB0\xBE        1630",
                "\xB0\xBF        1631", "\xB0\xC0        1632", "\xB0\xC1        1633",
                "\xB0\xC2        1634", "\xB0\xC3        1635", "\xB0\xC4        1636",
                "\xDB\xEA        5974", "\xDE\xD6        6254", "\xE0\xBB        6427",
                "\xE1\xAE        6514", "\xE2\xDA        6658", "\xE5\xDB        6959",
                "\xE6\xC1        7033", "\xE6\xF1        7081", "\xE9\xE1        7365",
                "\xF1\xFA        8190", "\xF2\xFC        8292", "\xF6\xCB        8643",
                "\xF7\xA1        8701", "\xF7\xE9        8773"}},
        {"BA", {"\xB0\xC5        1637", "\xB0\xC6        1638", "\xB0\xC7        1639",
                "\xB0\xC8        1640", "\xB0\xC9        1641", "\xB0\xCA        1642",
                "\xB0\xCB        1643", "\xB0\xCC        1644", "\xB0\xCD        1645",
                "\xB0\xCE        1646", "\xB0\xCF        1647", "\xB0\xD0        1648",
                "\xB0\xD1        1649", "\xB0\xD2        1650", "\xB0\xD3        1651",
                "\xB0\xD4        1652", "\xB0\xD5        1653", "\xB0\xD6        1654",
                "\xDC\xD8        6056", "\xDD\xC3        6135", "\xE1\xB1        6517",
                "\xE5\xB1        6917", "\xEE\xD9        7857", "\xF4\xCE        8446",
                "\xF6\xD1        8649", "\xF7\xC9        8741"}},
        {"CEN", {"\xE1\xAF        6515", "\xE4\xB9        6825"}},
        {"FOU", {"\xB7\xF1        2381", "\xF3\xBE        8330"}},
        {"FU", {"\xB7\xF0        2380", "\xB7\xF2        2382", "\xB7\xF3        2383",
                "\xB7\xF4        2384", "\xB7\xF5        2385", "\xB7\xF6        2386",
                "\xB7\xF7        2387", "\xB7\xF8        2388", "\xB7\xF9        2389",
                "\xB7\xFA        2390", "\xB7\xFB        2391", "\xB7\xFC        2392",
                "\xB7\xFD        2393", "\xB7\xFE        2394", "\xB8\xA1        2401",
                "\xB8\xA2        2402", "\xB8\xA3        2403", "\xB8\xA4        2404",
                "\xB8\xA5        2405", "\xB8\xA6        2406", "\xB8\xA7        2407",
                "\xB8\xA8        2408", "\xB8\xA9        2409", "\xB8\xAA        2410",
                "\xB8\xAB        2411", "\xB8\xAC        2412", "\xB8\xAD        2413",
                "\xB8\xAE        2414", "\xB8\xAF        2415", "\xB8\xB0        2416",
                "\xB8\xB1        2417", "\xB8\xB2        2418", "\xB8\xB3        2419",
                "\xB8\xB4        2420", "\xB8\xB5        2421", "\xB8\xB6        2422",
                "\xB8\xB7        2423", "\xB8\xB8        2424", "\xB8\xB9        2425",
                "\xB8\xBA        2426", "\xB8\xBB        2427", "\xB8\xBC        2428",
                "\xB8\xBD        2429", "\xB8\xBE        2430", "\xB8\xBF        2431",
                "\xB8\xC0        2432", "\xD9\xEB        5775", "\xD9\xEC        5776",
                "\xDB\xAE        5914", "\xDC\xBD        6029", "\xDC\xDE        6062",
                "\xDC\xF2        6082", "\xDD\xB3        6119", "\xDD\xCA        6142",
                "\xDE\xD4        6252", "\xDF\xBB        6327", "\xE1\xA5        6505",
                "\xE2\xF6        6686", "\xE4\xE6        6870", "\xE5\xF5        6985",
                "\xE6\xDA        7058", "\xE6\xE2        7066", "\xE7\xA6        7106",
                "\xE7\xA8        7108", "\xE8\xF5        7285", "\xEA\xE7        7471",
                "\xEC\xF0        7680", "\xED\xC9        7741", "\xED\xEA        7774",
                "\xED\xEB        7775", "\xEE\xB7        7823", "\xEF\xFB        7991",
                "\xF0\xA5        8005", "\xF2\xB6        8222", "\xF2\xDD        8261",
                "\xF2\xF0        8280", "\xF2\xF3        8283", "\xF4\xEF        8479",
                "\xF5\xC3        8535", "\xF5\xC6        8538", "\xF6\xD6        8654",
                "\xF6\xFB        8691"}},
        {"M", {"\xDF\xBC        6328"}},
        {"NG", {"\xE0\xC5        6437"}},
        {"RI", {"\xC8\xD5        4053"}},
        {"RU",
         {"\xC8\xE3        4067", "\xC8\xE4        4068", "\xC8\xE5        4069",
          "\xC8\xE6        4070", "\xC8\xE7        4071", "\xC8\xE8        4072",
          "\xC8\xE9        4073", "\xC8\xEA        4074"}},
    };
    const auto sections = Sections();
    for (const auto& expected : cases) {
        const auto found = std::find_if(sections.begin(), sections.end(), [&](const Section& s) {
            return s.header == expected.header;
        });
        ASSERT_NE(found, sections.end()) << expected.header;
        EXPECT_EQ(found->entries, expected.entries) << expected.header;
    }
}

TEST(PinyinReferenceList, BeginsAndEndsWithTheGivenRows) {
    const auto rows = PinyinReferenceList();
    ASSERT_EQ(rows.size(), 4539u);
    const std::vector<std::string_view> first = {"A",
                                                 "\xB0\xA1        1601",
                                                 "\xB0\xA2        1602",
                                                 "\xDF\xB9        6325",
                                                 "\xE0\xC4        6436",
                                                 "\xEB\xE7        7571",
                                                 "\xEF\xB9        7925",
                                                 "AI",
                                                 "\xB0\xA3        1603"};
    const std::vector<std::string_view> last = {"\xC8\xE8        4072", "\xC8\xE9        4073",
                                                "\xC8\xEA        4074"};
    EXPECT_EQ(std::vector<std::string_view>(rows.begin(), rows.begin() + 9), first);
    EXPECT_EQ(std::vector<std::string_view>(rows.end() - 3, rows.end()), last);
}

TEST(PinyinReferenceList, EntriesAscendByCodeWithinEachSection) {
    for (const Section& section : Sections()) {
        for (std::size_t i = 1; i < section.entries.size(); ++i) {
            EXPECT_LT(CodeOf(section.entries[i - 1]), CodeOf(section.entries[i]))
                << section.header << " row " << i;
        }
    }
}

TEST(PinyinReferenceList, EverySectionHoldsEntries) {
    for (const Section& section : Sections()) {
        EXPECT_FALSE(section.entries.empty()) << section.header;
    }
}

// Areas 16-55 keep GB2312's own order across the list: 1601-4074 once each, without
// 2152, and with 2380 after 2381.
TEST(PinyinReferenceList, ListsAreasSixteenToFiftyFiveInGb2312Order) {
    std::vector<int> expected;
    for (int code = 1601; code <= 4074; ++code) {
        const int position = code % 100;
        if (position >= 1 && position <= 94 && code != 2152) {
            expected.push_back(code);
        }
    }
    const auto moved = std::find(expected.begin(), expected.end(), 2380);
    ASSERT_NE(moved, expected.end());
    std::iter_swap(moved, moved + 1);

    std::vector<int> listed;
    int levelTwo = 0;
    for (const std::string_view entry : Entries()) {
        if (CodeOf(entry) < kFirstLevelTwoCode) {
            listed.push_back(CodeOf(entry));
        } else {
            ++levelTwo;
        }
    }
    EXPECT_EQ(listed.size(), 2329u);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(levelTwo, 1940);
}

TEST(PinyinReferenceList, EveryEntryCarriesItsTrueCodeFromTheCodeTable) {
    const CodeTable& table = CodeTable::Builtin();
    for (const std::string_view entry : Entries()) {
        const std::string_view character = entry.substr(0, 2);
        const std::string_view code = entry.substr(10);
        const int area = static_cast<unsigned char>(character[0]) - 160;
        const int position = static_cast<unsigned char>(character[1]) - 160;
        EXPECT_EQ(CodeOf(entry), area * 100 + position) << entry;
        const int index = table.IndexOfCharacter(character);
        ASSERT_GE(index, 0) << entry;
        // So no code the table leaves out (test_code_table lists them) is listed.
        EXPECT_EQ(table.CodeAt(index), code);
    }
}

TEST(PinyinReferenceList, ListsEveryCharacterAtMostOnce) {
    std::set<std::string_view> seen;
    for (const std::string_view entry : Entries()) {
        EXPECT_TRUE(seen.insert(entry.substr(0, 2)).second) << entry;
    }
}

TEST(PinyinReferenceList, SixSectionsHoldOnlyAreasFiftySixToEightySeven) {
    std::vector<std::string_view> lateOnly;
    for (const Section& section : Sections()) {
        const bool anyEarly =
            std::any_of(section.entries.begin(), section.entries.end(),
                        [](std::string_view e) { return CodeOf(e) < kFirstLevelTwoCode; });
        if (!section.entries.empty() && !anyEarly) {
            lateOnly.push_back(section.header);
        }
    }
    EXPECT_EQ(lateOnly, (std::vector<std::string_view>{"CEN", "DIA", "EI", "M", "NG", "NOU"}));
}

} // namespace
} // namespace gbcode
