#include "font/characters/Characters.h"
#include "font/characters/SourceLiterals.h"

#include "cli/Error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace gbcode::font {
namespace {

// The characters of a source's literals, each as "字@LINE:COLUMN".
std::vector<std::string> Literals(std::string_view source) {
    std::vector<std::string> found;
    SourceLiterals literals([&](char32_t c, const cli::Place& place) {
        char bytes[Utf8::kMaxLength];
        found.push_back(std::string(bytes, static_cast<std::size_t>(Utf8::Encode(c, bytes))) + '@' +
                        cli::LineColumn(place));
    });
    cli::TextPlace place;
    std::size_t i = 0;
    while (i < source.size()) {
        const Utf8::Decoded decoded = Utf8::DecodeNext(source.substr(i));
        const cli::Place at = place.Next();
        place.Pass(decoded.codePoint, static_cast<std::size_t>(decoded.length));
        literals.Pass(decoded.codePoint, at);
        i += static_cast<std::size_t>(decoded.length);
    }
    literals.End();
    return found;
}

struct LiteralCase {
    const char* name;
    const char* source;
    std::vector<std::string> characters;
};

void PrintTo(const LiteralCase& c, std::ostream* os) {
    *os << c.name;
}

class SourceLiteralsTest : public testing::TestWithParam<LiteralCase> {};

TEST_P(SourceLiteralsTest, FindsTheCharactersOfLiteralsOnly) {
    EXPECT_EQ(Literals(GetParam().source), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceLiteralsTest,
    testing::Values(
        LiteralCase{"comments and code are no text",
                    "// 注释 \"不\"\nint 变量 = 0; /* 块 \"否\" */ const char* s = \"文字\";\n",
                    {"文@2:42", "字@2:43"}},
        LiteralCase{"a character literal, and a digit separator that is none",
                    "int n = 1'000 + '国' + 0x1'F;",
                    {"国@1:18"}},
        LiteralCase{"prefixes",
                    "u8\"一\" u\"二\" U\"三\" L'四' L\"\\x554A\" u'\\x963F'",
                    {"一@1:4", "二@1:9", "三@1:14", "四@1:19", "啊@1:24", "阿@1:34"}},
        LiteralCase{"universal character names", "\"\\u554A\\U0000963F\"", {"啊@1:2", "阿@1:8"}},
        LiteralCase{"escaped bytes: GB2312 pairs, UTF-8, data",
                    "\"\\xb0\\xa1\",\"\\xe4\\xb8\\x80\",\"\\260\\242\",\"\\xff\\xfe\\x80\","
                    "\"\\xb0\\xa1\\x41\\xb0\"",
                    {"啊@1:2", "一@1:13", "阿@1:28", "啊@1:54"}},
        LiteralCase{"escapes of ASCII end a run of bytes", "\"\\xb0\\n\\xa1\"", {}},
        LiteralCase{"adjacent strings join their bytes, as the compiler joins them",
                    "\"\\xb0\" \"\\xa1\" \"\\xb0\" /* c */\n \"\\xa2\"",
                    {"啊@1:2", "阿@1:16"}},
        LiteralCase{"strings apart, or a character literal, join nothing",
                    "\"\\xb0\" x \"\\xa1\" '\\xb0' \"\\xa1\" / \"\\xb0\" ; \"\\xb0\" L\"\\xa1\"",
                    {"\u00a1@1:51"}},
        LiteralCase{"raw strings, quotes and comment marks in them",
                    "R\"x(不)\" // )x\" u8R\"(注 /* 否 */)\" /* 块 */",
                    {"不@1:5", "注@1:21", "否@1:26"}},
        LiteralCase{"header names are no text, a macro's string is",
                    "#include \"中文.h\"\n  #  include <文件.h> // 注\n#define T \"宏\"\n"
                    "#import \"库\"\n",
                    {"宏@3:12"}},
        LiteralCase{"comments in a directive's line leave it a directive",
                    "# /* c */ include \"一二.h\"\n#include /* c */ <三.h>\n"
                    "#define /* c */ S \"四\" // \"五\"\n#/**/include \"六.h\"\n",
                    {"四@3:20"}},
        LiteralCase{"a line comment joined to the next line, and a string",
                    "// 注释 \\\n\"不是\"\n\"一\\\n二\"\n// c \\\r\n\"否\"",
                    {"一@3:2", "二@4:1"}},
        LiteralCase{"a literal that a line end cuts ends there",
                    "#error don't\n\"好\" '\n'天'",
                    {"好@2:2", "天@3:2"}},
        LiteralCase{
            "an escaped quote and backslash", "\"\\\"二\\\\\" \"三\"", {"二@1:4", "三@1:10"}}));

TEST(CharacterUsesTest, CountsGb2312AndNamesTheOthersWhereFirstUsed) {
    CharacterUses uses;
    uses.Use(U'阿', "a.c", {1, 2, 3});
    uses.Use(U'啊', "a.c", {1, 3, 6});
    uses.Use(U'阿', "b.c", {4, 1, 0});
    uses.Use(U'國', "a.c", {2, 5, 9});
    uses.Use(U'國', "b.c", {7, 1, 0});
    uses.Use(U'A', "a.c", {});
    uses.Use(U'\n', "a.c", {});
    uses.Use(U'\x1b', "", {});
    const std::vector<Character> inOrder = uses.InCodeOrder();
    ASSERT_EQ(inOrder.size(), 2u);
    EXPECT_EQ(inOrder[0].codePoint, U'啊');
    EXPECT_EQ(inOrder[1].pair, 0xB0A2);
    EXPECT_EQ(uses.Uses({U'阿', 0xB0A2}), 2u);
    ASSERT_EQ(uses.OutsideTheSet().size(), 2u);
    EXPECT_EQ(uses.OutsideTheSet()[0].where, "a.c:2:5");
    EXPECT_EQ(uses.OutsideTheSet()[0].uses, 2u);
    EXPECT_EQ(uses.OutsideTheSet()[1].codePoint, U'\x1b');
    EXPECT_EQ(uses.OutsideTheSet()[1].where, "");

    CharacterUses more;
    more.Use(U'阿', "c.c", {});
    more.Use(U'國', "c.c", {});
    more.Want(1, 1);
    uses.Add(more);
    EXPECT_EQ(uses.Uses({U'阿', 0xB0A2}), 3u);
    EXPECT_EQ(uses.OutsideTheSet()[0].uses, 3u);
    EXPECT_EQ(uses.InCodeOrder().size(), 2u + 94u);
    uses.Clear();
    EXPECT_TRUE(uses.InCodeOrder().empty());
    EXPECT_TRUE(uses.OutsideTheSet().empty());
}

TEST(CharacterUsesTest, TakesTheCharactersOfItsSet) {
    // 丂 8140 and 國 87F8 are GBK's; U+E000 is code page 936's AAA1, a user-defined pair
    // that is none of GBK's characters; 𠀀 is GB 18030's 95 32 82 36.
    CharacterUses gbk(Charset::kGbk);
    CharacterUses gb18030(Charset::kGb18030);
    for (const char32_t c : {U'國', U'丂', U'啊', U'\uE000', U'𠀀', U'€'}) {
        gbk.Use(c, "", {});
        gb18030.Use(c, "", {});
    }
    std::vector<std::uint16_t> pairs;
    for (const Character& character : gbk.InCodeOrder()) {
        pairs.push_back(character.pair);
    }
    EXPECT_EQ(pairs, (std::vector<std::uint16_t>{0x8140, 0x87F8, 0xB0A1}));
    ASSERT_EQ(gbk.OutsideTheSet().size(), 3u);
    EXPECT_EQ(gbk.OutsideTheSet()[2].codePoint, U'€');

    // The pairs in order, then the four-byte ones, by code point.
    std::u32string characters;
    for (const Character& character : gb18030.InCodeOrder()) {
        characters += character.codePoint;
    }
    EXPECT_EQ(characters, U"丂國€\uE000啊𠀀"); // 8140 87F8 A2E3 AAA1 B0A1, 95328236
    EXPECT_EQ(gb18030.InCodeOrder().back().pair, 0);
    EXPECT_EQ(gb18030.Uses({U'𠀀', 0}), 1u);
    EXPECT_TRUE(gb18030.OutsideTheSet().empty());

    CharacterUses all(Charset::kGbk);
    all.WantGbk();
    EXPECT_EQ(all.InCodeOrder().size(), std::size_t{Cp936::kGbkCharacters});
}

// A tree of sources: what each file gives, the one that is GBK, the folder's order.
class CharacterFilesTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("gbcode-characters-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "src");
        std::filesystem::create_directories(folder_ / ".git");
        Write("src/b.c", "/* 注释 */ const char* b = \"乙\"; // 否\n");
        Write("src/a.txt", "甲 乙\n國\n");
        // 丙 in GBK: B1FB; 國 (U+570B) in GBK: 87F8.
        Write("src/gbk.h", "/* \xb1\xfb */ \"\xb1\xfb\x87\xf8\"\n");
        Write(".git/x.c", "\"丁\"");
        Write("bad.txt", "\xff\xff\xa1");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Write(const std::string& name, const std::string& content) {
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }

    std::string Run(CharacterFiles files, CharacterUses& uses) {
        char* text = nullptr;
        std::size_t size = 0;
        // Closed and freed however the run ends, a throw included.
        const auto close = [&text](std::FILE* file) {
            std::fclose(file);
            std::free(text);
        };
        const std::unique_ptr<std::FILE, decltype(close)> to(open_memstream(&text, &size), close);
        const cli::Messages messages("test", to.get());
        const cli::OutputFiles outputs(nullptr);
        const bool complete = UseCharacterFiles(files, uses, messages, outputs);
        std::fflush(to.get());
        return (complete ? "" : "incomplete\n") + std::string(text, size);
    }

    std::filesystem::path folder_;
};

TEST_F(CharacterFilesTest, ReadsEachFileOfAFolderInItsCharset) {
    CharacterUses uses;
    const std::string messages = Run({{(folder_ / "src").string()}, {}, {}}, uses);
    const std::string gbk = (folder_ / "src" / "gbk.h").string();
    EXPECT_EQ(messages, "test: " + gbk + ": not UTF-8 at 1:4, read as GBK\n");
    std::u32string found;
    for (const Character& character : uses.InCodeOrder()) {
        found += character.codePoint;
    }
    EXPECT_EQ(found, U"丙甲乙"); // in code order: B1FB, BCD7, D2D2
    EXPECT_EQ(uses.Uses({U'乙', 0xD2D2}), 2u);
    ASSERT_EQ(uses.OutsideTheSet().size(), 1u);
    EXPECT_EQ(uses.OutsideTheSet()[0].where, (folder_ / "src" / "a.txt").string() + ":2:1");
    EXPECT_EQ(uses.OutsideTheSet()[0].uses, 2u);
}

TEST_F(CharacterFilesTest, IncludesOnlyTheFilesOfTheGlobs) {
    CharacterUses uses;
    Run({{folder_.string()}, {"*.c", "*.none"}, {}}, uses);
    ASSERT_EQ(uses.InCodeOrder().size(), 1u);
    EXPECT_EQ(uses.InCodeOrder()[0].codePoint, U'乙');
}

TEST_F(CharacterFilesTest, BadInputNamesItsPlace) {
    CharacterUses uses;
    const std::string bad = (folder_ / "bad.txt").string();
    const std::string gbk = (folder_ / "src" / "gbk.h").string();
    // The error, or what the run said.
    const auto failure = [&](CharacterFiles files) {
        try {
            return Run(files, uses);
        } catch (const cli::Error& error) {
            return std::string(error.what());
        }
    };
    // Neither in UTF-8 nor in GBK: named, and the run goes on.
    EXPECT_EQ(failure({{bad}, {}, {}}),
              "incomplete\ntest: " + bad + ":1:3: neither UTF-8 nor GBK from here, left out\n");
    EXPECT_EQ(failure({{gbk}, {}, InputCharset::kUtf8}), gbk + ":1:4: expected UTF-8 text");
    EXPECT_EQ(failure({{bad}, {}, InputCharset::kGbk}), bad + ":1:3: expected GBK text");
    EXPECT_EQ(failure({{bad + "x"}, {}, {}}),
              "--chars-from=" + bad + "x: cannot be read: No such file or directory");
}

} // namespace
} // namespace gbcode::font
