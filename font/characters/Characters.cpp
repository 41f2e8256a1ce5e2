/*
 * Counts the characters a run needs glyphs for, and reads them from the files and folders named by
 * --chars-from. CharacterUses keeps one count per Cp936 pair place in a fixed array. Its used_
 * lists the places that are not zero, so merging and clearing touch only what was used. GB 18030's
 * four-byte characters and characters outside the set are kept apart. FileReader reads one file at
 * a time into its own fileUses_ and adds that to the shared uses only once the whole file has been
 * read as text. Messages about skipped files are held until End, which UseCharacterFiles calls
 * once, after all paths.
 */
#include "font/characters/Characters.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
#include "cli/TextFile.h"
#include "font/characters/SourceLiterals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sys/stat.h>
#include <utility>

namespace gbcode::font {

std::size_t CharacterUses::UseText(std::string_view text) {
    // An empty file and place are passed, so any character outside the set that a text uses gets
    // an empty where.
    return cli::ForEachCharacter(text, [this](char32_t c) { Use(c, {}, {}); });
}

void CharacterUses::UseOutside(char32_t codePoint, std::string_view file, const cli::Place& place) {
    // The index stored is the one the new entry is about to get; on a repeat, found points to the
    // first entry, so where stays that of the first use.
    const auto [found, added] = outsideIndex_.try_emplace(codePoint, outside_.size());
    if (!added) {
        ++outside_[found->second].uses;
        return;
    }
    // The FILE:LINE:COLUMN string is built only here, on the first use of a code point.
    outside_.push_back(
        {codePoint, 1, file.empty() ? std::string() : std::string(file) + ':' + LineColumn(place)});
}

void CharacterUses::Want(int first, int last) {
    Cp936::ForEachPosition(first, last, [&](std::uint16_t pair, char32_t codePoint) {
        // A position whose code point is 0 has no character and is not marked as wanted.
        if (codePoint != 0) {
            wanted_.set(Cp936::PairPlace(pair));
        }
    });
}

void CharacterUses::WantGbk() {
    Cp936::ForEachGbkCharacter(
        [&](std::uint16_t pair, char32_t) { wanted_.set(Cp936::PairPlace(pair)); });
}

void CharacterUses::Add(const CharacterUses& other) {
    for (const std::uint16_t pair : other.used_) {
        std::uint64_t& uses = uses_[Cp936::PairPlace(pair)];
        // A count of 0 before adding means the pair is new here, so each pair enters used_ once.
        if (uses == 0) {
            used_.push_back(pair);
        }
        uses += other.uses_[Cp936::PairPlace(pair)];
    }
    wanted_ |= other.wanted_;
    for (const auto& [codePoint, uses] : other.fourByteUses_) {
        fourByteUses_[codePoint] += uses;
    }
    // An outside character new to this object keeps other's where; one already here keeps its own
    // where and only gains uses.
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
    // Only the places listed in used_ are reset, not every one of kPairPlaces; this needs used_ to
    // name every count that is not zero.
    for (const std::uint16_t pair : used_) {
        uses_[Cp936::PairPlace(pair)] = 0;
    }
    used_.clear();
    wanted_.reset();
    fourByteUses_.clear();
    outside_.clear();
    outsideIndex_.clear();
}

char32_t CharacterUses::CharacterOf(std::uint16_t pair) const {
    const unsigned char lead = Cp936::LeadByte(pair);
    const unsigned char trail = Cp936::TrailByte(pair);
    // GB 18030 breaks out of the switch, so the return after it also covers any other value of
    // set.
    switch (charset_.set) {
    case Charset::kGb2312:
        return Cp936::Gb2312Character(lead, trail);
    case Charset::kGbk:
        return Cp936::PairCharacter(lead, trail);
    case Charset::kGb18030:
        break;
    }
    return Gb18030::PairCharacter(lead, trail);
}

std::vector<Character> CharacterUses::InCodeOrder() const {
    std::vector<Character> characters;
    // Every place is walked in order, so pairs come out in code order whatever order they were
    // used in; a wanted pair with no use is included too.
    for (int place = 0; place < Cp936::kPairPlaces; ++place) {
        const auto i = static_cast<std::size_t>(place);
        if (uses_[i] != 0 || wanted_[i]) {
            const std::uint16_t pair = Cp936::PairOfPlace(place);
            characters.push_back({CharacterOf(pair), pair});
        }
    }
    // std::map yields these in ascending code point order after all the pairs; pair 0 marks them.
    for (const auto& [codePoint, uses] : fourByteUses_) {
        characters.push_back({codePoint, 0});
    }
    return characters;
}

namespace {

// Whether a file's characters are those of its literals, by its name.
bool IsSourceFile(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A '/' after the last dot means the dot is in a folder name: "a.d/readme" is not a source,
    // while "x.cpp" gives "cpp". The test is case-sensitive, so "x.C" is not a source.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) {
        return false;
    }
    const std::string_view extension = path.substr(dot + 1);
    return extension == "c" || extension == "h" || extension == "cpp" || extension == "hpp" ||
           extension == "cc" || extension == "ino";
}

using cli::Substitute;
using cli::TextEncoding;
using cli::Tr;

// The encodings a file is tried in.
std::span<const TextEncoding> Tried(InputCharset charset) {
    // Static arrays, so the span returned still points at live storage after the function returns.
    static constexpr std::array<TextEncoding, 1> kUtf8 = {TextEncoding::kUtf8};
    static constexpr std::array<TextEncoding, 1> kGb2312 = {TextEncoding::kGb2312};
    static constexpr std::array<TextEncoding, 1> kGbk = {TextEncoding::kGbk};
    switch (charset) {
    case InputCharset::kUtf8:
        return kUtf8;
    case InputCharset::kGb2312:
        return kGb2312;
    case InputCharset::kGbk:
        return kGbk;
    case InputCharset::kDetect:
        break;
    }
    return cli::kUtf8OrGbk;
}

class FileReader {
public:
    FileReader(const CharacterFiles& files, CharacterUses& uses, const cli::Messages& messages,
               const cli::OutputFiles& outputs)
        : files_(files), uses_(uses), messages_(messages), outputs_(outputs),
          fileUses_(uses.CharacterSet()), matched_(files.includes.size()) {}

    void UsePath(const std::string& path) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        // A path named on the command line that cannot even be statted ends the whole run, unlike
        // a file under a folder.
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

    // What was left out, said once the whole run is read.
    void End() {
        // The held skip messages come first, then the unmatched globs; only an unmatched glob
        // makes the run incomplete here.
        for (const std::string& message : skipped_) {
            messages_.Write(message);
        }
        for (std::size_t i = 0; i < files_.includes.size(); ++i) {
            if (!matched_[i]) {
                messages_.Write(Substitute(Tr("--include={1}: matches no file of the folders"),
                                           {files_.includes[i]}));
                complete_ = false;
            }
        }
    }

    bool Complete() const { return complete_; }

private:
    void UseFolder(const std::filesystem::path& folder) {
        std::error_code error;
        std::vector<std::filesystem::directory_entry> entries;
        // Entries are gathered first so they can be sorted; at the first error the folder is
        // reported unreadable and nothing in it is used.
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            entries.push_back(*it);
        }
        if (error) {
            Unread(folder.string(), error.message());
            return;
        }
        // Sorting by the native path makes the order of reading the byte order of names, not the
        // order the directory gives.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.path().native() < b.path().native();
        });
        for (const std::filesystem::directory_entry& entry : entries) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with('.') || entry.is_symlink(error)) {
                continue;
            }
            // Subfolders are entered whatever the globs say; --include applies to file names only.
            if (entry.is_directory(error)) {
                UseFolder(entry.path());
            } else if (Included(name)) {
                // A FIFO would wait for a writer, a device give what it likes.
                struct stat status {};
                if (entry.is_regular_file(error)) {
                    UseFile(entry.path().string(), false);
                } else if (::lstat(entry.path().c_str(), &status) == 0 && Reached(status)) {
                    skipped_.push_back(Substitute(Tr("{1}: skipped: not a regular file"),
                                                  {entry.path().string()}));
                }
            }
        }
    }

    bool Included(const std::string& name) {
        // With no globs every file is included. Every glob is tested, not just up to the first
        // match, so no glob is later reported unmatched only because an earlier one also matched
        // the same file.
        bool included = files_.includes.empty();
        for (std::size_t i = 0; i < files_.includes.size(); ++i) {
            if (fnmatch(files_.includes[i].c_str(), name.c_str(), 0) == 0) {
                matched_[i] = true;
                included = true;
            }
        }
        return included;
    }

    // named: a file named on the command line, which must be read.
    void UseFile(const std::string& path, bool named) {
        // The deleter closes the file on every return and throw below.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                                   std::fclose);
        cli::TextKind kind;
        try {
            if (file == nullptr) {
                // The errno of the failed open goes to the same catch as the Unreadable that a
                // failed read throws.
                throw cli::Unreadable{errno};
            }
            // A file reached again, by a link or a folder given twice, is read once.
            struct stat status {};
            // If fstat fails, the file is not checked for repeats and is read anyway.
            if (::fstat(fileno(file.get()), &status) == 0 && !Reached(status)) {
                return;
            }
            // Its characters are those of the run before, not of the sources. A file named
            // on the command line is an input, which the output files have refused.
            if (outputs_.Writes(status)) {
                skipped_.push_back(Substitute(Tr("{1}: skipped: a file this run writes"), {path}));
                return;
            }
            kind = Read(file.get(), path);
        } catch (const cli::Unreadable& unreadable) {
            if (named) {
                throw cli::Error(
                    Substitute(Tr("{1}: cannot be read: {2}"),
                               {"--chars-from=" + path, std::strerror(unreadable.error)}));
            }
            Unread(path, std::strerror(unreadable.error));
            return;
        }
        switch (kind.kind) {
        case cli::TextKind::kBinary:
            if (named) {
                messages_.Write(
                    Substitute(Tr("--chars-from={1}: a binary file, not text"), {path}));
                complete_ = false;
            } else {
                skipped_.push_back(Substitute(Tr("{1}: skipped: a binary file"), {path}));
            }
            return;
        case cli::TextKind::kNeither:
            // With one charset given, text that is not in it is fatal; Tried gives exactly one
            // encoding then, so [0] names it.
            if (files_.charset != InputCharset::kDetect) {
                throw cli::Error(Substitute(
                    Tr("{1}:{2}: expected {3} text"),
                    {path, cli::LineColumn(kind.bad), cli::NameOf(Tried(files_.charset)[0])}));
            }
            messages_.Write(Substitute(Tr("{1}:{2}: neither UTF-8 nor GBK from here, left out"),
                                       {path, cli::LineColumn(kind.bad)}));
            complete_ = false;
            return;
        case cli::TextKind::kText:
            break;
        }
        // In this case kind.bad is where the file stopped being UTF-8.
        if (files_.charset == InputCharset::kDetect && kind.encoding == TextEncoding::kGbk) {
            messages_.Write(Substitute(Tr("{1}: not UTF-8 at {2}, read as GBK"),
                                       {path, cli::LineColumn(kind.bad)}));
        }
        // Reached only for text, so characters of a binary file or of a failed reading never get
        // into uses_.
        uses_.Add(fileUses_);
    }

    // Whether a file is reached for the first time.
    bool Reached(const struct stat& status) {
        // second is true only when the pair was not yet in the set.
        return reached_.emplace(status.st_dev, status.st_ino).second;
    }

    // The file's kind, and when it is text its characters in fileUses_.
    cli::TextKind Read(std::FILE* file, const std::string& path) {
        const auto use = [&](char32_t c, const cli::Place& place) {
            fileUses_.Use(c, path, place);
        };
        // Called each time ReadText starts in an encoding, so characters from an abandoned UTF-8
        // attempt are dropped before GBK is tried.
        const auto start = [&](TextEncoding) { fileUses_.Clear(); };
        if (!IsSourceFile(path)) {
            return cli::ReadText(file, Tried(files_.charset), start, use);
        }
        std::optional<SourceLiterals<decltype(use)>> literals;
        const cli::TextKind kind = cli::ReadText(
            file, Tried(files_.charset),
            [&](TextEncoding encoding) {
                start(encoding);
                // emplace builds a fresh SourceLiterals for each attempt, so no literal state
                // carries over from an abandoned encoding.
                literals.emplace(use);
            },
            [&](char32_t c, const cli::Place& place) { literals->Pass(c, place); });
        // literals is empty if ReadText never started in any encoding; End runs once, after the
        // whole file has passed through.
        if (literals) {
            literals->End();
        }
        return kind;
    }

    void Unread(const std::string& path, const std::string& reason) {
        messages_.Write(Substitute(Tr("{1}: cannot be read: {2}"), {path, reason}));
        complete_ = false;
    }

    const CharacterFiles& files_;
    CharacterUses& uses_;
    const cli::Messages& messages_;
    const cli::OutputFiles& outputs_;
    // One file's, added to uses_ once it is read whole in one encoding.
    CharacterUses fileUses_;
    // The device and inode of each file read or skipped.
    std::set<std::pair<dev_t, ino_t>> reached_;
    // Whether each glob of --include matched a file.
    std::vector<bool> matched_;
    std::vector<std::string> skipped_;
    // Starts true and is only ever set to false.
    bool complete_ = true;
};

} // namespace

bool UseCharacterFiles(const CharacterFiles& files, CharacterUses& uses,
                       const cli::Messages& messages, const cli::OutputFiles& outputs) {
    FileReader reader(files, uses, messages, outputs);
    // One reader serves all paths, so a file reached through two paths is still read once.
    for (const std::string& path : files.paths) {
        reader.UsePath(path);
    }
    // With no paths, End is skipped, so globs are not reported as unmatched and no message is
    // written.
    if (!files.paths.empty()) {
        reader.End();
    }
    return reader.Complete();
}

} // namespace gbcode::font
