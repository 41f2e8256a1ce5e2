#include "lookup/ByteText.h"

#include "cli/CharacterName.h"
#include "cli/Localisation.h"
#include "core/Utf8.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace gbcode::lookup {

namespace {

using cli::Substitute;
using cli::Tr;

// The system's reason for the last failure, as strerror has it in the locale.
std::string Reason(int error) {
    return std::strerror(error);
}

[[noreturn]] void FailSource(std::string_view name, int error) {
    throw UnreadableSource(Substitute(Tr("{1}: cannot be read: {2}"), {name, Reason(error)}),
                           cli::ExitStatus::kNotFound);
}

} // namespace

bool ForEachSource(const std::vector<std::string>& files, std::FILE* in,
                   const cli::Messages& messages,
                   const std::function<void(std::string_view name, std::FILE* file)>& read) {
    const std::string standardInput = Tr("standard input");
    if (files.empty()) {
        read(standardInput, in);
        return true;
    }
    bool all = true;
    for (const std::string& file : files) {
        try {
            if (file == "-") {
                read(standardInput, in);
                continue;
            }
            std::FILE* opened = std::fopen(file.c_str(), "rb");
            if (opened == nullptr) {
                FailSource(file, errno);
            }
            // A folder opens, and fails only at the first read: said at once.
            struct stat status {};
            if (::fstat(fileno(opened), &status) == 0 && S_ISDIR(status.st_mode)) {
                std::fclose(opened);
                FailSource(file, EISDIR);
            }
            try {
                read(file, opened);
            } catch (...) {
                std::fclose(opened);
                throw;
            }
            std::fclose(opened);
        } catch (const UnreadableSource& error) {
            messages.Write(error.what());
            all = false;
        }
    }
    return all;
}

void ReadPieces(std::FILE* file, std::string_view name, const TakeBytes& take) {
    std::vector<char> buffer(kPieceSize + kMostCarried);
    std::size_t carried = 0;
    bool more = true;
    while (more) {
        const std::size_t read = std::fread(buffer.data() + carried, 1, kPieceSize, file);
        if (read == 0 && std::ferror(file)) {
            FailSource(name, errno);
        }
        const bool last = read == 0 || (read < kPieceSize && std::feof(file));
        const std::string_view piece(buffer.data(), carried + read);
        const std::size_t taken = take(piece, last, more);
        if (last) {
            return;
        }
        std::memmove(buffer.data(), piece.data() + taken, piece.size() - taken);
        carried = piece.size() - taken;
    }
}

std::string BadBytesMessage(std::string_view name, const cli::Place& place, std::string_view bytes,
                            std::string_view set) {
    const std::string where = Substitute("{1}:{2}", {name, cli::LineColumn(place)});
    const std::string offset = std::to_string(place.offset);
    return bytes.size() == 1 ? Substitute(Tr("{1}: byte {2} is not {3} (byte offset {4})"),
                                          {where, cli::HexBytes(bytes), set, offset})
                             : Substitute(Tr("{1}: bytes {2} are not {3} (byte offset {4})"),
                                          {where, cli::HexBytes(bytes), set, offset});
}

DecodedBytes DecodeUtf8(std::string_view bytes, bool last) {
    const Utf8::Decoded decoded = Utf8::DecodeNext(bytes);
    if (decoded.length == 0) {
        return {last ? -static_cast<int>(bytes.size()) : 0, 0};
    }
    if (decoded.length < 0) {
        return {-static_cast<int>(Utf8::BadLength(bytes)), 0};
    }
    return {decoded.length, decoded.codePoint};
}

} // namespace gbcode::lookup
