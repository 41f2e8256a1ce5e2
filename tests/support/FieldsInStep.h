#pragma once

// The property every chain of FieldSync handlers ends in, shared by the unit test's
// random edits and the fuzz target.

#include "core/CodeTable.h"
#include "core/FieldSync.h"
#include "core/InternalCode.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace gbcode {

struct Fields {
    std::string code;
    std::string character;
    std::string internalCode;

    friend bool operator==(const Fields&, const Fields&) = default;
};

inline Fields FieldsOf(const ConverterView& view) {
    return {view.CodeText(), view.CharacterText(), view.InternalCodeText()};
}

// The character of a four-digit area-position code AAPP: bytes 0xA0 + AA, 0xA0 + PP.
// Worked out here, not taken from the table, so that the table is checked as well.
inline std::string CharacterOfCode(std::string_view code) {
    const int area = (code[0] - '0') * 10 + (code[1] - '0');
    const int position = (code[2] - '0') * 10 + (code[3] - '0');
    return {static_cast<char>(0xA0 + area), static_cast<char>(0xA0 + position)};
}

// Both bytes of a table character are 0xA1 or more, so always two digits each.
inline std::string InternalCodeOf(std::string_view character) {
    char text[5];
    std::snprintf(text, sizeof text, "%02X%02X", static_cast<unsigned char>(character[0]),
                  static_cast<unsigned char>(character[1]));
    return text;
}

// After a chain that raised no error, either the fields agree on one table entry (the
// character box may keep blanks around its character), or the clearing steps left no
// code and no character behind, and an internal code only when they emptied both
// drop-down boxes because it was too short to convert.
inline bool InStep(const CodeTable& table, const Fields& now) {
    const std::string_view character = Trim(now.character);
    if (table.IndexOfCode(now.code) >= 0) {
        const std::string expected = CharacterOfCode(now.code);
        return character == expected && now.internalCode == InternalCodeOf(expected);
    }
    return character.size() < 2 &&
           (now.internalCode.empty() ||
            (now.code.empty() && now.character.empty() && Trim(now.internalCode).size() < 4));
}

// A typed internal code that does not convert stays as typed, and nothing else changes.
inline bool LeftAsTyped(const Fields& before, const Fields& after, std::string_view typed) {
    return after.code == before.code && after.character == before.character &&
           after.internalCode == UpToZero(typed);
}

} // namespace gbcode
