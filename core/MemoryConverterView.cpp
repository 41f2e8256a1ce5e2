#include "core/MemoryConverterView.h"

#include "core/InternalCode.h"

#include <algorithm>

namespace gbcode {

MemoryConverterView::MemoryConverterView(const CodeTable& table) : table_(table) {}

template <typename Handler> void MemoryConverterView::RunEvent(Handler handler) {
    if (sync_ == nullptr) {
        return;
    }
    try {
        handler();
    } catch (const EConvertError& error) {
        errors_.emplace_back(error.what());
    }
}

void MemoryConverterView::SetCodeText(std::string_view text) {
    code_ = UpToZero(text);
}

void MemoryConverterView::SetCharacterText(std::string_view text) {
    character_ = UpToZero(text);
}

void MemoryConverterView::SetInternalCodeText(std::string_view text) {
    text = UpToZero(text);
    if (text == internalCode_) {
        return;
    }
    internalCode_ = text;
    if (sync_ == nullptr) {
        return;
    }
    ++nestedRuns_;
    ++nesting_;
    deepestNesting_ = std::max(deepestNesting_, nesting_);
    RunEvent([this] { sync_->Edit2Change(&internalCode_); });
    --nesting_;
}

void MemoryConverterView::SetCodeEntry(int i) {
    if (CodeEntry() != i) {
        code_ = i < 0 ? std::string_view{} : table_.CodeAt(i);
    }
}

void MemoryConverterView::SetCharacterEntry(int i) {
    if (CharacterEntry() != i) {
        character_ = i < 0 ? std::string_view{} : table_.CharacterAt(i);
    }
}

void MemoryConverterView::FocusCharacterBox() {
    if (focus_ != Field::Character) {
        focus_ = Field::Character;
        ++focusMoves_;
    }
}

void MemoryConverterView::StartUserEdit(Field field) {
    focus_ = field;
    focusMoves_ = 0;
    nestedRuns_ = 0;
    deepestNesting_ = 0;
}

void MemoryConverterView::UserEditsCode(std::string_view text) {
    StartUserEdit(Field::Code);
    code_ = UpToZero(text);
    RunEvent([this] { sync_->ComboBox1Change(&code_); });
}

void MemoryConverterView::UserEditsCharacter(std::string_view text) {
    StartUserEdit(Field::Character);
    character_ = UpToZero(text);
    RunEvent([this] { sync_->ComboBox2Change(&character_); });
}

void MemoryConverterView::UserEditsInternalCode(std::string_view text) {
    StartUserEdit(Field::InternalCode);
    internalCode_ = UpToZero(text);
    RunEvent([this] { sync_->Edit2Change(&internalCode_); });
}

void MemoryConverterView::UserEdits(Field field, std::string_view text) {
    switch (field) {
    case Field::Code:
        UserEditsCode(text);
        break;
    case Field::Character:
        UserEditsCharacter(text);
        break;
    case Field::InternalCode:
        UserEditsInternalCode(text);
        break;
    }
}

void MemoryConverterView::Preset(std::string_view code, std::string_view character,
                                 std::string_view internalCode) {
    code_ = UpToZero(code);
    character_ = UpToZero(character);
    internalCode_ = UpToZero(internalCode);
}

} // namespace gbcode
