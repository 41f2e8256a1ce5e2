#pragma once

#include "core/CodeTable.h"
#include "core/FieldSync.h"

#include <string>
#include <string_view>
#include <vector>

namespace gbcode {

// A ConverterView held in memory, keeping the view contract exactly, so that the
// whole conversion can be driven and observed without a window. It plays the shell
// as well: an EConvertError that ends an event is recorded in Errors().
class MemoryConverterView : public ConverterView {
public:
    enum class Field { Code, Character, InternalCode };

    explicit MemoryConverterView(const CodeTable& table = CodeTable::Builtin());

    // The handlers that user edits and changes of the internal-code text run; until
    // then the fields only take texts.
    void Connect(FieldSync& sync) { sync_ = &sync; }

    std::string CodeText() const override { return code_; }
    std::string CharacterText() const override { return character_; }
    std::string InternalCodeText() const override { return internalCode_; }
    void SetCodeText(std::string_view text) override;
    void SetCharacterText(std::string_view text) override;
    void SetInternalCodeText(std::string_view text) override;
    int CodeEntry() const override { return table_.IndexOfCode(code_); }
    void SetCodeEntry(int i) override;
    void SetCharacterEntry(int i) override;
    void FocusCharacterBox() override;

    // The user puts text into a field, then the field's handler runs as an event.
    void UserEditsCode(std::string_view text);
    void UserEditsCharacter(std::string_view text);
    void UserEditsInternalCode(std::string_view text);
    void UserEdits(Field field, std::string_view text);

    // Fills the fields without running any handler, to set up a starting state.
    void Preset(std::string_view code, std::string_view character, std::string_view internalCode);

    // The messages of the errors that ended an event, oldest first.
    const std::vector<std::string>& Errors() const { return errors_; }
    // The field with the keyboard focus: the one the user edited last, unless the
    // handlers moved the focus since.
    Field Focus() const { return focus_; }
    // Moves of the focus by the handlers since the last user edit.
    int FocusMoves() const { return focusMoves_; }
    // Runs of Edit2Change started by a change of the internal-code text, and their
    // deepest nesting, since the last user edit.
    int NestedRuns() const { return nestedRuns_; }
    int DeepestNesting() const { return deepestNesting_; }

private:
    template <typename Handler> void RunEvent(Handler handler);
    void StartUserEdit(Field field);
    int CharacterEntry() const { return table_.IndexOfCharacter(character_); }

    const CodeTable& table_;
    FieldSync* sync_ = nullptr;
    std::string code_;
    std::string character_;
    std::string internalCode_;
    std::vector<std::string> errors_;
    int focusMoves_ = 0;
    Field focus_ = Field::Code;
    int nestedRuns_ = 0;
    int nesting_ = 0;
    int deepestNesting_ = 0;
};

} // namespace gbcode
