/*
 * Keeps the code, character and internal-code boxes in step, with the fields' texts as the only
 * state. A code selects the character entry, the character selects the code entry and sets the
 * internal code, and setting the internal code runs Edit2Change again, which turns it back into a
 * character. The loop ends because a setter given an equal text does nothing.
 */
#include "core/FieldSync.h"

#include "core/InternalCode.h"

namespace gbcode {

FieldSync::FieldSync(ConverterView& view, const CodeTable& table) : view_(view), table_(table) {}

void FieldSync::ComboBox1Change(const void* sender) {
    const std::string text = view_.CodeText();
    view_.SetCharacterEntry(table_.IndexOfCode(Trim(text)));
    ComboBox2Change(sender);
}

void FieldSync::ComboBox2Change(const void* /*sender*/) {
    const std::string text = view_.CharacterText();
    view_.SetCodeEntry(table_.IndexOfCharacter(Trim(text)));
    if (view_.CodeEntry() == -1) {
        // Clearing a non-empty internal code runs Edit2Change, which empties both boxes.
        view_.SetInternalCodeText({});
    }

    const std::string current = view_.CharacterText();
    const std::string_view trimmed = Trim(current);
    // Fewer than two bytes cannot be a pair.
    if (trimmed.size() < 2) {
        return;
    }
    const auto first = static_cast<unsigned char>(trimmed[0]);
    // A high first byte is taken as a lead byte, and the second byte is not checked.
    if (first >= 0x80) {
        view_.SetInternalCodeText(
            FormatInternalCode(first, static_cast<unsigned char>(trimmed[1])));
        return;
    }
    // A text that starts with a single-byte character is no character of the table.
    view_.SetCharacterText({});
    view_.FocusCharacterBox();
}

void FieldSync::Edit2Change(const void* sender) {
    const std::string text = view_.InternalCodeText();
    const std::string_view trimmed = Trim(text);
    // Fewer than four characters of internal code are no code, so both boxes are cleared.
    if (trimmed.size() < 4) {
        view_.SetCodeText({});
        view_.SetCharacterText({});
        return;
    }
    view_.SetCharacterText(ParseInternalCode(trimmed));
    ComboBox2Change(sender);
}

} // namespace gbcode
