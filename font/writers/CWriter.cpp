#include "font/writers/Codes.h"
#include "font/writers/GlyphWriter.h"

#include "cli/Localisation.h"
#include "core/AsciiDigits.h"
#include "core/LatinCase.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace gbcode::font {

namespace {

// The end of the codes' array, and the function that finds a glyph by its code, a
// binary search of the sorted codes: {1} the prefix of the names, {2} it in capitals.
constexpr std::string_view kSearch = R"c(
};

const unsigned char* {1}_glyph(unsigned short code) {
    unsigned low = 0;
    unsigned high = {2}_COUNT;
    while (low < high) {
        const unsigned middle = low + (high - low) / 2;
        if ({1}_codes[middle] < code) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < {2}_COUNT && {1}_codes[low] == code ? {1}_glyphs[low] : 0;
}
)c";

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
            "/* " + std::string(glyphs_.charset.Name()) + " glyphs of " +
            std::to_string(glyphs_.width) + " x " + std::to_string(glyphs_.height) +
            " dots made by gbcode-font, " + upper_ + "_COUNT of them.\n   Scanned " + scan +
            ", the first dot in its " + (layout.bitOrder == BitOrder::kMsb ? "highest" : "lowest") +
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

    void Write(const WrittenGlyph& glyph) override {
        const Character& character = *glyph.character;
        const bool ascii = IsAscii(character);
        if (ascii && !inAscii_) {
            EndGlyphs();
            out_.Append("\nconst unsigned char " + glyphs_.name + "_ascii_glyphs[" + upper_ +
                        "_ASCII_COUNT][" + upper_ + "_ASCII_GLYPH_BYTES] = {\n");
            inAscii_ = true;
        }
        std::vector<unsigned char>& bytes = ascii ? asciiBytes_ : bytes_;
        Pack(glyph.bitmap, glyphs_.layout, bytes);
        std::string line = "    {";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            line += i == 0 ? "0x" : ", 0x";
            AsciiDigits::AppendHex(line, bytes[i], 2);
        }
        line += "}, /* " + Codes(character) + " */\n";
        out_.Append(line);
        if (!ascii) {
            codes_.push_back(character.pair);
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
                AsciiDigits::AppendHex(text, codes_[i], 4);
                text += ',';
            }
            text += cli::Substitute(kSearch, {name, upper_});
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

} // namespace

std::unique_ptr<GlyphWriter> MakeCWriter(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<CWriter>(glyphs, outputs.out, outputs.beside, outputs.besideName);
}

} // namespace gbcode::font
