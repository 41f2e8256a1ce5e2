#pragma once

#include "core/CodeTable.h"

#include <string>
#include <string_view>

namespace gbcode {

// The three linked fields as FieldSync sees them: the code box (drop-down list of
// the area codes), the character box (drop-down list of the characters) and the
// internal-code box. Texts are GB2312/CP936 byte strings; a text handed to a field
// ends at its first zero byte.
//
// The current entry of a drop-down box is the position of the item its text equals
// exactly, or -1.
class ConverterView {
public:
    virtual ~ConverterView() = default;

    virtual std::string CodeText() const = 0;
    virtual std::string CharacterText() const = 0;
    virtual std::string InternalCodeText() const = 0;

    // Nothing happens when the text is equal byte for byte; never runs a handler.
    virtual void SetCodeText(std::string_view text) = 0;
    virtual void SetCharacterText(std::string_view text) = 0;
    // Nothing happens when the text is equal byte for byte; otherwise the text is
    // replaced and Edit2Change runs, as an event of its own, before this returns:
    // an error it raises is shown and ends only that run.
    virtual void SetInternalCodeText(std::string_view text) = 0;

    virtual int CodeEntry() const = 0;
    // Nothing happens when the box's entry already is i (text, caret and
    // highlighted part stay); otherwise its text becomes item i, or empty for -1.
    virtual void SetCodeEntry(int i) = 0;
    virtual void SetCharacterEntry(int i) = 0;

    virtual void FocusCharacterBox() = 0;
};

// What a field keeps of a text handed to it: the bytes before its first zero byte.
inline std::string_view UpToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// The change handlers that keep the three fields in step. FieldSync has no state of
// its own: the field texts are the whole state. Each handler receives the control
// that raised the event and passes it on when it runs another handler.
class FieldSync {
public:
    explicit FieldSync(ConverterView& view, const CodeTable& table = CodeTable::Builtin());

    // The code box's text changed.
    void ComboBox1Change(const void* sender);
    // The character box's text changed.
    void ComboBox2Change(const void* sender);
    // The internal-code box's text changed. May throw EConvertError.
    void Edit2Change(const void* sender);

    // The table the handlers convert with, which the view's entries count in.
    const CodeTable& Table() const { return table_; }

private:
    ConverterView& view_;
    const CodeTable& table_;
};

} // namespace gbcode
