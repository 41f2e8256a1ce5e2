#include "cli/TextInput.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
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
    std::size_t offset = 0; // of buffer[0] in the input
    for (;;) {
        const std::size_t read = std::fread(buffer.data() + carried, 1, kPieceSize, in);
        if (read == 0 && std::ferror(in)) {
            throw Error(Substitute(Tr("{1}: cannot be read: {2}"), {shown, std::strerror(errno)}));
        }
        const std::string_view piece(buffer.data(), carried + read);
        const std::size_t taken = take(piece);
        const std::string_view rest = piece.substr(taken);
        // What is left is either no character, or the start of one still to come.
        if (!rest.empty() && (read == 0 || Utf8::DecodeNext(rest).length != 0)) {
            throw Error(Substitute(Tr("{1}: expected UTF-8, invalid at byte offset {2}"),
                                   {shown, std::to_string(offset + taken)}));
        }
        if (read == 0) {
            return;
        }
        std::copy(rest.begin(), rest.end(), buffer.begin());
        carried = rest.size();
        offset += taken;
    }
}

} // namespace gbcode::cli
