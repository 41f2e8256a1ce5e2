#pragma once

#include "cli/Output.h"
#include "cli/TextPlace.h"
#include "convert/CommandLine.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gbcode::convert {

// What became of one path of a run.
struct Record {
    enum class Status {
        kConverted,
        kAlready,
        // Left as it is, for a reason (detail).
        kLeft,
        kBinary,
        kLink,
        kSpecial,
        // The same file as first, done once.
        kSame,
        // A folder in which --include matched no file.
        kNoneIncluded,
    };
    std::string path;
    Status status;
    Encoding from{};
    Encoding to{};
    std::uint64_t linesWithChinese = 0;
    // Where what left the file is.
    std::optional<cli::Place> place{};
    // The reason a file is left, translated, or the path a file was first reached by.
    std::string detail{};
    // The reason a file is left as a whole message, which names the path itself.
    std::string message{};
    // Characters and bad sequences replaced or escaped in a file converted.
    std::size_t notConverted = 0;
};

// The report of a run on standard output: a line a path as people read it, a row of
// CSV or an object of JSON, then the summary.
class Report {
public:
    Report(const Options& options, cli::Output& output);

    void Add(const Record& record);
    void Finish();

private:
    void Text(const Record& record);
    void Csv(const Record& record);
    void Json(const Record& record);

    const Options& options_;
    cli::Output& output_;
    std::size_t converted_ = 0;
    std::size_t already_ = 0;
    std::size_t left_ = 0;
    std::size_t skipped_ = 0;
    bool first_ = true;
};

} // namespace gbcode::convert
