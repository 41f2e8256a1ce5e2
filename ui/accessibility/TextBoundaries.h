#pragma once

#include <QAccessible>
#include <QString>

namespace gbcode {

// A part of a text, [start, end) in UTF-16 units.
struct TextRange {
    int start = 0;
    int end = 0;

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The characters, words, sentences and lines of a one-line field's text as assistive
// technology asks for them: the part at an offset, and the parts just before and after
// it. Words and sentences are the text's Unicode segments (QTextBoundaryFinder); the
// field's whole text is its one line and paragraph. Each answer is a range inside the
// text, empty where there is no such part (nothing before the first, nothing after the
// last, no character at the end); an offset outside the text counts as its nearest end.
class TextBoundaries {
public:
    static TextRange At(const QString& text, int offset, QAccessible::TextBoundaryType type);
    static TextRange Before(const QString& text, int offset, QAccessible::TextBoundaryType type);
    static TextRange After(const QString& text, int offset, QAccessible::TextBoundaryType type);
};

} // namespace gbcode
