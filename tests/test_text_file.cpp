#include "cli/Error.h"
#include "cli/TextFile.h"
#include "cli/TextInput.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace gbcode::cli {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A file of the bytes that can seek, as a file on a disk does.
File FileOf(const std::string& bytes) {
    File file(std::tmpfile(), std::fclose);
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

// What ReadText made of a file: its kind, and the characters of the reading that read it
// whole, each as "字@LINE:COLUMN", after the encodings' names as they were started.
struct Read {
    TextKind kind;
    std::string started;
    std::string characters;
};

Read ReadOf(std::FILE* file, std::span<const TextEncoding> tried) {
    Read read;
    read.kind = ReadText(
        file, tried,
        [&](TextEncoding encoding) {
            read.started += std::string(NameOf(encoding)) + ' ';
            read.characters.clear();
        },
        [&](char32_t c, const Place& place) {
            char bytes[Utf8::kMaxLength];
            read.characters +=
                std::string(bytes, static_cast<std::size_t>(Utf8::Encode(c, bytes))) + '@' +
                LineColumn(place) + ' ';
        });
    return read;
}

struct TextCase {
    const char* name;
    std::string bytes;
    TextKind::Kind kind;
    // The encodings started, the characters of the last reading, and where the readings
    // that failed stopped.
    std::string started;
    std::string characters;
    Place bad;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// 温度 in GBK: CE C2 B6 C8.
const TextCase kTextCases[] = {
    {"an empty file is text", "", TextKind::kText, "UTF-8 ", "", {}},
    {"UTF-8", "温\n度", TextKind::kText, "UTF-8 ", "温@1:1 \n@1:2 度@2:1 ", {}},
    {"GBK, once UTF-8 failed",
     "ab\xCE\xC2\xB6\xC8",
     TextKind::kText,
     "UTF-8 GBK ",
     "a@1:1 b@1:2 温@1:3 度@1:4 ",
     {1, 3, 2}},
    {"a byte-order mark is no character",
     "\xEF\xBB\xBF温",
     TextKind::kText,
     "UTF-8 ",
     "温@1:1 ",
     {}},
    {"a byte-order mark is UTF-8's only: the GBK after it is neither",
     "\xEF\xBB\xBF\xCE\xC2",
     TextKind::kNeither,
     "UTF-8 ",
     "",
     {1, 1, 3}},
    {"GBK, bad bytes, UTF-8: neither, at the bad byte that GBK's reading reached",
     "\xCE\xC2\n\x81\x7F温",
     TextKind::kNeither,
     "UTF-8 GBK ",
     "",
     {2, 1, 3}},
    {"UTF-8, then a bad byte: UTF-8's reading reaches farther",
     "温\n\xFF",
     TextKind::kNeither,
     "UTF-8 GBK ",
     "",
     {2, 1, 4}},
    {"a PNG: NUL bytes",
     std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
     TextKind::kBinary,
     "",
     "",
     {}},
    {"an ELF object",
     std::string("\x7f"
                 "ELF\x02\x01\x01\0",
                 8),
     TextKind::kBinary,
     "",
     "",
     {}},
    {"no character from the first byte on, in either encoding",
     "\xA1\x30 text",
     TextKind::kBinary,
     "",
     "",
     {}},
    {"a NUL past the first block is a character",
     std::string(kFirstBlockSize, 'a') + std::string(1, '\0'),
     TextKind::kText,
     "UTF-8 ",
     std::string(),
     {}},
};

class TextFileTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextFileTest, TellsBinaryTextAndNeither) {
    const TextCase& c = GetParam();
    const File file = FileOf(c.bytes);
    const Read read = ReadOf(file.get(), kUtf8OrGbk);
    EXPECT_EQ(read.kind.kind, c.kind);
    EXPECT_EQ(read.started, c.started);
    if (c.kind == TextKind::kText && c.bytes.size() < 100) {
        EXPECT_EQ(read.characters, c.characters);
        EXPECT_TRUE(c.started.ends_with(std::string(NameOf(read.kind.encoding)) + " "));
    }
    if (c.kind != TextKind::kBinary) {
        EXPECT_EQ(read.kind.bad, c.bad);
    }
    EXPECT_EQ(read.kind.byteOrderMark, c.bytes.starts_with(kByteOrderMark));
}

INSTANTIATE_TEST_SUITE_P(Files, TextFileTest, testing::ValuesIn(kTextCases));

// A FIFO cannot seek: the bytes of the first reading are read again from memory.
TEST(TextFile, ReadsAPipeTwice) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // More than a pipe holds, so that the writer runs beside the reader.
    std::string text;
    for (int i = 0; i < 50000; ++i) {
        text += "\xCE\xC2\xB6\xC8\n";
    }
    std::thread writer([&] {
        for (std::size_t at = 0; at < text.size();) {
            at += static_cast<std::size_t>(::write(ends[1], text.data() + at, text.size() - at));
        }
        ::close(ends[1]);
    });
    const File file(::fdopen(ends[0], "rb"), std::fclose);
    const Read read = ReadOf(file.get(), kUtf8OrGbk);
    writer.join();
    EXPECT_EQ(read.kind.kind, TextKind::kText);
    EXPECT_EQ(read.kind.encoding, TextEncoding::kGbk);
    EXPECT_TRUE(read.characters.ends_with("温@50000:1 度@50000:2 \n@50000:3 "));
}

TEST(TextFile, TriesTheEncodingsGiven) {
    const File gbk = FileOf("\x81\x40");
    EXPECT_EQ(ExamineText(gbk.get(), std::array{TextEncoding::kGbk}).kind, TextKind::kText);
    // 8140 is GBK's, not GB2312's; its first byte a lead byte of both.
    const File gb2312 = FileOf("\x81\x40");
    EXPECT_EQ(ExamineText(gb2312.get(), std::array{TextEncoding::kGb2312}).kind, TextKind::kBinary);
    // Read in GBK only, as a user asks for, a mark's bytes are GBK's.
    const File mark = FileOf("\xEF\xBB\xBF\xCE");
    const TextKind kind = ExamineText(mark.get(), std::array{TextEncoding::kGbk});
    EXPECT_EQ(kind.kind, TextKind::kText);
    EXPECT_FALSE(kind.byteOrderMark);
}

// Standard input: a byte-order mark is no character; a bad byte is told by its place.
TEST(ReadCharacters, SkipsAByteOrderMarkAndTellsTheLineAndColumn) {
    struct Case {
        std::string bytes;
        std::string taken;
        std::string error;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF啊 b", "啊 b", ""},
        {"\xEF\xBB", "", "standard input:1:1: expected UTF-8 text (byte offset 0)"},
        {"a\xEF\xBB\xBF", "a\xEF\xBB\xBF", ""},
        {"ab\n啊\xFF", "ab\n啊", "standard input:2:2: expected UTF-8 text (byte offset 6)"},
        {"\xEF\xBB\xBF\xFF", "", "standard input:1:1: expected UTF-8 text (byte offset 3)"},
    };
    for (const Case& c : cases) {
        const File file = FileOf(c.bytes);
        std::string taken;
        std::string error;
        try {
            ReadCharacters(file.get(), [&](std::string_view piece) {
                const std::size_t whole = Utf8::ValidLength(piece);
                taken += piece.substr(0, whole);
                return whole;
            });
        } catch (const Error& e) {
            error = e.what();
        }
        EXPECT_EQ(taken, c.taken) << c.bytes;
        EXPECT_EQ(error, c.error) << c.bytes;
    }
}

} // namespace
} // namespace gbcode::cli
