#include "font/writers/Formats.h"

#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "core/LatinCase.h"
#include "core/Utf8.h"
#include "font/writers/ImageWriter.h"
#include "font/writers/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace gbcode::font {

namespace {

void AppendHex(std::string& text, unsigned value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        text += AsciiDigits::kHexDigits[value >> shift & 0xF];
    }
}

std::string Utf8Of(char32_t codePoint) {
    char bytes[Utf8::kMaxLength];
    return std::string(bytes, static_cast<std::size_t>(Utf8::Encode(codePoint, bytes)));
}

// "啊 1601 B0A1", the character and its codes; "A 41", an ASCII character and its byte.
std::string Codes(const Character& character) {
    if (IsAscii(character)) {
        std::string text = Utf8Of(character.codePoint) + ' ';
        AppendHex(text, character.pair, 2);
        return text;
    }
    std::string text =
        Utf8Of(character.codePoint) + ' ' + Cp936::AreaPositionCode(character.pair) + ' ';
    AppendHex(text, character.pair, 4);
    return text;
}

class BinWriter : public GlyphWriter {
public:
    BinWriter(const Glyphs& glyphs, cli::Output& out)
        : glyphs_(glyphs), out_(out),
          bytes_(GlyphBytes(glyphs.width, glyphs.height, glyphs.layout)) {}

    void Begin(std::size_t) override {}
    void Write(const Character*, const Bitmap& bitmap) override {
        Pack(bitmap, glyphs_.layout, bytes_);
        out_.Append(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
    }
    void End() override {}

private:
    Glyphs glyphs_;
    cli::Output& out_;
    std::vector<unsigned char> bytes_;
};

// The C format: a header that any number of a firmware's files include, the data
// defined in the one that defines PREFIX_DEFINE_DATA before it; or a pair, the header
// and a C file of the data. The data are const, to stay in flash.
class CWriter : public GlyphWriter {
public:
    // With a header output, the pair: out is the C file, which includes headerName.
    CWriter(const Glyphs& glyphs, cli::Output& out, cli::Output* header, std::string headerName)
        : glyphs_(glyphs), out_(out), header_(header), headerName_(std::move(headerName)),
          upper_(LatinCase::ToUpper(glyphs.name)),
          bytes_(GlyphBytes(glyphs.width, glyphs.height, glyphs.layout)),
          asciiBytes_(GlyphBytes(glyphs.width / 2, glyphs.height, glyphs.layout)) {}

    void Begin(std::size_t count) override {
        count_ = count;
        const Layout& layout = glyphs_.layout;
        const std::string perByte = layout.bits == 1
                                        ? "8 dots"
                                        : std::to_string(8 / layout.bits) + " dots of " +
                                              std::to_string(layout.bits) + " bits";
        const std::string scan =
            layout.scan == Scan::kRows      ? "by rows, " + perByte + " across a byte"
            : layout.scan == Scan::kColumns ? "by columns, " + perByte + " down a byte"
                                            : "by pages of " + std::to_string(8 / layout.bits) +
                                                  " rows, " + perByte + " down a byte";
        const std::string& name = glyphs_.name;
        std::string text =
            "/* GB2312 glyphs of " + std::to_string(glyphs_.width) + " x " +
            std::to_string(glyphs_.height) + " dots made by gbcode-font, " + upper_ +
            "_COUNT of them.\n   Scanned " + scan + ", the first dot in its " +
            (layout.bitOrder == BitOrder::kMsb ? "highest" : "lowest") +
            (layout.bits == 1
                 ? " bit, lit dots " + std::string(layout.invert ? "0" : "1")
                 : " bits, levels of ink 0 (none) to " + std::to_string((1 << layout.bits) - 1) +
                       (layout.invert ? " inverted" : "")) +
            ".\n   Glyph i is that of the internal code " + name + "_codes[i], " + name +
            "_glyph(code) the glyph of a code or a null pointer.\n";
        if (glyphs_.ascii) {
            text += "   " + name + "_ascii_glyphs[c - " + upper_ +
                    "_ASCII_FIRST] is that of the printable ASCII character c, " + upper_ +
                    "_ASCII_WIDTH x " + upper_ + "_HEIGHT dots.\n";
        }
        text += header_ != nullptr ? "   Defined in the C file made with this header. */\n"
                                   : "   Include it from any file; the one that defines " + upper_ +
                                         "_DEFINE_DATA first holds the data. */\n";
        const std::string guard = upper_ + "_GLYPHS_H";
        text += "#ifndef " + guard + "\n#define " + guard + "\n\n";
        Define(text, "WIDTH", glyphs_.width);
        Define(text, "HEIGHT", glyphs_.height);
        Define(text, "GLYPH_BYTES", bytes_.size());
        Define(text, "COUNT", count);
        if (glyphs_.ascii) {
            Define(text, "ASCII_WIDTH", static_cast<std::size_t>(glyphs_.width / 2));
            Define(text, "ASCII_GLYPH_BYTES", asciiBytes_.size());
            text += "#define " + upper_ + "_ASCII_FIRST 0x20\n";
            Define(text, "ASCII_COUNT", kAsciiCount);
        }
        if (HasData()) {
            text += "\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n";
            if (count != 0) {
                text += "extern const unsigned char " + name + "_glyphs[" + upper_ + "_COUNT][" +
                        upper_ + "_GLYPH_BYTES];\nextern const unsigned short " + name + "_codes[" +
                        upper_ + "_COUNT];\nconst unsigned char* " + name +
                        "_glyph(unsigned short code);\n";
            }
            if (glyphs_.ascii) {
                text += "extern const unsigned char " + name + "_ascii_glyphs[" + upper_ +
                        "_ASCII_COUNT][" + upper_ + "_ASCII_GLYPH_BYTES];\n";
            }
            text += "#ifdef __cplusplus\n}\n#endif\n";
        }
        if (header_ != nullptr) {
            header_->Append(text + "\n#endif\n");
            text = "/* The data of " + headerName_ + ", made by gbcode-font. */\n#include \"" +
                   headerName_ + "\"\n";
        } else if (HasData()) {
            text += "\n#ifdef " + upper_ + "_DEFINE_DATA\n";
        }
        if (count != 0) {
            text += "\nconst unsigned char " + name + "_glyphs[" + upper_ + "_COUNT][" + upper_ +
                    "_GLYPH_BYTES] = {\n";
        }
        out_.Append(text);
    }

    void Write(const Character* character, const Bitmap& bitmap) override {
        const bool ascii = IsAscii(*character);
        if (ascii && !inAscii_) {
            EndGlyphs();
            out_.Append("\nconst unsigned char " + glyphs_.name + "_ascii_glyphs[" + upper_ +
                        "_ASCII_COUNT][" + upper_ + "_ASCII_GLYPH_BYTES] = {\n");
            inAscii_ = true;
        }
        std::vector<unsigned char>& bytes = ascii ? asciiBytes_ : bytes_;
        Pack(bitmap, glyphs_.layout, bytes);
        std::string line = "    {";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            line += i == 0 ? "0x" : ", 0x";
            AppendHex(line, bytes[i], 2);
        }
        line += "}, /* " + Codes(*character) + " */\n";
        out_.Append(line);
        if (!ascii) {
            codes_.push_back(character->pair);
        }
    }

    void End() override {
        if (inAscii_) {
            out_.Append("};\n");
        } else {
            EndGlyphs();
        }
        std::string text;
        if (HasData() && header_ == nullptr) {
            text += "#endif\n";
        }
        if (header_ == nullptr) {
            text += "\n#endif\n";
        }
        out_.Append(text);
    }

private:
    // Whether there are arrays to define.
    bool HasData() const { return count_ != 0 || glyphs_.ascii; }

    // The end of the GB2312 glyphs' array, their codes and the function that finds one.
    void EndGlyphs() {
        std::string text;
        if (count_ != 0) {
            const std::string& name = glyphs_.name;
            text = "};\n\nconst unsigned short " + name + "_codes[" + upper_ + "_COUNT] = {";
            for (std::size_t i = 0; i < codes_.size(); ++i) {
                text += i % 8 == 0 ? "\n    0x" : " 0x";
                AppendHex(text, codes_[i], 4);
                text += ',';
            }
            text += "\n};\n\nconst unsigned char* " + name +
                    "_glyph(unsigned short code) {\n"
                    "    unsigned low = 0;\n"
                    "    unsigned high = " +
                    upper_ +
                    "_COUNT;\n"
                    "    while (low < high) {\n"
                    "        const unsigned middle = low + (high - low) / 2;\n"
                    "        if (" +
                    name +
                    "_codes[middle] < code) {\n"
                    "            low = middle + 1;\n"
                    "        } else {\n"
                    "            high = middle;\n"
                    "        }\n"
                    "    }\n"
                    "    return low < " +
                    upper_ + "_COUNT && " + name + "_codes[low] == code ? " + name +
                    "_glyphs[low] : 0;\n}\n";
        }
        out_.Append(text);
    }

    void Define(std::string& text, std::string_view what, std::size_t value) const {
        text += "#define " + upper_ + '_' + std::string(what) + ' ' + std::to_string(value) + '\n';
    }

    Glyphs glyphs_;
    cli::Output& out_;
    cli::Output* header_;
    std::string headerName_;
    std::string upper_;
    std::vector<unsigned char> bytes_;
    std::vector<unsigned char> asciiBytes_;
    std::size_t count_ = 0;
    std::vector<std::uint16_t> codes_;
    bool inAscii_ = false;
};

class TextWriter : public GlyphWriter {
public:
    TextWriter(const Glyphs& glyphs, cli::Output& out) : glyphs_(glyphs), out_(out) {}

    void Begin(std::size_t) override {}
    void Write(const Character* character, const Bitmap& bitmap) override {
        std::string text = first_ ? "" : "\n";
        first_ = false;
        text += Codes(*character) + " U+";
        AppendHex(text, static_cast<unsigned>(character->codePoint), 4);
        text += '\n';
        const Layout& layout = glyphs_.layout;
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                if (layout.bits == 1) {
                    text += BitOf(bitmap.At(x, y), layout) ? "█" : "·";
                } else {
                    // The nearest of five shades.
                    static constexpr std::array<std::string_view, 5> kShades = {" ", "░", "▒", "▓",
                                                                                "█"};
                    const int full = bitmap.MaxLevel();
                    text += kShades[static_cast<std::size_t>(
                        (LevelOf(bitmap.Level(x, y), layout) * 4 + full / 2) / full)];
                }
            }
            text += '\n';
        }
        out_.Append(text);
    }
    void End() override {}

private:
    Glyphs glyphs_;
    cli::Output& out_;
    bool first_ = true;
};

// BDF 2.1, the glyphs at 72 dots an inch (a point a dot), each as wide as the cell.
class BdfWriter : public GlyphWriter {
public:
    BdfWriter(const Glyphs& glyphs, cli::Output& out) : glyphs_(glyphs), out_(out) {}

    void Begin(std::size_t count) override {
        const std::string width = std::to_string(glyphs_.width);
        const std::string height = std::to_string(glyphs_.height);
        const std::string descent = std::to_string(glyphs_.height - glyphs_.ascent);
        box_ = width + ' ' + height + " 0 -" + descent;
        // BDF 2.3 has levels of ink: the bits a dot follow the resolution on the SIZE line.
        const int bits = glyphs_.layout.bits;
        out_.Append(std::string(bits == 1 ? "STARTFONT 2.1\n" : "STARTFONT 2.3\n") +
                    "FONT -gbcode-" + glyphs_.name + "-medium-r-normal--" + height + '-' + height +
                    "0-72-72-c-" + width +
                    "0-ISO10646-1\n"
                    "SIZE " +
                    height + " 72 72" + (bits == 1 ? "" : ' ' + std::to_string(bits)) +
                    "\n"
                    "FONTBOUNDINGBOX " +
                    box_ +
                    "\n"
                    "STARTPROPERTIES 4\n"
                    "FONT_ASCENT " +
                    std::to_string(glyphs_.ascent) +
                    "\n"
                    "FONT_DESCENT " +
                    descent +
                    "\n"
                    "CHARSET_REGISTRY \"ISO10646\"\n"
                    "CHARSET_ENCODING \"1\"\n"
                    "ENDPROPERTIES\n"
                    "CHARS " +
                    std::to_string(count + (glyphs_.ascii ? kAsciiCount : 0)) + '\n');
    }

    void Write(const Character* character, const Bitmap& bitmap) override {
        std::string hex;
        AppendHex(hex, static_cast<unsigned>(character->codePoint), 4);
        // An ASCII glyph is half as wide as the font's box.
        const std::string width = std::to_string(bitmap.Width());
        std::string text = "STARTCHAR uni" + hex + "\nENCODING " +
                           std::to_string(character->codePoint) + "\nSWIDTH " +
                           std::to_string(bitmap.Width() * 1000 / glyphs_.height) + " 0\nDWIDTH " +
                           width + " 0\nBBX " + width + box_.substr(box_.find(' ')) + "\nBITMAP\n";
        // BDF's rows are HZK's: whole bytes, the first dot in the highest bits.
        const Layout rows{.scan = Scan::kRows,
                          .bitOrder = BitOrder::kMsb,
                          .invert = glyphs_.layout.invert,
                          .bits = glyphs_.layout.bits};
        std::vector<unsigned char> bytes(GlyphBytes(bitmap.Width(), bitmap.Height(), rows));
        Pack(bitmap, rows, bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            AppendHex(text, bytes[i], 2);
            if ((i + 1) % (bytes.size() / static_cast<std::size_t>(glyphs_.height)) == 0) {
                text += '\n';
            }
        }
        out_.Append(text + "ENDCHAR\n");
    }

    void End() override { out_.Append("ENDFONT\n"); }

private:
    Glyphs glyphs_;
    cli::Output& out_;
    std::string box_;
};

} // namespace

bool KeepsPositions(Format format) {
    return format == Format::kBin || format == Format::kImage || format == Format::kPng;
}

std::unique_ptr<GlyphWriter> GlyphWriter::CPair(const Glyphs& glyphs, cli::Output& source,
                                                cli::Output& header, std::string headerName) {
    return std::make_unique<CWriter>(glyphs, source, &header, std::move(headerName));
}

bool InCodePointOrder(Format format) {
    return format == Format::kLvgl;
}

std::unique_ptr<GlyphWriter> GlyphWriter::For(Format format, const Glyphs& glyphs,
                                              cli::Output& out) {
    switch (format) {
    case Format::kC:
        return std::make_unique<CWriter>(glyphs, out, nullptr, "");
    case Format::kBin:
        return std::make_unique<BinWriter>(glyphs, out);
    case Format::kText:
        return std::make_unique<TextWriter>(glyphs, out);
    case Format::kImage:
        return MakeImageWriter(glyphs, out);
    case Format::kPng:
        return MakePngWriter(glyphs, out);
    case Format::kBdf:
        return std::make_unique<BdfWriter>(glyphs, out);
    case Format::kLvgl:
        break;
    }
    throw std::invalid_argument("LvglWriter writes LVGL fonts");
}

} // namespace gbcode::font
