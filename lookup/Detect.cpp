#include "lookup/Detect.h"

#include "cli/CharacterName.h"
#include "cli/Localisation.h"
#include "cli/Options.h"
#include "cli/TextFile.h"
#include "cli/TextPlace.h"
#include "core/Charset.h"
#include "core/Utf8.h"
#include "lookup/ByteText.h"

#include <optional>
#include <string>

namespace gbcode::lookup {

namespace {

using cli::Substitute;
using cli::Tr;

// The first character of a source that a set lacks, and where it is.
struct First {
    char32_t character;
    cli::Place place;
};

// Whether a text read piece by piece is all UTF-8: each piece's new bytes are checked
// after what the last one ended inside.
class Utf8Check {
public:
    void Add(std::string_view bytes, bool last) {
        if (!valid_) {
            return;
        }
        // The character cut at the last piece's end, completed from this one's first
        // bytes; the rest checked where it is.
        while (!cut_.empty() && !bytes.empty()) {
            cut_ += bytes.front();
            bytes.remove_prefix(1);
            const Utf8::Decoded decoded = Utf8::DecodeNext(cut_);
            if (decoded.length < 0) {
                valid_ = false;
                return;
            }
            if (decoded.length > 0) {
                cut_.clear();
            }
        }
        const std::size_t valid = cut_.empty() ? Utf8::ValidLength(bytes) : 0;
        const std::string_view rest = cut_.empty() ? bytes.substr(valid) : cut_;
        valid_ = rest.empty() || (!last && Utf8::DecodeNext(rest).length == 0);
        if (cut_.empty()) {
            cut_ = std::string(rest);
        }
    }
    bool Valid() const { return valid_; }

private:
    bool valid_ = true;
    std::string cut_;
};

} // namespace

bool Detect(std::FILE* file, std::string_view name, cli::Output& output) {
    std::optional<First> notAscii;
    std::optional<First> notGb2312;
    std::optional<First> notGbk; // four bytes of GB 18030
    // Bytes of GBK that GB 18030 does not have (80 and FF), and bytes of none.
    std::optional<First> notGb18030;
    std::string notGb18030Bytes;
    std::optional<cli::Place> noneAt;
    std::string noneBytes;

    const Charset gbk = Charset::kGbk;
    const Charset gb18030 = Charset::kGb18030;
    const DecoderOf decoder{gb18030};
    // where(): the place, asked for only the first time.
    const auto first = [](std::optional<First>& first, char32_t character, const auto& where) {
        if (!first) {
            first = First{character, where()};
        }
    };
    cli::TextPlace place;
    Utf8Check utf8;
    bool byteOrderMark = false;
    std::size_t seen = 0;   // bytes of the source handed to utf8
    std::size_t offset = 0; // of the piece in the source
    ReadPieces(file, name, [&](std::string_view piece, bool last, bool& more) {
        // The first piece is whole, or the whole source.
        if (seen == 0) {
            byteOrderMark = piece.starts_with(cli::kByteOrderMark);
        }
        utf8.Add(piece.substr(seen - offset), last);
        bool stopped = false;
        const std::size_t taken = DecodePiece(
            decoder, piece, last, place, [](std::string_view) { return std::size_t{0}; },
            [&](char32_t character, std::size_t length, const auto& where) {
                // Once a larger set is known to be needed, nothing more is looked up for it.
                if (character < 0x80 || notGbk) {
                    return true;
                }
                first(notAscii, character, where);
                if (length == 4) {
                    first(notGb2312, character, where);
                    first(notGbk, character, where);
                } else if (!notGb2312 && Cp936::Gb2312Bytes(character) == 0) {
                    first(notGb2312, character, where);
                }
                return true;
            },
            [&](std::string_view bytes, const cli::Place& at) {
                const auto where = [&at]() -> const cli::Place& { return at; };
                if (const std::optional<char32_t> single = gbk.Decode(bytes)) {
                    first(notAscii, *single, where);
                    first(notGb2312, *single, where);
                    if (!notGb18030) {
                        first(notGb18030, *single, where);
                        notGb18030Bytes = bytes;
                    }
                } else if (!noneAt) {
                    noneAt = at;
                    noneBytes = bytes;
                }
                // Once it is none of the sets, only UTF-8 is still to be told.
                return !noneAt || utf8.Valid();
            },
            stopped);
        seen = offset + piece.size();
        offset += taken;
        more = !stopped;
        return taken;
    });

    const auto line = [&](const std::string& text) {
        output.Append(name);
        output.Append(": ");
        output.Append(text);
        output.Append('\n');
    };
    if (byteOrderMark && utf8.Valid()) {
        line(Tr("UTF-8 with a byte-order mark"));
        return true;
    }
    // Each line the same way round: what the text needs or is not, from where, and the
    // character or bytes there.
    const auto needs = [&](std::string_view set, const First& first) {
        line(Substitute(Tr("needs {1} from {2}: {3}"),
                        {set, cli::LineColumn(first.place), cli::CharacterName(first.character)}));
    };
    const auto isNot = [&](std::string_view sets, const cli::Place& at, std::string_view bytes) {
        const std::string hex = cli::HexBytes(bytes);
        line(Substitute(Tr("not {1} from {2}: {3}"),
                        {sets, cli::LineColumn(at),
                         bytes.size() == 1 ? Substitute(Tr("byte {1}"), {hex})
                                           : Substitute(Tr("bytes {1}"), {hex})}));
    };
    const std::string utf8Note = utf8.Valid() ? Tr("also valid UTF-8") : Tr("not UTF-8");
    const bool none = noneAt || (notGbk && notGb18030);
    if (none) {
        line(Substitute(Tr("none of ASCII, GB2312, GBK and GB 18030 ({1})"), {utf8Note}));
        if (noneAt) {
            isNot(Tr("GBK or GB 18030"), *noneAt, noneBytes);
        } else {
            needs(gb18030.Name(), *notGbk);
            isNot(gb18030.Name(), notGb18030->place, notGb18030Bytes);
        }
        return false;
    }
    const std::string_view set = notGbk      ? gb18030.Name()
                                 : notGb2312 ? gbk.Name()
                                 : notAscii  ? std::string_view("GB2312")
                                             : std::string_view("ASCII");
    line(Substitute("{1} ({2})", {set, utf8Note}));
    if (notAscii) {
        needs("GB2312", *notAscii);
    }
    if (notGb2312) {
        needs(gbk.Name(), *notGb2312);
    }
    if (notGbk) {
        needs(gb18030.Name(), *notGbk);
    }
    return true;
}

} // namespace gbcode::lookup
