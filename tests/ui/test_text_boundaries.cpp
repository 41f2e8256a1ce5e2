#include "ui/accessibility/TextBoundaries.h"

#include <QTest>

#include <vector>

using gbcode::TextBoundaries;
using gbcode::TextRange;

Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)
Q_DECLARE_METATYPE(std::vector<TextRange>)

namespace {

char* Describe(const std::vector<TextRange>& ranges) {
    QByteArray text;
    for (const TextRange& range : ranges) {
        text += QByteArray::number(range.start) + "-" + QByteArray::number(range.end) + " ";
    }
    return qstrdup(text.constData());
}

} // namespace

namespace QTest {
template <> char* toString(const std::vector<TextRange>& ranges) {
    return Describe(ranges);
}
} // namespace QTest

// The parts of the fields' texts that a screen reader asks for, at every offset from 0 to
// the length: what each of before, at and after answers, written out.
class TestTextBoundaries : public QObject {
    Q_OBJECT

private slots:
    void PartsAtEveryOffset_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QAccessible::TextBoundaryType>("type");
        QTest::addColumn<std::vector<TextRange>>("before");
        QTest::addColumn<std::vector<TextRange>>("at");
        QTest::addColumn<std::vector<TextRange>>("after");
        const auto word = QAccessible::WordBoundary;
        const auto line = QAccessible::LineBoundary;
        // One character: the word at the end is none; the line holds the caret there.
        QTest::newRow("啊, words")
            << QStringLiteral("啊") << word << std::vector<TextRange>{{0, 0}, {0, 1}}
            << std::vector<TextRange>{{0, 1}, {1, 1}} << std::vector<TextRange>{{1, 1}, {1, 1}};
        QTest::newRow("啊, lines")
            << QStringLiteral("啊") << line << std::vector<TextRange>{{0, 0}, {0, 0}}
            << std::vector<TextRange>{{0, 1}, {0, 1}} << std::vector<TextRange>{{1, 1}, {1, 1}};
        // Letters and digits together are one word.
        for (const char* code : {"B0A1", "1601"}) {
            QTest::addRow("%s, words", code)
                << QString::fromLatin1(code) << word
                << std::vector<TextRange>{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 4}}
                << std::vector<TextRange>{{0, 4}, {0, 4}, {0, 4}, {0, 4}, {4, 4}}
                << std::vector<TextRange>{{4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}};
            QTest::addRow("%s, lines", code)
                << QString::fromLatin1(code) << line
                << std::vector<TextRange>{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}
                << std::vector<TextRange>{{0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}}
                << std::vector<TextRange>{{4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}};
        }
        // What the character box shows for two characters code page 936 cannot hold:
        // each question mark is a word of its own.
        QTest::newRow("??, words")
            << QStringLiteral("??") << word << std::vector<TextRange>{{0, 0}, {0, 1}, {1, 2}}
            << std::vector<TextRange>{{0, 1}, {1, 2}, {2, 2}}
            << std::vector<TextRange>{{1, 2}, {2, 2}, {2, 2}};
        QTest::newRow("??, lines")
            << QStringLiteral("??") << line << std::vector<TextRange>{{0, 0}, {0, 0}, {0, 0}}
            << std::vector<TextRange>{{0, 2}, {0, 2}, {0, 2}}
            << std::vector<TextRange>{{2, 2}, {2, 2}, {2, 2}};
        QTest::newRow("empty, words")
            << QString() << word << std::vector<TextRange>{{0, 0}} << std::vector<TextRange>{{0, 0}}
            << std::vector<TextRange>{{0, 0}};
    }
    void PartsAtEveryOffset() {
        QFETCH(QString, text);
        QFETCH(QAccessible::TextBoundaryType, type);
        QFETCH(std::vector<TextRange>, before);
        QFETCH(std::vector<TextRange>, at);
        QFETCH(std::vector<TextRange>, after);
        std::vector<TextRange> gotBefore, gotAt, gotAfter;
        for (int offset = 0; offset <= text.size(); ++offset) {
            gotBefore.push_back(TextBoundaries::Before(text, offset, type));
            gotAt.push_back(TextBoundaries::At(text, offset, type));
            gotAfter.push_back(TextBoundaries::After(text, offset, type));
        }
        QCOMPARE(gotBefore, before);
        QCOMPARE(gotAt, at);
        QCOMPARE(gotAfter, after);
    }

    // Characters step one at a time, a character outside the BMP whole; offsets outside
    // the text count as its ends.
    void CharactersAndOffsetsOutside() {
        const QString text = QStringLiteral("啊") + QString::fromUcs4(U"\U0001F600") + "1";
        const auto chars = QAccessible::CharBoundary;
        QCOMPARE(TextBoundaries::At(text, 0, chars), (TextRange{0, 1}));
        QCOMPARE(TextBoundaries::At(text, 1, chars), (TextRange{1, 3}));
        QCOMPARE(TextBoundaries::After(text, 1, chars), (TextRange{3, 4}));
        QCOMPARE(TextBoundaries::Before(text, 3, chars), (TextRange{1, 3}));
        QCOMPARE(TextBoundaries::At(text, 4, chars), (TextRange{4, 4}));
        QCOMPARE(TextBoundaries::At(text, -1, chars), (TextRange{0, 1}));
        QCOMPARE(TextBoundaries::At(text, 99, QAccessible::LineBoundary), (TextRange{0, 4}));
        QCOMPARE(TextBoundaries::At(text, 99, chars), (TextRange{4, 4}));
    }
};

QTEST_MAIN(TestTextBoundaries)
#include "test_text_boundaries.moc"
