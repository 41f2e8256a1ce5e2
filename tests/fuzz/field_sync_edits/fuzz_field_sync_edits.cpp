// Fuzz target: sequences of user edits through FieldSync on the in-memory view,
// each followed by a check of the state the chain ended in.
//
// The input is read as edits, each an operation byte op followed by its operands
// (bytes past the end read as 0). The field is op % 3 (code box, character box,
// internal-code box); the kind of edit is op / 3 % 8:
//   0, 1  raw text: a length byte n, then n bytes;
//   2     long text: a byte n, 1 + n % 8 bytes, and a byte c: those bytes 16 c times;
//   3     pick: table entry (b1 * 256 + b2) % Count, as the field shows it (its code,
//         its character, or its internal code);
//   4     pick with noise: as 3, then a position byte and a byte n: n % 8 bytes from
//         the input inserted at that position;
//   5     typing: a byte appended to the field's text, or its last byte removed for 0x08;
//   6     paste: the text of the next field;
//   7     the empty text.
#include "FuzzCheck.h"

#include "core/CodeTable.h"
#include "core/FieldSync.h"
#include "core/InternalCode.h"
#include "core/MemoryConverterView.h"
#include "tests/support/FieldsInStep.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gbcode::fuzz {
namespace {

using Field = MemoryConverterView::Field;

class EditReader {
public:
    explicit EditReader(std::string_view input) : input_(input) {}

    bool AtEnd() const { return input_.empty(); }

    unsigned Byte() {
        if (input_.empty()) {
            return 0;
        }
        const auto byte = static_cast<unsigned char>(input_.front());
        input_.remove_prefix(1);
        return byte;
    }

    std::string Bytes(std::size_t count) {
        const std::string_view bytes = input_.substr(0, count);
        input_.remove_prefix(bytes.size());
        return std::string(bytes);
    }

private:
    std::string_view input_;
};

std::string Describe(const Fields& fields) {
    // Piece by piece: GCC 12 warns, wrongly, of a literal + a temporary (-Wrestrict).
    std::string text = "{";
    text += Quoted(fields.code);
    text += ", ";
    text += Quoted(fields.character);
    text += ", ";
    text += Quoted(fields.internalCode);
    return text + "}";
}

std::string TextOf(const Fields& fields, Field field) {
    switch (field) {
    case Field::Code:
        return fields.code;
    case Field::Character:
        return fields.character;
    case Field::InternalCode:
        break;
    }
    return fields.internalCode;
}

std::string EntryAsShown(const CodeTable& table, Field field, unsigned entry) {
    const int i = static_cast<int>(entry % static_cast<unsigned>(table.Count()));
    switch (field) {
    case Field::Code:
        return std::string(table.CodeAt(i));
    case Field::Character:
        return std::string(table.CharacterAt(i));
    case Field::InternalCode:
        break;
    }
    return InternalCodeOf(table.CharacterAt(i));
}

std::string NextText(EditReader& reader, const CodeTable& table, const Fields& now, Field field,
                     unsigned kind) {
    switch (kind) {
    case 0:
    case 1:
        return reader.Bytes(reader.Byte());
    case 2: {
        const std::string piece = reader.Bytes(1 + reader.Byte() % 8);
        std::string text;
        for (unsigned n = reader.Byte() * 16; n > 0; --n) {
            text += piece;
        }
        return text;
    }
    case 3:
    case 4: {
        const unsigned entry = reader.Byte() * 256;
        std::string text = EntryAsShown(table, field, entry + reader.Byte());
        if (kind == 4) {
            const std::size_t position = reader.Byte() % (text.size() + 1);
            text.insert(position, reader.Bytes(reader.Byte() % 8));
        }
        return text;
    }
    case 5: {
        std::string text = TextOf(now, field);
        const auto typed = static_cast<char>(reader.Byte());
        if (typed != '\b') {
            text.push_back(typed);
        } else if (!text.empty()) {
            text.pop_back();
        }
        return text;
    }
    case 6:
        return TextOf(now, static_cast<Field>((static_cast<int>(field) + 1) % 3));
    default:
        return {};
    }
}

} // namespace
} // namespace gbcode::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gbcode;
    using namespace gbcode::fuzz;
    const CodeTable& table = CodeTable::Builtin();
    MemoryConverterView view(table);
    FieldSync sync(view, table);
    view.Connect(sync);

    EditReader reader(std::string_view(reinterpret_cast<const char*>(data), size));
    while (!reader.AtEnd()) {
        const unsigned op = reader.Byte();
        const auto field = static_cast<Field>(op % 3);
        const Fields before = FieldsOf(view);
        const std::string text = NextText(reader, table, before, field, op / 3 % 8);
        const std::size_t errorsBefore = view.Errors().size();

        view.UserEdits(field, text);

        const Fields after = FieldsOf(view);
        const auto edit = [&] {
            return "edit of field " + std::to_string(op % 3) + " to " + Quoted(text) + " from " +
                   Describe(before) + " ended in " + Describe(after);
        };
        // The pass that follows a conversion changes nothing, or clears a character
        // that is not in the table, which ends the chain one run deeper.
        Require(view.DeepestNesting() <= 2 && view.NestedRuns() <= 2, [&] {
            return edit() + " after " + std::to_string(view.NestedRuns()) + " nested runs, " +
                   std::to_string(view.DeepestNesting()) + " deep";
        });
        const std::size_t errors = view.Errors().size() - errorsBefore;
        if (errors == 0) {
            Require(InStep(table, after), [&] { return edit() + ": fields out of step"; });
            continue;
        }
        // Only a typed internal code can fail to convert; it then stays as typed and
        // nothing else changes.
        const std::string& message = view.Errors().back();
        Require(errors == 1 && field == Field::InternalCode,
                [&] { return edit() + ": unexpected error"; });
        Require(LeftAsTyped(before, after, text),
                [&] { return edit() + ": an error changed the fields"; });
        Require(message.starts_with("'$") && message.ends_with("' is not a valid integer value"),
                [&] { return edit() + ": error message " + Quoted(message); });
    }
    return 0;
}
