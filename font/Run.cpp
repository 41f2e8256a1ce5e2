#include "font/Run.h"

#include "cli/CharacterName.h"
#include "cli/Error.h"
#include "cli/Localisation.h"
#include "cli/Output.h"
#include "cli/OutputFiles.h"
#include "cli/Program.h"
#include "cli/TextInput.h"
#include "core/Cp936.h"
#include "font/CommandLine.h"
#include "font/RenderInOrder.h"
#include "font/characters/Characters.h"
#include "font/reader/ReaderHeader.h"
#include "font/sources/FreeTypeFont.h"
#include "font/sources/Hzk.h"
#include "font/writers/Codes.h"
#include "font/writers/GlyphWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gbcode::font {

namespace {

using cli::Substitute;
using cli::Tr;

// Whether the characters come from standard input: none are given otherwise.
bool ReadsStandardInput(const Options& options) {
    return !options.all && options.texts.empty() && options.files.paths.empty() &&
           options.sets.empty();
}

class GlyphRun {
public:
    // ascii: the source of the ASCII characters' glyphs, with --ascii.
    GlyphRun(const Options& options, GlyphSource& source, GlyphSource* ascii,
             std::string sourceName, std::FILE* in, const cli::Messages& messages)
        : options_(options), format_(WriterOf(options.format)), source_(source), ascii_(ascii),
          sourceName_(std::move(sourceName)), in_(in), messages_(messages) {}

    // With --ascii, the 95 printable ASCII characters in order, each the source lacks
    // named, and written empty where glyphs are found by their place; none without.
    std::vector<Slot> AsciiSlots() {
        std::vector<Slot> slots;
        for (char32_t code = kFirstAscii; ascii_ != nullptr && code <= kLastAscii; ++code) {
            const Character character{code, static_cast<std::uint16_t>(code)};
            const bool has = Found(*ascii_, character);
            if (has || !format_.drawn) {
                slots.push_back({character, !has});
            }
        }
        return slots;
    }

    // The glyphs to write, each character asked for that is left out named.
    std::vector<Slot> Slots(const cli::OutputFiles& outputs) {
        std::vector<Slot> slots;
        if (options_.all) {
            const bool positions = format_.keepsPositions;
            Cp936::ForEachPosition(options_.firstArea, kLastHzkArea,
                                   [&](std::uint16_t pair, char32_t codePoint) {
                                       const Character character{codePoint, pair};
                                       const bool has = codePoint != 0 && Found(source_, character);
                                       if (has || positions) {
                                           slots.push_back({character, !has});
                                       }
                                   });
            return Ordered(std::move(slots));
        }
        const auto uses = std::make_unique<CharacterUses>(options_.charset);
        for (const std::string& text : options_.texts) {
            uses->UseText(text);
        }
        if (ReadsStandardInput(options_)) {
            cli::ReadCharacters(in_, [&](std::string_view piece) { return uses->UseText(piece); });
        }
        for (const auto& [first, last] : options_.sets) {
            uses->Want(first, last);
        }
        if (!options_.gbkSetArgument.empty()) {
            uses->WantGbk();
        }
        if (!UseCharacterFiles(options_.files, *uses, messages_, outputs)) {
            complete_ = false;
        }
        for (const Outside& outside : uses->OutsideTheSet()) {
            const std::string message =
                Substitute(Tr("{1} is not in {2}"), {cli::CharacterName(outside.codePoint),
                                                     std::string(options_.charset.Name())}) +
                UsesNote(outside.uses);
            Missing(outside.where.empty() ? message : outside.where + ": " + message);
        }
        for (const Character& character : uses->InCodeOrder()) {
            if (character.pair == 0 && format_.twoByteCodes) {
                Missing(Substitute(Tr("{1}: its code has four bytes, and this format's index "
                                      "holds codes of two"),
                                   {Describe(character)}) +
                        UsesNote(uses->Uses(character)));
                continue;
            }
            if (Found(source_, character, uses->Uses(character))) {
                slots.push_back({character, false});
            }
        }
        return Ordered(std::move(slots));
    }

    // Writes the glyphs of the slots and, with --ascii, of the ASCII slots, each with the
    // format's writer; the ASCII ones to asc when the format has a file of them beside out.
    void Write(const std::vector<Slot>& slots, const std::vector<Slot>& asciiSlots,
               const Outputs& outputs, cli::Output* asc) {
        const Glyphs glyphs{.width = options_.width,
                            .height = options_.height,
                            .ascent = source_.Ascent(),
                            .layout = options_.layout,
                            .name = options_.name,
                            .positions = options_.all && format_.keepsPositions,
                            .firstArea = options_.firstArea,
                            .unicodeTable = options_.unicodeIndex,
                            .ascii = ascii_ != nullptr && asc == nullptr,
                            .compress = options_.compress,
                            .most = options_.split,
                            .leftOut = [this](const std::string& message) { Missing(message); },
                            .charset = options_.charset};
        const std::unique_ptr<GlyphWriter> writer = format_.make(glyphs, outputs);
        writer->Begin(slots.size());
        std::unique_ptr<GlyphWriter> apart;
        if (asc != nullptr) {
            Glyphs half = glyphs;
            half.width /= 2;
            // The image of the ASCII glyphs has an index of their codes, their bytes.
            half.positions = false;
            half.asciiFile = true;
            apart = format_.make(half, Outputs{*asc});
            apart->Begin(asciiSlots.size());
        }
        const auto writeAscii = [&] {
            if (ascii_ != nullptr) {
                WriteEach(*ascii_, asciiSlots, options_.width / 2, apart ? *apart : *writer);
            }
        };
        // The ASCII characters' code points come before all of GB2312's.
        if (format_.codePointOrder) {
            writeAscii();
        }
        WriteEach(source_, slots, options_.width, *writer);
        if (!format_.codePointOrder) {
            writeAscii();
        }
        if (apart != nullptr) {
            apart->End();
        }
        writer->End();
        if (const std::string notice = writer->Notice(); !notice.empty()) {
            messages_.Write(notice);
        }
    }

    bool Complete() const { return complete_; }

private:
    // A glyph of one bit a dot (an HZK file's) among glyphs of more: its dots at full ink.
    static Bitmap Deepened(Bitmap bitmap, int bits) {
        return bitmap.Bits() == bits ? std::move(bitmap) : bitmap.Deepened(bits);
    }

    // Renders the slots' glyphs from source, in cells width dots wide or drawn as the
    // format has them, and hands each to the writer in order. A glyph that could not
    // be rendered is written empty; an ASCII character keeps its place, as the C
    // format's index needs.
    void WriteEach(GlyphSource& source, const std::vector<Slot>& slots, int width,
                   GlyphWriter& writer) {
        const int bits = options_.layout.bits;
        const auto characterOf = [](const Slot& slot) {
            return slot.empty && !IsAscii(slot.character) ? nullptr : &slot.character;
        };
        // Already counted in: it keeps its place, empty.
        const auto failed = [this](const Slot& slot, const std::string& error) {
            Missing(Substitute("{1}: {2}", {Describe(slot.character), error}));
        };
        if (format_.drawn) {
            const DrawnGlyph empty{Bitmap(0, 0, bits), 0, 0, options_.width * 16};
            RenderInOrder<DrawnGlyph>(
                source, slots,
                [bits](GlyphSource& from, const Character& character) {
                    DrawnGlyph glyph = from.Drawn(character);
                    glyph.ink = Deepened(std::move(glyph.ink), bits);
                    return glyph;
                },
                failed,
                [&](const Slot& slot, const DrawnGlyph* glyph) {
                    const DrawnGlyph& drawn = glyph != nullptr ? *glyph : empty;
                    writer.Write(
                        {characterOf(slot), drawn.ink, drawn.left, drawn.bottom, drawn.advance16});
                });
            return;
        }
        const Bitmap empty(width, options_.height, bits);
        RenderInOrder<PlacedGlyph>(
            source, slots,
            [bits](GlyphSource& from, const Character& character) {
                PlacedGlyph glyph = from.Glyph(character);
                glyph.bitmap = Deepened(std::move(glyph.bitmap), bits);
                return glyph;
            },
            failed,
            [&](const Slot& slot, const PlacedGlyph* glyph) {
                if (glyph != nullptr && glyph->lost.Any()) {
                    Lost(slot.character, glyph->lost);
                }
                writer.Write({characterOf(slot), glyph != nullptr ? glyph->bitmap : empty});
            });
    }

    // The slots in code point order for the formats that need it; they come in that of
    // the internal codes.
    std::vector<Slot> Ordered(std::vector<Slot> slots) const {
        if (format_.codePointOrder) {
            std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
                return a.character.codePoint < b.character.codePoint;
            });
        }
        return slots;
    }

    static std::string Describe(const Character& character) {
        const CodeTexts codes = CodeTextsOf(character);
        return cli::CharacterName(character.codePoint) + " (" +
               (codes.areaPosition.empty() ? "" : codes.areaPosition + ' ') + codes.internal + ')';
    }

    // uses: how often the texts use the character, for the message when it has no glyph.
    bool Found(const GlyphSource& source, const Character& character, std::uint64_t uses = 0) {
        if (source.Has(character)) {
            return true;
        }
        Missing(Substitute(Tr("{1} has no glyph in {2}"), {Describe(character), sourceName_}) +
                UsesNote(uses));
        return false;
    }

    // " (uses: 3)" after a message about a character the texts use more than once.
    static std::string UsesNote(std::uint64_t uses) {
        return uses > 1 ? Substitute(Tr(" (uses: {1})"), {std::to_string(uses)}) : "";
    }

    // Names a glyph that reached beyond its cell with the rows and columns it lost.
    void Lost(const Character& character, const Clip& lost) {
        std::string sides;
        const auto add = [&sides](int count, const char* one, const char* many) {
            if (count > 0) {
                const std::string side =
                    count == 1 ? std::string(one) : Substitute(many, {std::to_string(count)});
                sides = sides.empty() ? side : Substitute(Tr("{1}, {2}"), {sides, side});
            }
        };
        add(lost.above, Tr("1 row above the cell"), Tr("{1} rows above the cell"));
        add(lost.below, Tr("1 row below the cell"), Tr("{1} rows below the cell"));
        add(lost.left, Tr("1 column left of the cell"), Tr("{1} columns left of the cell"));
        add(lost.right, Tr("1 column right of the cell"), Tr("{1} columns right of the cell"));
        Missing(Substitute(Tr("{1}: lost {2}"), {Describe(character), sides}));
    }

    void Missing(const std::string& message) {
        messages_.Write(message);
        complete_ = false;
    }

    const Options& options_;
    const FormatWriter& format_;
    GlyphSource& source_;
    GlyphSource* ascii_;
    std::string sourceName_;
    std::FILE* in_;
    const cli::Messages& messages_;
    bool complete_ = true;
};

// A source named on the command line that is a folder: the font and HZK readers would
// take it for a file of no use, or of an absurd size.
void CheckNotFolder(const std::string& name, const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw cli::Error(Substitute(Tr("{1}: cannot be read: {2}"), {name, std::strerror(EISDIR)}));
    }
}

// The size and first area of an HZK file that the options leave out, from the file's
// size when one known file fits it, said through messages.
void TakeHzkShape(Options& options, std::istream& file, const std::string& name,
                  const cli::Messages& messages) {
    if (options.sized && options.firstAreaGiven) {
        return;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff bytes = file.tellg();
    const std::optional<HzkShape> known =
        bytes < 0 ? std::nullopt
                  : KnownHzkShape(static_cast<std::uint64_t>(bytes),
                                  options.sized ? std::optional(options.width) : std::nullopt,
                                  options.sized ? std::optional(options.height) : std::nullopt,
                                  options.firstAreaGiven ? std::optional(options.firstArea)
                                                         : std::nullopt);
    if (!known) {
        if (!options.sized) {
            cli::FailArgument(name, N_("--size too, that of its glyphs"));
        }
        return;
    }
    const bool told = !options.sized || known->firstArea != options.firstArea;
    options.width = known->width;
    options.height = known->height;
    options.firstArea = known->firstArea;
    if (!told) {
        return; // the size given, the area the default
    }
    char area[3];
    std::snprintf(area, sizeof area, "%02d", known->firstArea);
    messages.Write(Substitute(Tr("{1}: {2} bytes, read as {3} x {4} glyphs from area {5}"),
                              {name, std::to_string(bytes), std::to_string(known->width),
                               std::to_string(known->height), area}));
}

// Where the output goes: -o FILE, or standard output.
std::FILE* OpenOutput(cli::OutputFiles& files, const Options& options, std::FILE* out) {
    return options.outputPath.empty() ? out
                                      : files.Open(options.outputPath, options.outputArgument);
}

// What a run writes: -o FILE (or standard output), and the files its format writes beside
// FILE: the C format's header beside FILE.c, the file of the ASCII glyphs of --ascii.
// Opened before a glyph is drawn, each refused when it is a file the run reads; written
// together by Commit, at the end of a run that succeeds, or not at all.
class RunOutput {
public:
    RunOutput(const Options& options, std::FILE* in, std::FILE* out) : files_(out) {
        for (const auto& [path, option] : {std::pair{&options.fontPath, "--font="},
                                           {&options.hzkPath, "--hzk="},
                                           {&options.ascPath, "--asc="}}) {
            if (!path->empty()) {
                files_.Read(*path, option + *path);
            }
        }
        for (const std::string& path : options.files.paths) {
            files_.Read(path, "--chars-from=" + path);
        }
        if (ReadsStandardInput(options) && fileno(in) >= 0) {
            files_.Read("/dev/fd/" + std::to_string(fileno(in)), Tr("standard input"));
        }
        main_.emplace(OpenOutput(files_, options, out));
        const FormatWriter& format = WriterOf(options.format);
        if (format.beside != nullptr && !options.outputPath.empty()) {
            const std::filesystem::path besidePath = format.beside(options.outputPath);
            if (!besidePath.empty()) {
                beside_.emplace(files_.Open(besidePath.string(), besidePath.string()));
                besideName_ = besidePath.filename().string();
            }
        }
        if (options.ascii && format.asciiBeside != nullptr) {
            const std::string ascPath =
                format.asciiBeside(options.outputPath, options.height).string();
            ascii_.emplace(files_.Open(ascPath, ascPath));
        }
    }

    Outputs FormatOutputs() { return Outputs{*main_, beside_ ? &*beside_ : nullptr, besideName_}; }
    cli::Output* Ascii() { return ascii_ ? &*ascii_ : nullptr; }
    const cli::OutputFiles& Files() const { return files_; }

    void Commit() {
        for (std::optional<cli::Output>* output : {&main_, &beside_, &ascii_}) {
            if (*output) {
                (*output)->Release();
            }
        }
        files_.Commit();
    }

private:
    cli::OutputFiles files_;
    std::optional<cli::Output> main_;
    std::optional<cli::Output> beside_;
    std::string besideName_;
    std::optional<cli::Output> ascii_;
};

} // namespace

cli::ExitStatus Run(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out,
                    const cli::Messages& messages) {
    Options options = ParseCommandLine(arguments);
    if (cli::AnswerRequest(options.request, "gbcode-font", HelpText, out)) {
        return cli::ExitStatus::kSuccess;
    }
    if (options.reader != Reader::kNone) {
        cli::OutputFiles files(out);
        cli::Output output(OpenOutput(files, options, out));
        output.Append(options.reader == Reader::kLvgl ? LvglReaderHeader() : ReaderHeader());
        output.Release();
        files.Commit();
        return cli::ExitStatus::kSuccess;
    }
    if (options.listFaces) {
        CheckNotFolder("--font=" + options.fontPath, options.fontPath);
        cli::Output output(out);
        output.Append(Listed(FacesOf(options.fontPath), "\n") + '\n');
        output.Release();
        return cli::ExitStatus::kSuccess;
    }
    std::ifstream hzkStream;
    std::unique_ptr<GlyphSource> source;
    std::unique_ptr<GlyphSource> asciiSource;
    const std::string& path = options.fontPath.empty() ? options.hzkPath : options.fontPath;
    if (!options.fontPath.empty()) {
        CheckNotFolder("--font=" + path, path);
        auto font = std::make_unique<FreeTypeFont>(
            path, options.width, options.height,
            Rendering{options.face, options.layout.bits, options.hinting});
        if (FellBack(font->Faces(), options.face)) {
            messages.Write(
                Substitute(Tr("--font={1}: face 0 of {2}, {3}, drawn; --face chooses another "
                              "(--list-faces lists them)"),
                           {path, std::to_string(font->Faces().size()), font->Used().Name()}));
        }
        // Glyphs drawn from their origins have no cell to be placed in.
        const bool inCells = !WriterOf(options.format).drawn;
        if (inCells) {
            font->Place();
        }
        if (options.ascii) {
            std::unique_ptr<FreeTypeFont> half = font->HalfWidth();
            if (inCells) {
                half->Place();
            }
            asciiSource = std::move(half);
        }
        source = std::move(font);
    } else {
        const std::string name = "--hzk=" + path;
        CheckNotFolder(name, path);
        hzkStream.open(path, std::ios::binary);
        if (!hzkStream) {
            throw cli::Error(
                Substitute(Tr("{1}: cannot be read: {2}"), {name, std::strerror(errno)}));
        }
        TakeHzkShape(options, hzkStream, name, messages);
        source = std::make_unique<HzkFile>(hzkStream, name, options.width, options.height,
                                           options.firstArea, options.hzkLayout);
        if (options.ascii) {
            const std::string ascName = "--asc=" + options.ascPath;
            CheckNotFolder(ascName, options.ascPath);
            asciiSource = std::make_unique<AscFile>(options.ascPath, ascName, options.width / 2,
                                                    options.height, options.hzkLayout);
        }
    }
    RunOutput output(options, in, out);
    GlyphRun run(options, *source, asciiSource.get(), path, in, messages);
    const std::vector<Slot> slots = run.Slots(output.Files());
    const std::vector<Slot> asciiSlots = run.AsciiSlots();
    run.Write(slots, asciiSlots, output.FormatOutputs(), output.Ascii());
    output.Commit();
    return run.Complete() ? cli::ExitStatus::kSuccess : cli::ExitStatus::kNotFound;
}

} // namespace gbcode::font
