#include "ui/accessibility/TextBoundaries.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace gbcode {

namespace {

// Every boundary of the text for the type, in order, 0 and the length included.
QList<int> BoundariesOf(const QString& text, QAccessible::TextBoundaryType type) {
    QTextBoundaryFinder::BoundaryType finderType;
    switch (type) {
    case QAccessible::CharBoundary:
        finderType = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    default:
        return {0, int(text.size())};
    }
    QList<int> boundaries{0};
    QTextBoundaryFinder finder(finderType, text);
    // Each step moves forward; the finder answers -1 past the last boundary.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        boundaries.append(int(at));
    }
    if (boundaries.last() != text.size()) {
        boundaries.append(int(text.size()));
    }
    return boundaries;
}

// The parts that hold a caret at the end of the text: the whole line, not a character
// or a word past the last.
bool ReachesTheEnd(QAccessible::TextBoundaryType type) {
    return type != QAccessible::CharBoundary && type != QAccessible::WordBoundary &&
           type != QAccessible::SentenceBoundary;
}

// The part between two boundaries that holds the offset: [b, next) with b <= offset <
// next, or the empty range at the end.
TextRange PartAt(const QList<int>& boundaries, int offset, bool reachesTheEnd) {
    const int length = boundaries.last();
    if (length == 0) {
        return {};
    }
    if (offset >= length) {
        if (!reachesTheEnd) {
            return {length, length};
        }
        offset = length - 1;
    }
    offset = std::max(offset, 0);
    const auto next = std::upper_bound(boundaries.begin(), boundaries.end(), offset);
    return {*(next - 1), *next};
}

} // namespace

TextRange TextBoundaries::At(const QString& text, int offset, QAccessible::TextBoundaryType type) {
    return PartAt(BoundariesOf(text, type), offset, ReachesTheEnd(type));
}

TextRange TextBoundaries::Before(const QString& text, int offset,
                                 QAccessible::TextBoundaryType type) {
    const QList<int> boundaries = BoundariesOf(text, type);
    const int start = PartAt(boundaries, offset, ReachesTheEnd(type)).start;
    if (start == 0) {
        return {};
    }
    return PartAt(boundaries, start - 1, ReachesTheEnd(type));
}

TextRange TextBoundaries::After(const QString& text, int offset,
                                QAccessible::TextBoundaryType type) {
    const QList<int> boundaries = BoundariesOf(text, type);
    const int end = PartAt(boundaries, offset, ReachesTheEnd(type)).end;
    const int length = boundaries.last();
    if (end == length) {
        return {length, length};
    }
    return PartAt(boundaries, end, ReachesTheEnd(type));
}

} // namespace gbcode
