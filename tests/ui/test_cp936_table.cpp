#include "ui/text/QStringCp936.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace QStringCp936 = gbcode::QStringCp936;

namespace {

// ICU's converter, through Qt, is the reference Cp936's own tables must equal.
constexpr const char* kIcuCodePage = "windows-936";

// One character (a surrogate pair is one), or "?" where ICU reports that CP936 cannot
// hold it. A fresh encoder each time: an encoder keeps its error flag once set.
std::string IcuEncodeCharacter(QStringView character) {
    QStringEncoder encoder(kIcuCodePage, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(character);
    return encoder.hasError() ? std::string("?") : bytes.toStdString();
}

std::string IcuEncode(QStringView text) {
    std::string bytes;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        bytes += IcuEncodeCharacter(text.mid(i, length));
        i += length;
    }
    return bytes;
}

// ICU holds a lead byte that ends the text back, waiting for its trail byte, even when
// told to keep no state. A space, which is no trail byte, makes it show that lead byte as
// U+FFFD, as Cp936 does.
QString IcuDecode(std::string_view bytes) {
    QStringDecoder decoder(kIcuCodePage, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())) +
                                  QByteArray(" "));
    text.chop(1);
    return text;
}

QString Units(std::initializer_list<char16_t> units) {
    return QString(reinterpret_cast<const QChar*>(std::data(units)),
                   static_cast<qsizetype>(units.size()));
}

QString Hex(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex(' ');
}

QString Hex(QStringView text) {
    QStringList units;
    for (const QChar unit : text) {
        units << QString::number(unit.unicode(), 16).rightJustified(4, u'0');
    }
    return units.join(u' ');
}

// Collects the inputs on which Cp936 and ICU disagree, for one message with the first few.
class Mismatches {
public:
    void Add(const QString& input, const QString& ours, const QString& icus) {
        if (list_.size() < 10) {
            list_ << QStringLiteral("%1: %2, ICU %3").arg(input, ours, icus);
        }
        ++count_;
    }
    bool IsEmpty() const { return count_ == 0; }
    QByteArray Message() const {
        return QStringLiteral("%1 mismatches: %2").arg(count_).arg(list_.join(u"; ")).toUtf8();
    }

private:
    QStringList list_;
    int count_ = 0;
};

void CompareEncode(QStringView text, Mismatches& mismatches) {
    const std::string ours = QStringCp936::Encode(text);
    const std::string icus = IcuEncode(text);
    if (ours != icus) {
        mismatches.Add(Hex(text), Hex(ours), Hex(icus));
    }
}

void CompareDecode(std::string_view bytes, Mismatches& mismatches) {
    const QString ours = QStringCp936::Decode(bytes);
    const QString icus = IcuDecode(bytes);
    if (ours != icus) {
        mismatches.Add(Hex(bytes), Hex(ours), Hex(icus));
    }
}

} // namespace

// Cp936's tables against ICU's windows-936 converter, input by input.
class TestCp936Table : public QObject {
    Q_OBJECT

private slots:
    // Without ICU, Qt knows no windows-936, and every comparison would be against nothing.
    void initTestCase() {
        QVERIFY(QStringEncoder(kIcuCodePage).isValid());
        QVERIFY(QStringDecoder(kIcuCodePage).isValid());
    }

    // Lone surrogates included.
    void EncodesEveryBmpCodeUnitAsIcu() {
        Mismatches mismatches;
        for (char16_t unit = 0;; ++unit) {
            const QChar character(unit);
            CompareEncode(QStringView(&character, 1), mismatches);
            if (unit == 0xFFFF) {
                break;
            }
        }
        QVERIFY2(mismatches.IsEmpty(), mismatches.Message());
    }

    // Every BMP character at once: nothing one character leaves behind changes the next.
    void EncodesAllBmpCharactersInOneTextAsIcu() {
        QString text;
        for (char32_t codePoint = 0; codePoint < 0x10000; ++codePoint) {
            if (!QChar::isSurrogate(codePoint)) {
                text.append(QChar(static_cast<char16_t>(codePoint)));
            }
        }
        QCOMPARE(QStringCp936::Encode(text), IcuEncode(text));
    }

    void EncodesSurrogatesAsIcu_data() {
        QTest::addColumn<QString>("text");
        const auto character = [](char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); };
        QTest::newRow("first beyond the bmp") << character(0x10000);
        QTest::newRow("emoji") << character(0x1F600);
        QTest::newRow("cjk extension b") << character(0x20000);
        QTest::newRow("last code point") << character(0x10FFFF);
        QTest::newRow("between ascii") << QStringLiteral("a") + character(0x20001) + "b";
        QTest::newRow("high surrogate then ascii") << Units({0xD800, u'A'});
        QTest::newRow("high surrogate at the end") << Units({u'A', 0xDBFF});
        QTest::newRow("low surrogate first") << Units({0xDC00, 0xD800, 0xDC00});
        QTest::newRow("two high surrogates then a low") << Units({0xD800, 0xD800, 0xDC00, 0x554A});
    }
    void EncodesSurrogatesAsIcu() {
        QFETCH(QString, text);
        Mismatches mismatches;
        CompareEncode(text, mismatches);
        QVERIFY2(mismatches.IsEmpty(), mismatches.Message());
    }

    // Every single byte and every byte pair: lead bytes with all 256 bytes after them,
    // the lone lead byte at the end, 0x80 and 0xFF.
    void DecodesEveryByteAndBytePairAsIcu() {
        Mismatches mismatches;
        for (int first = 0; first < 256; ++first) {
            const char single[] = {static_cast<char>(first)};
            CompareDecode(std::string_view(single, 1), mismatches);
            for (int second = 0; second < 256; ++second) {
                const char pair[] = {static_cast<char>(first), static_cast<char>(second)};
                CompareDecode(std::string_view(pair, 2), mismatches);
            }
        }
        QVERIFY2(mismatches.IsEmpty(), mismatches.Message());
    }

    // A lead byte, any byte, and then a byte of each kind: whether the second byte is
    // taken as a trail byte or read again decides what the third becomes.
    void DecodesLeadByteThenAnyTwoAsIcu() {
        Mismatches mismatches;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int second = 0; second < 256; ++second) {
                for (const int third : {0x05, 0x41, 0x7F, 0x80, 0x81, 0xA1, 0xFE, 0xFF}) {
                    const char bytes[] = {static_cast<char>(lead), static_cast<char>(second),
                                          static_cast<char>(third)};
                    CompareDecode(std::string_view(bytes, 3), mismatches);
                }
            }
        }
        QVERIFY2(mismatches.IsEmpty(), mismatches.Message());
    }

    // Long texts of random bytes and random BMP units, mostly above ASCII.
    void DecodesAndEncodesRandomTextsAsIcu() {
        std::mt19937 random(936);
        std::uniform_int_distribution<int> byte(0x00, 0xFF);
        std::string bytes;
        for (int i = 0; i < 1 << 16; ++i) {
            bytes.push_back(static_cast<char>(byte(random)));
        }
        QCOMPARE(QStringCp936::Decode(bytes), IcuDecode(bytes));

        std::uniform_int_distribution<int> unit(0x00, 0xFFFF);
        QString text;
        for (int i = 0; i < 1 << 16; ++i) {
            text.append(QChar(static_cast<char16_t>(unit(random))));
        }
        QCOMPARE(QStringCp936::Encode(text), IcuEncode(text));
    }
};

QTEST_MAIN(TestCp936Table)
#include "test_cp936_table.moc"
