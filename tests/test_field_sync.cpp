/*
 * Drives FieldSync through an in-memory view and checks that the three fields end in step after
 * any edit: the area-position code, the character and the internal code. Converter connects a
 * FieldSync to its view on construction. Each Edit stands for a user typing into one field, and
 * the view records the field texts, error messages, focus moves and how deeply its change handlers
 * nested. Table cases pin the result of single edits. Named tests cover typing digit by digit,
 * repeated errors, megabyte texts and a nested error. A seeded run of 20000 random edits checks
 * every result against InStep, or against LeftAsTyped when an edit raised an error.
 */
#include "core/FieldSync.h"

#include "core/InternalCode.h"
#include "core/MemoryConverterView.h"
#include "tests/support/FieldsInStep.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace gbcode {

// Where gtest looks for it: in the namespace of Fields.
void PrintTo(const Fields& f, std::ostream* os) {
    *os << "{" << testing::PrintToString(f.code) << ", " << testing::PrintToString(f.character)
        << ", " << testing::PrintToString(f.internalCode) << "}";
}

namespace {

using namespace std::string_literals;
using Field = MemoryConverterView::Field;

// GB2312 bytes of the characters the cases use.
const std::string kA = "\xB0\xA1";   // 啊, 1601
const std::string kA2 = "\xB0\xA2";  // 阿, 1602
const std::string kMei = "\xC3\xC3"; // 妹, 3535
const std::string kYan = "\xD8\xCD"; // 赝, 5645, not in the table

// One edit case: the fields before, the field edited and its new text, and the fields expected
// after. It also holds the single error message expected (empty for none) and how often the focus
// must move.
struct Chain {
    const char* name;
    Fields before;
    Field edited;
    std::string text;
    Fields after;
    std::string error = {};
    int focusMoves = 0;
};

void PrintTo(const Chain& chain, std::ostream* os) {
    *os << chain.name;
}

class Converter {
public:
    // sync_ is built from view_ and then connected to it; members are built in declaration order,
    // so view_ must stay declared before sync_.
    Converter() : sync_(view_) { view_.Connect(sync_); }

    MemoryConverterView& View() { return view_; }

    void Edit(Field field, std::string_view text) { view_.UserEdits(field, text); }

    // Reads the three field texts back through FieldsOf.
    Fields Now() const { return FieldsOf(view_); }

private:
    MemoryConverterView view_;
    FieldSync sync_;
};

class ChainTest : public testing::TestWithParam<Chain> {};

TEST_P(ChainTest, EndsWithTheFieldsInStep) {
    const Chain& chain = GetParam();
    Converter converter;
    converter.View().Preset(chain.before.code, chain.before.character, chain.before.internalCode);

    converter.Edit(chain.edited, chain.text);

    EXPECT_EQ(converter.Now(), chain.after);
    if (chain.error.empty()) {
        EXPECT_TRUE(converter.View().Errors().empty());
    } else {
        // An invalid internal code must leave exactly this one message.
        EXPECT_EQ(converter.View().Errors(), std::vector<std::string>{chain.error});
    }
    EXPECT_EQ(converter.View().FocusMoves(), chain.focusMoves);
    // The focus stays in the edited field unless the handlers moved it to the character box.
    EXPECT_EQ(converter.View().Focus(), chain.focusMoves > 0 ? Field::Character : chain.edited);
    // A conversion is followed by at most one pass that changes nothing.
    EXPECT_LE(converter.View().DeepestNesting(), 2);
}

const Fields kEmpty{"", "", ""};
// The fields in step for 啊: code 1601, its two bytes, and B0A1, the hex of those bytes.
const Fields kAShown{"1601", kA, "B0A1"};

// Edits that find an entry rewrite all three fields, and those that find none clear them. Partial
// input typed into empty fields stays as typed. Internal codes under four digits stay without a
// lookup. A non-hex digit raises one error naming that byte's two digits after '$' and leaves the
// other fields, as G0A1 gives $G0 and B0G1 gives $G1. A1A1 finds nothing because area 01 is not in
// the table. Each case's gtest name is its name field.
INSTANTIATE_TEST_SUITE_P(
    Edits, ChainTest,
    testing::Values(
        Chain{"CodeOfAKnownCharacter", kEmpty, Field::Code, "1601", kAShown},
        Chain{"CodeWithBlanksIsTrimmedAndReplacedByTheItem", kEmpty, Field::Code, " 1601\t",
              kAShown},
        Chain{"UnknownCodeClearsAllThree", kAShown, Field::Code, "10", kEmpty},
        Chain{"PartialCodeIntoEmptyFieldsStays", kEmpty, Field::Code, "16", {"16", "", ""}},
        Chain{"AbsentCodeFindsNothing", kAShown, Field::Code, "5645", kEmpty},
        Chain{"LastCode", kEmpty, Field::Code, "8794", {"8794", "\xF7\xFE", "F7FE"}},
        Chain{"FirstDigitOfInternalCode", kEmpty, Field::InternalCode, "B", {"", "", "B"}},
        Chain{"ThreeDigitsOfInternalCode", kAShown, Field::InternalCode, "B0A", {"", "", "B0A"}},
        Chain{"InternalCode", kEmpty, Field::InternalCode, "B0A1", kAShown},
        Chain{"LowerCaseInternalCodeIsRewritten", kEmpty, Field::InternalCode, "b0a1", kAShown},
        Chain{"InternalCodeWithBlanksIsRewritten", kEmpty, Field::InternalCode, "  B0A1 ", kAShown},
        Chain{"FiveDigitsGiveNoCharacter", kAShown, Field::InternalCode, "B0A12", kEmpty},
        Chain{"SixDigitsUseTheLastTwo",
              kEmpty,
              Field::InternalCode,
              "B0A1C3",
              {"3535", kMei, "C3C3"}},
        Chain{"InvalidInternalCodeLeavesTheOthers",
              kAShown,
              Field::InternalCode,
              "G0A1",
              {"1601", kA, "G0A1"},
              "'$G0' is not a valid integer value"},
        Chain{"InvalidLowPart",
              kEmpty,
              Field::InternalCode,
              "B0G1",
              {"", "", "B0G1"},
              "'$G1' is not a valid integer value"},
        Chain{"ZeroBytesGiveNoCharacter", kAShown, Field::InternalCode, "0000", kEmpty},
        Chain{"InternalCodeEndsAtAZeroByte", kEmpty, Field::InternalCode, "B0A1\0FF"s, kAShown},
        Chain{"SymbolAreaCodeIsNotInTheTable", kAShown, Field::InternalCode, "A1A1", kEmpty},
        Chain{"PickedCharacter", kEmpty, Field::Character, kA2, {"1602", kA2, "B0A2"}},
        Chain{"CharacterWithBlankIsRewritten", kEmpty, Field::Character, kA + " ", kAShown},
        Chain{"CharacterWithBlankStaysWhenTheCodeIsUnchanged",
              kAShown,
              Field::Character,
              kA + " ",
              {"1601", kA + " ", "B0A1"}},
        Chain{"AbsentCharacter", kEmpty, Field::Character, kYan, kEmpty},
        Chain{"AbsentCharacterOverKnownFields", kAShown, Field::Character, kYan, kEmpty},
        Chain{"SingleLetterStays", kEmpty, Field::Character, "a", {"", "a", ""}},
        Chain{"SingleLetterOverKnownFields", kAShown, Field::Character, "a", kEmpty},
        // Cleared, and the focus stays in the character box without a move.
        Chain{"TwoLettersAreCleared", kEmpty, Field::Character, "ab", kEmpty},
        Chain{"TwoCharactersUseTheFirst", kEmpty, Field::Character, kA + kA2, {"1601", kA, "B0A1"}},
        Chain{"HalfACharacterStays", kEmpty, Field::Character, "\xB0", {"", "\xB0", ""}},
        // The code box's handler finds "ab" in the character box and moves the focus there.
        Chain{"LettersLeftInTheCharacterBoxTakeTheFocus",
              {"", "ab", ""},
              Field::Code,
              "x",
              {"x", "", ""},
              "",
              1}),
    [](const testing::TestParamInfo<Chain>& info) { return std::string(info.param.name); });

// The prefixes B, B0 and B0A are each under four digits and stay without an error; only B0A1 fills
// the other two fields.
TEST(FieldSync, TypingAnInternalCodeDigitByDigit) {
    Converter converter;
    std::string typed;
    for (const char digit : std::string("B0A1")) {
        typed.push_back(digit);
        converter.Edit(Field::InternalCode, typed);
    }
    EXPECT_EQ(converter.Now(), kAShown);
    EXPECT_TRUE(converter.View().Errors().empty());
}

// Errors are not merged: the same invalid text three times gives three messages.
TEST(FieldSync, EachInvalidEditRaisesOneError) {
    Converter converter;
    for (int i = 0; i < 3; ++i) {
        converter.Edit(Field::InternalCode, "ZZZZ");
    }
    EXPECT_EQ(converter.View().Errors().size(), 3u);
}

// A 1,048,576-digit code finds nothing and stays as typed. 2^19 copies of 啊 use only the first. A
// megabyte of F ends with exactly one error.
TEST(FieldSync, MegabyteTextsEndInADefinedState) {
    Converter converter;
    converter.Edit(Field::Code, std::string(1 << 20, '1'));
    EXPECT_EQ(converter.Now(), (Fields{std::string(1 << 20, '1'), "", ""}));

    std::string characters;
    for (int i = 0; i < (1 << 19); ++i) {
        characters += kA;
    }
    converter.Edit(Field::Character, characters);
    EXPECT_EQ(converter.Now(), kAShown);

    converter.Edit(Field::InternalCode, std::string(1 << 20, 'F'));
    EXPECT_EQ(converter.View().Errors().size(), 1u);
}

// Setting the text directly runs the handlers; the error ends that run but keeps the typed text.
TEST(MemoryConverterView, AnErrorInANestedRunEndsOnlyThatRun) {
    Converter converter;
    converter.View().SetInternalCodeText("G0A1");
    EXPECT_EQ(converter.View().Errors(),
              std::vector<std::string>{"'$G0' is not a valid integer value"});
    EXPECT_EQ(converter.View().InternalCodeText(), "G0A1");
}

// Makes one random edit text: a table code, a table character, an internal code formatted from a
// table character, 0-11 hex digits of either case, or 0-7 arbitrary bytes. Cases 4 and 5 both
// reach the default, so arbitrary bytes come a third of the time.
std::string RandomText(std::mt19937& random) {
    const CodeTable& table = CodeTable::Builtin();
    std::uniform_int_distribution<int> entry(0, table.Count() - 1);
    std::string text;
    switch (random() % 6) {
    case 0:
        text = table.CodeAt(entry(random));
        break;
    case 1:
        text = table.CharacterAt(entry(random));
        break;
    case 2: {
        const std::string_view c = table.CharacterAt(entry(random));
        text =
            FormatInternalCode(static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]));
        break;
    }
    case 3: {
        static constexpr char kHex[] = "0123456789abcdefABCDEF";
        // 22 is the number of kHex's characters, not counting its terminating zero.
        for (int n = static_cast<int>(random() % 12); n > 0; --n) {
            text.push_back(kHex[random() % 22]);
        }
        break;
    }
    default:
        for (int n = static_cast<int>(random() % 8); n > 0; --n) {
            text.push_back(static_cast<char>(random() % 256));
        }
        break;
    }
    // One text in four gets a leading blank, so trimming is exercised on every kind of text.
    if (random() % 4 == 0) {
        text.insert(0, " ");
    }
    return text;
}

TEST(FieldSync, RandomEditsAlwaysEndInStepWithinOneFurtherPass) {
    // A fixed seed makes the run the same each time, so a failure repeats.
    std::mt19937 random(20261216);
    Converter converter;
    for (int n = 0; n < 20000; ++n) {
        const Fields before = converter.Now();
        const auto field = static_cast<Field>(random() % 3);
        const std::string text = RandomText(random);
        // The count before the edit shows whether this edit raised an error.
        const std::size_t errors = converter.View().Errors().size();

        converter.Edit(field, text);

        // After any edit, both the handlers' nesting depth and the count of nested runs must stay
        // at 2 or below.
        ASSERT_LE(converter.View().DeepestNesting(), 2) << text;
        ASSERT_LE(converter.View().NestedRuns(), 2) << text;
        // An edit that raised an error must have raised exactly one, to the internal code, and
        // left the fields as LeftAsTyped allows. Such fields need not be in step, so InStep is
        // skipped for them.
        if (converter.View().Errors().size() != errors) {
            ASSERT_EQ(converter.View().Errors().size(), errors + 1);
            ASSERT_EQ(field, Field::InternalCode);
            ASSERT_TRUE(LeftAsTyped(before, converter.Now(), text))
                << testing::PrintToString(converter.Now());
            continue;
        }
        // Every other edit must leave the fields consistent with the built-in table by InStep's
        // rule.
        ASSERT_TRUE(InStep(CodeTable::Builtin(), converter.Now()))
            << testing::PrintToString(converter.Now()) << " after " << testing::PrintToString(text);
    }
}

} // namespace
} // namespace gbcode
