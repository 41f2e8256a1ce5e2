#include "cli/Error.h"
#include "cli/Localisation.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Program.h"
#include "cli/TextPlace.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace gbcode::cli {
namespace {

struct SubstituteCase {
    const char* pattern;
    std::string expected;
};

// In order and reordered, as a translation may; what names no argument stays as it is.
const SubstituteCase kSubstituteCases[] = {
    {"{1}: expected {2}", "--code 160: expected four digits"},
    {"{2}，{1}", "four digits，--code 160"},
    {"{1}{1}", "--code 160--code 160"},
    {"{3} {0} {} {1", "{3} {0} {} {1"},
    {"}{1}{", "}--code 160{"},
    {"", ""},
};

TEST(Substitute, PutsEachArgumentInItsPlace) {
    for (const SubstituteCase& c : kSubstituteCases) {
        EXPECT_EQ(Substitute(c.pattern, {"--code 160", "four digits"}), c.expected) << c.pattern;
    }
}

constexpr std::array kOptions = {
    Option{"--code", "", "the arguments are codes"},
    Option{"--format", "FORMAT", "table or csv,\nor json"},
};

TEST(FindOption, FindsByTheNameBeforeTheEquals) {
    EXPECT_EQ(FindOption(kOptions, "--code").option, &kOptions[0]);
    const FoundOption format = FindOption(kOptions, "--format=csv=x");
    EXPECT_EQ(format.option, &kOptions[1]);
    EXPECT_EQ(format.value, "csv=x");
    EXPECT_EQ(FindOption(kOptions, "--format").value, "");
}

TEST(FindOption, RefusesAValueForAFlagAndUnknownNames) {
    EXPECT_EQ(FindOption(kOptions, "--code=1").option, nullptr);
    EXPECT_EQ(FindOption(kOptions, "--cod").option, nullptr);
    EXPECT_EQ(FindOption(kOptions, "--formats=csv").option, nullptr);
}

TEST(OptionsHelp, AlignsEachHelpAndItsFurtherLines) {
    EXPECT_EQ(OptionsHelp(kOptions), "  --code           the arguments are codes\n"
                                     "  --format=FORMAT  table or csv,\n"
                                     "                   or json\n");
}

// The program's name before each message, one line each, to the file given.
TEST(RunProgram, TurnsAnErrorIntoItsMessageAndStatus) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const Messages messages("gbcode-test", file);
    EXPECT_EQ(RunProgram(messages, [] { return ExitStatus::kNotFound; }), 1);
    EXPECT_EQ(RunProgram(messages, []() -> ExitStatus { throw Error("bad input"); }), 2);
    EXPECT_EQ(
        RunProgram(messages, []() -> ExitStatus { throw Error("none", ExitStatus::kNotFound); }),
        1);
    std::rewind(file);
    std::array<char, 128> text{};
    const std::size_t read = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    EXPECT_EQ(std::string(text.data(), read), "gbcode-test: bad input\ngbcode-test: none\n");
}

struct PlaceCase {
    std::vector<std::string_view> pieces;
    Place next; // of the character after the pieces
};

// Columns in characters, not bytes; "\r\n" one line end, even cut between two pieces.
const PlaceCase kPlaceCases[] = {
    {{}, {1, 1, 0}},
    {{"ab"}, {1, 3, 2}},
    {{"温度 25℃"}, {1, 7, 12}},
    {{"a\nb"}, {2, 2, 3}},
    {{"a\r\nb"}, {2, 2, 4}},
    {{"a\r", "\nb"}, {2, 2, 4}},
    {{"\n\n"}, {3, 1, 2}},
    {{"第一\n", "第二行", "\t😀"}, {2, 6, 21}},
    {{"x\ry"}, {1, 4, 3}},
};

TEST(TextPlace, CountsLinesColumnsAndBytes) {
    for (const PlaceCase& c : kPlaceCases) {
        TextPlace pieces;
        TextPlace characters;
        std::string text;
        for (const std::string_view piece : c.pieces) {
            pieces.PassUtf8(piece);
            text += piece;
        }
        for (std::string_view rest = text; !rest.empty();) {
            const Utf8::Decoded decoded = Utf8::DecodeNext(rest);
            characters.Pass(decoded.codePoint, static_cast<std::size_t>(decoded.length));
            rest.remove_prefix(static_cast<std::size_t>(decoded.length));
        }
        EXPECT_EQ(pieces.Next(), c.next) << text;
        EXPECT_EQ(characters.Next(), c.next) << text;
    }
}

// A character of another encoding counts as one column, whatever its bytes.
TEST(TextPlace, PassesCharactersOfAnyEncoding) {
    TextPlace place;
    place.Pass(U'温', 2);
    place.Pass(U'😀', 4);
    EXPECT_EQ(place.Next(), (Place{1, 3, 6}));
    place.Pass(U'\n', 1);
    EXPECT_EQ(LineColumn(place.Next()), "2:1");
}

} // namespace
} // namespace gbcode::cli
