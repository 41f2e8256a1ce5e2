#include "convert/Run.h"

#include "cli/CharacterName.h"
#include "cli/Localisation.h"
#include "cli/Output.h"
#include "cli/OutputFiles.h"
#include "cli/Program.h"
#include "convert/CommandLine.h"
#include "convert/Files.h"
#include "convert/Recode.h"
#include "convert/Report.h"
#include "convert/Tree.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace gbcode::convert {

namespace {

using cli::Substitute;
using cli::Tr;
using Status = Record::Status;

// What does not convert, translated: "bytes 81 7F are neither UTF-8 nor GBK".
std::string Described(const Problem& problem) {
    if (problem.bytes.empty()) {
        return Substitute(Tr("{1} is not in {2}"),
                          {cli::CharacterName(problem.character), problem.encoding.Name()});
    }
    const bool one = problem.bytes.size() == 1;
    if (problem.notOther) {
        const Encoding& gb = problem.encoding.gb ? problem.encoding : problem.other;
        return Substitute(one ? Tr("byte {1} is neither UTF-8 nor {2}")
                              : Tr("bytes {1} are neither UTF-8 nor {2}"),
                          {cli::HexBytes(problem.bytes), gb.Name()});
    }
    return Substitute(one ? Tr("byte {1} is not {2}") : Tr("bytes {1} are not {2}"),
                      {cli::HexBytes(problem.bytes), problem.encoding.Name()});
}

// A file that could not be read half-way, with the system's reason.
class UnreadableFile : public cli::Error {
public:
    using cli::Error::Error;
};

// A file's new content, in the temporary file that the output rules replace it with
// (cli::OutputFiles), made at the first byte written; nowhere on a dry run. Without
// Commit the file is left as it was.
class Replacement final : public NewContent {
public:
    Replacement(const std::string& path, bool dryRun) : path_(path), dryRun_(dryRun) {}

    void Write(std::string_view bytes) override {
        if (dryRun_) {
            return;
        }
        if (!files_) {
            files_.emplace(nullptr);
            file_ = files_->Open(path_, path_);
        }
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
            throw cli::Error(
                Substitute(Tr("{1}: cannot be written: {2}"), {path_, std::strerror(errno)}));
        }
    }
    void Drop() override { files_.reset(); }
    void Commit() {
        if (files_) {
            files_->Commit();
        }
    }

private:
    const std::string& path_;
    bool dryRun_;
    std::optional<cli::OutputFiles> files_;
    std::FILE* file_ = nullptr;
};

class Conversion {
public:
    Conversion(const Options& options, Report& report, const cli::Messages& messages)
        : options_(options), report_(report), messages_(messages) {}

    void Visit(const Entry& entry) {
        switch (entry.kind) {
        case Entry::Kind::kFile:
            File(entry);
            return;
        case Entry::Kind::kLink:
            Skipped(entry, Status::kLink);
            return;
        case Entry::Kind::kSpecial:
            Skipped(entry, Status::kSpecial);
            return;
        case Entry::Kind::kSame:
            Add({.path = entry.path, .status = Status::kSame, .detail = entry.first});
            return;
        case Entry::Kind::kUnreadable:
            Add({.path = entry.path,
                 .status = Status::kLeft,
                 .detail = Substitute(Tr("cannot be read: {1}"), {std::strerror(entry.error)})});
            return;
        case Entry::Kind::kNoneIncluded:
            Add({.path = entry.path, .status = Status::kNoneIncluded});
            return;
        }
    }

    // Whether every path named is converted or right as it is.
    bool AllRight() const { return allRight_; }

private:
    void Add(const Record& record) {
        if (record.status == Status::kLeft || record.status == Status::kNoneIncluded ||
            record.notConverted != 0) {
            allRight_ = false;
        }
        report_.Add(record);
    }

    // A path found in a folder is skipped and said; one given by name is also a reason
    // for the exit status, since it was asked for.
    void Skipped(const Entry& entry, Status status) {
        if (entry.named) {
            allRight_ = false;
        }
        Add({.path = entry.path, .status = status});
    }

    void File(const Entry& entry) {
        std::optional<InputFile> file;
        try {
            file.emplace(entry.path, entry.status);
            if (file->Binary()) {
                Skipped(entry, Status::kBinary);
                return;
            }
        } catch (const cli::Error& error) {
            Add({.path = entry.path,
                 .status = Status::kLeft,
                 .detail = Substitute(Tr("cannot be read: {1}"), {error.what()})});
            return;
        }
        Replacement replacement(entry.path, options_.dryRun);
        Recoded recoded;
        try {
            recoded = Recode(
                [&](std::uint64_t offset, char* into, std::size_t size) {
                    try {
                        return file->ReadAt(offset, into, size);
                    } catch (const cli::Error& error) {
                        throw UnreadableFile(error.what());
                    }
                },
                options_, replacement);
        } catch (const UnreadableFile& error) {
            Add({.path = entry.path,
                 .status = Status::kLeft,
                 .detail = Substitute(Tr("cannot be read: {1}"), {error.what()})});
            return;
        } catch (const cli::Error& error) {
            Add({.path = entry.path, .status = Status::kLeft, .message = error.what()});
            return;
        }
        Record record{.path = entry.path,
                      .status = Status::kAlready,
                      .from = recoded.from,
                      .to = options_.to};
        switch (recoded.outcome) {
        case Recoded::Outcome::kAlready:
            break;
        case Recoded::Outcome::kLeft:
            record.status = Status::kLeft;
            record.place = recoded.problems.front().place;
            record.detail = Described(recoded.problems.front());
            break;
        case Recoded::Outcome::kConverted:
            record.status = Status::kConverted;
            record.linesWithChinese = recoded.linesWithChinese;
            record.notConverted = recoded.problems.size();
            for (const Problem& problem : recoded.problems) {
                messages_.Write(
                    Substitute("{1}:{2}: {3}",
                               {entry.path, cli::LineColumn(problem.place), Described(problem)}));
            }
            if (file->Changed()) {
                record = {.path = entry.path,
                          .status = Status::kLeft,
                          .detail = Tr("changed while it was read")};
                break;
            }
            try {
                if (options_.backup && !options_.dryRun) {
                    KeepBackup(entry.path + *options_.backup, entry.status, *file);
                }
                replacement.Commit();
            } catch (const cli::Error& error) {
                record = {.path = entry.path, .status = Status::kLeft, .message = error.what()};
            }
            break;
        }
        Add(record);
    }

    const Options& options_;
    Report& report_;
    const cli::Messages& messages_;
    bool allRight_ = true;
};

} // namespace

cli::ExitStatus Run(const std::vector<std::string>& arguments, std::FILE* out,
                    const cli::Messages& messages) {
    const Options options = ParseCommandLine(arguments);
    if (cli::AnswerRequest(options.request, "gbcode-convert", HelpText, out)) {
        return cli::ExitStatus::kSuccess;
    }
    cli::Output output(out);
    Report report(options, output);
    Conversion conversion(options, report, messages);
    for (const Entry& entry : Walk(options.paths, {options.include, options.exclude})) {
        conversion.Visit(entry);
    }
    report.Finish();
    output.Release();
    return conversion.AllRight() ? cli::ExitStatus::kSuccess : cli::ExitStatus::kNotFound;
}

} // namespace gbcode::convert
