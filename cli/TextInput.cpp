#include "cli/TextInput.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
#include "cli/TextFile.h"
#include "cli/TextPlace.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace gbcode::cli {

void ReadCharacters(std::FILE* in, const TakeCharacters& take, const char* name) {
    const std::string_view shown = name != nullptr ? name : Tr("standard input");
    constexpr std::size_t kPieceSize = 1 << 16;
    std::vector<char> buffer(kPieceSize + Utf8::kMaxLength);
    std::size_t carried = 0;
    // Of the first byte of what is carried.
    TextPlace place;
    bool first = true;
    for (;;) {
        const std::size_t read = std::fread(buffer.data() + carried, 1, kPieceSize, in);
        if (read == 0 && std::ferror(in)) {
            throw Error(Substitute(Tr("{1}: cannot be read: {2}"), {shown, std::strerror(errno)}));
        }
        std::string_view piece(buffer.data(), carried + read);
        // The mark is whole in a first piece of a file, which a short read of a pipe may
        // not be: it is then carried until it is.
        if (first && (piece.size() >= kByteOrderMark.size() || read == 0)) {
            first = false;
            if (piece.starts_with(kByteOrderMark)) {
                piece.remove_prefix(kByteOrderMark.size());
                place.Skip(kByteOrderMark.size());
            }
        }
        const std::size_t taken = first ? 0 : take(piece);
        place.PassUtf8(piece.substr(0, taken));
        const std::string_view rest = piece.substr(taken);
        // What is left is either no character, or the start of one still to come.
        if (!first && !rest.empty() && (read == 0 || Utf8::DecodeNext(rest).length != 0)) {
            throw Error(Substitute(Tr("{1}:{2}: expected UTF-8 text (byte offset {3})"),
                                   {shown, LineColumn(place.Next()),
                                    std::to_string(place.Next().offset)}));
        }
        if (read == 0) {
            return;
        }
        std::copy(rest.begin(), rest.end(), buffer.begin());
        carried = rest.size();
    }
}

} // namespace gbcode::cli
