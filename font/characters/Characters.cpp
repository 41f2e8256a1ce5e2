#include "font/characters/Characters.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
#include "core/Charset.h"
#include "font/characters/SourceLiterals.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <memory>
#include <optional>

namespace gbcode::font {

std::size_t CharacterUses::UseText(std::string_view text) {
    return cli::ForEachCharacter(text, [this](char32_t c) { Use(c, {}, {}); });
}

void CharacterUses::UseOutside(char32_t codePoint, std::string_view file, const cli::Place& place) {
    const auto [found, added] = outsideIndex_.try_emplace(codePoint, outside_.size());
    if (!added) {
        ++outside_[found->second].uses;
        return;
    }
    outside_.push_back(
        {codePoint, 1, file.empty() ? std::string() : std::string(file) + ':' + LineColumn(place)});
}

void CharacterUses::Want(int first, int last) {
    for (int area = first; area <= last; ++area) {
        for (int position = 1; position <= Cp936::kPositionsPerArea; ++position) {
            const std::uint16_t pair = Cp936::PairOf(area, position);
            if (Cp936::Gb2312Character(Cp936::LeadByte(pair), Cp936::TrailByte(pair)) != 0) {
                wanted_.set(IndexOf(pair));
            }
        }
    }
}

void CharacterUses::Add(const CharacterUses& other) {
    for (const std::uint16_t pair : other.used_) {
        std::uint64_t& uses = uses_[IndexOf(pair)];
        if (uses == 0) {
            used_.push_back(pair);
        }
        uses += other.uses_[IndexOf(pair)];
    }
    wanted_ |= other.wanted_;
    for (const Outside& outside : other.outside_) {
        const auto [found, added] = outsideIndex_.try_emplace(outside.codePoint, outside_.size());
        if (added) {
            outside_.push_back(outside);
        } else {
            outside_[found->second].uses += outside.uses;
        }
    }
}

void CharacterUses::Clear() {
    for (const std::uint16_t pair : used_) {
        uses_[IndexOf(pair)] = 0;
    }
    used_.clear();
    wanted_.reset();
    outside_.clear();
    outsideIndex_.clear();
}

std::vector<Character> CharacterUses::InCodeOrder() const {
    std::vector<Character> characters;
    for (std::size_t i = 0; i < uses_.size(); ++i) {
        if (uses_[i] != 0 || wanted_[i]) {
            const auto pair = Cp936::PairOf(static_cast<int>(i) / Cp936::kPositionsPerArea + 1,
                                            static_cast<int>(i) % Cp936::kPositionsPerArea + 1);
            characters.push_back(
                {Cp936::Gb2312Character(Cp936::LeadByte(pair), Cp936::TrailByte(pair)), pair});
        }
    }
    return characters;
}

bool IsSourceFile(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) {
        return false;
    }
    const std::string_view extension = path.substr(dot + 1);
    return extension == "c" || extension == "h" || extension == "cpp" || extension == "hpp" ||
           extension == "cc" || extension == "ino";
}

namespace {

using cli::Substitute;
using cli::Tr;

// A read that failed part of the way, with its errno.
struct Unreadable {
    int error;
};

// Hands each character of a file, read as UTF-8 (no charset) or in charset, to
// each(char32_t, const cli::Place&), piece by piece so that memory stays the same
// whatever the file's size. Returns the place of the first byte that is no character,
// if there is one. Throws Unreadable.
template <typename Each>
std::optional<cli::Place> ReadCharacters(std::FILE* file, const std::optional<Charset>& charset,
                                         Each&& each) {
    constexpr std::size_t kPieceSize = 1 << 16;
    std::vector<char> buffer(kPieceSize + Utf8::kMaxLength);
    std::size_t carried = 0;
    cli::TextPlace place;
    for (;;) {
        const std::size_t read = std::fread(buffer.data() + carried, 1, kPieceSize, file);
        if (read < kPieceSize && std::ferror(file)) {
            throw Unreadable{errno};
        }
        const bool end = read == 0;
        const std::string_view piece(buffer.data(), carried + read);
        std::size_t i = 0;
        while (i < piece.size()) {
            int length;
            char32_t c;
            if (!charset) {
                const Utf8::Decoded decoded = Utf8::DecodeNext(piece.substr(i));
                length = decoded.length == 0 && end ? -1 : decoded.length;
                c = decoded.codePoint;
            } else {
                const DecodedBytes decoded = charset->DecodeNext(piece.substr(i), end);
                length = decoded.length;
                c = decoded.codePoint;
            }
            if (length == 0) {
                break;
            }
            if (length < 0) {
                return place.Next();
            }
            const cli::Place at = place.Next();
            place.Pass(c, static_cast<std::size_t>(length));
            each(c, at);
            i += static_cast<std::size_t>(length);
        }
        if (end) {
            return std::nullopt;
        }
        std::copy(piece.begin() + static_cast<std::ptrdiff_t>(i), piece.end(), buffer.begin());
        carried = piece.size() - i;
    }
}

// The character set a file is read in first: none for UTF-8.
std::optional<Charset> FirstCharset(InputCharset charset) {
    switch (charset) {
    case InputCharset::kGb2312:
        return Charset(Charset::kGb2312);
    case InputCharset::kGbk:
        return Charset(Charset::kGbk);
    case InputCharset::kDetect:
    case InputCharset::kUtf8:
        break;
    }
    return std::nullopt;
}

class FileReader {
public:
    FileReader(const CharacterFiles& files, CharacterUses& uses, const cli::Messages& messages)
        : files_(files), uses_(uses), messages_(messages) {}

    void UsePath(const std::string& path) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (error) {
            throw cli::Error(Substitute(Tr("{1}: cannot be read: {2}"),
                                        {"--chars-from=" + path, error.message()}));
        }
        if (std::filesystem::is_directory(status)) {
            UseFolder(path);
        } else {
            UseFile(path, true);
        }
    }

    bool Complete() const { return complete_; }

private:
    void UseFolder(const std::filesystem::path& folder) {
        std::error_code error;
        std::vector<std::filesystem::directory_entry> entries;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            entries.push_back(*it);
        }
        if (error) {
            Unread(folder.string(), error.message());
            return;
        }
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.path().native() < b.path().native();
        });
        for (const std::filesystem::directory_entry& entry : entries) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with('.') || entry.is_symlink(error)) {
                continue;
            }
            if (entry.is_directory(error)) {
                UseFolder(entry.path());
            } else if (entry.is_regular_file(error) && Included(name)) {
                UseFile(entry.path().string(), false);
            }
        }
    }

    bool Included(const std::string& name) const {
        return files_.includes.empty() ||
               std::any_of(files_.includes.begin(), files_.includes.end(),
                           [&](const std::string& glob) {
                               return fnmatch(glob.c_str(), name.c_str(), 0) == 0;
                           });
    }

    // named: a file named on the command line, which must be read.
    void UseFile(const std::string& path, bool named) {
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                                   std::fclose);
        try {
            if (file == nullptr) {
                throw Unreadable{errno};
            }
            const std::optional<Charset> first = FirstCharset(files_.charset);
            std::optional<cli::Place> bad = Read(file.get(), path, first);
            if (bad && files_.charset == InputCharset::kDetect) {
                const cli::Place notUtf8 = *bad;
                std::rewind(file.get());
                bad = Read(file.get(), path, Charset(Charset::kGbk));
                if (bad) {
                    throw cli::Error(Substitute(Tr("{1}:{2}: expected UTF-8 or GBK text"),
                                                {path, cli::LineColumn(*bad)}));
                }
                messages_.Write(Substitute(Tr("{1}: not UTF-8 at {2}, read as GBK"),
                                           {path, cli::LineColumn(notUtf8)}));
            } else if (bad) {
                throw cli::Error(
                    Substitute(Tr("{1}:{2}: expected {3} text"),
                               {path, cli::LineColumn(*bad), first ? first->Name() : "UTF-8"}));
            }
        } catch (const Unreadable& unreadable) {
            if (named) {
                throw cli::Error(
                    Substitute(Tr("{1}: cannot be read: {2}"),
                               {"--chars-from=" + path, std::strerror(unreadable.error)}));
            }
            Unread(path, std::strerror(unreadable.error));
            return;
        }
        uses_.Add(fileUses_);
    }

    // The file's characters in fileUses_, or the place of its first byte that is none.
    std::optional<cli::Place> Read(std::FILE* file, const std::string& path,
                                   const std::optional<Charset>& charset) {
        fileUses_.Clear();
        const auto use = [&](char32_t c, const cli::Place& place) {
            fileUses_.Use(c, path, place);
        };
        if (!IsSourceFile(path)) {
            return ReadCharacters(file, charset, use);
        }
        SourceLiterals literals(use);
        const std::optional<cli::Place> bad = ReadCharacters(
            file, charset, [&](char32_t c, const cli::Place& place) { literals.Pass(c, place); });
        literals.End();
        return bad;
    }

    void Unread(const std::string& path, const std::string& reason) {
        messages_.Write(Substitute(Tr("{1}: cannot be read: {2}"), {path, reason}));
        complete_ = false;
    }

    const CharacterFiles& files_;
    CharacterUses& uses_;
    const cli::Messages& messages_;
    // One file's, added to uses_ once it is read whole in one charset.
    CharacterUses fileUses_;
    bool complete_ = true;
};

} // namespace

bool UseCharacterFiles(const CharacterFiles& files, CharacterUses& uses,
                       const cli::Messages& messages) {
    FileReader reader(files, uses, messages);
    for (const std::string& path : files.paths) {
        reader.UsePath(path);
    }
    return reader.Complete();
}

} // namespace gbcode::font
