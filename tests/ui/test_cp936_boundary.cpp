#include "ui/text/QStringCp936.h"

#include <QTest>

#include <string>

namespace QStringCp936 = gbcode::QStringCp936;

Q_DECLARE_METATYPE(std::string)

// The text boundary between Qt and the core, both ways.
class TestCp936Boundary : public QObject {
    Q_OBJECT

private slots:
    void Encode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::string>("bytes");
        QTest::newRow("empty") << QString() << std::string();
        QTest::newRow("ascii") << QStringLiteral("B0A1 x") << std::string("B0A1 x");
        QTest::newRow("gb2312") << QStringLiteral("啊阿") << std::string("\xB0\xA1\xB0\xA2");
        QTest::newRow("gbk beyond gb2312") << QStringLiteral("丂") << std::string("\x81\x40");
        QTest::newRow("euro, cp936's own") << QStringLiteral("€") << std::string("\x80");
        QTest::newRow("gb2312 latin") << QStringLiteral("é") << std::string("\xA8\xA6");
        // Not in CP936: one "?" each, never a look-alike such as A1A1.
        QTest::newRow("bullet") << QStringLiteral("a•b") << std::string("a?b");
        QTest::newRow("two unencodable") << QStringLiteral("••啊") << std::string("??\xB0\xA1");
        QTest::newRow("outside the bmp, one character")
            << QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("1") << std::string("?1");
        QTest::newRow("upper-case pinyin letter not in cp936")
            << QStringLiteral("Ǘ") << std::string("?");
    }
    void Encode() {
        QFETCH(QString, text);
        QFETCH(std::string, bytes);
        QCOMPARE(QStringCp936::Encode(text), bytes);
    }

    void Decode_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << std::string() << QString();
        QTest::newRow("gb2312") << std::string("\xB0\xA1 1601") << QStringLiteral("啊 1601");
        QTest::newRow("not in the code table") << std::string("\xD8\xCD") << QStringLiteral("赝");
        QTest::newRow("control bytes") << std::string("\x02\x12") << QStringLiteral("\x02\x12");
        QTest::newRow("bad trail byte") << std::string("\xB0\x05") << QStringLiteral("\uFFFD\x05");
        QTest::newRow("lone lead byte") << std::string("\xB0") << QStringLiteral("\uFFFD");
    }
    void Decode() {
        QFETCH(std::string, bytes);
        QFETCH(QString, text);
        QCOMPARE(QStringCp936::Decode(bytes), text);
    }
};

QTEST_MAIN(TestCp936Boundary)
#include "test_cp936_boundary.moc"
