#include "cli/Error.h"
#include "cli/Localisation.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Program.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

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

} // namespace
} // namespace gbcode::cli
