#pragma once

#include "FuzzCheck.h"

#include "cli/Error.h"
#include "cli/Messages.h"
#include "cli/Program.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// What the fuzz targets that run a whole program share: its files kept in memory, and
// the input read as a command line and standard input.
namespace gbcode::fuzz {

// What a run writes to a file, kept in memory.
class Captured {
public:
    Captured() : file_(open_memstream(&text_, &size_)) {}
    ~Captured() {
        std::fclose(file_);
        std::free(text_);
    }
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;

    std::FILE* File() const { return file_; }
    std::string Text() {
        std::fflush(file_);
        return std::string(text_, size_);
    }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// The whole lines of a text, each without its line end.
inline std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A fuzz input as a run: the arguments, each ended by a zero byte, then, after an
// empty argument, standard input.
struct CommandLine {
    std::vector<std::string> arguments;
    std::string input;

    explicit CommandLine(std::string_view whole) {
        for (std::size_t end; (end = whole.find('\0')) != std::string_view::npos;) {
            const std::string_view argument = whole.substr(0, end);
            whole.remove_prefix(end + 1);
            if (argument.empty()) {
                break;
            }
            arguments.emplace_back(argument);
        }
        input = whole;
    }

    // Standard input as a file to read (fmemopen takes no empty buffer).
    std::FILE* OpenInput() {
        return input.empty() ? std::fopen("/dev/null", "r")
                             : fmemopen(input.data(), input.size(), "r");
    }
};

// What a run of a program gave, and the message of a promise it broke.
struct Ran {
    std::string_view whole;
    int status;
    std::string output;
    std::string errors;

    std::string Broken(const char* promise) const {
        return std::string(promise) + ": exit status " + std::to_string(status) + " for " +
               Quoted(whole) + ", standard error " + Quoted(errors);
    }
};

// A program's run of the command line of a whole fuzz input, as its main runs it, its
// standard files in memory.
using ProgramRun = cli::ExitStatus (*)(const std::vector<std::string>& arguments, std::FILE* in,
                                       std::FILE* out, const cli::Messages& messages);
inline Ran RunMain(std::string_view program, std::string_view whole, CommandLine& line,
                   ProgramRun run) {
    std::FILE* in = line.OpenInput();
    Captured out;
    Captured err;
    const cli::Messages messages(program, err.File());
    const int status =
        cli::RunProgram(messages, [&] { return run(line.arguments, in, out.File(), messages); });
    std::fclose(in);
    return {whole, status, out.Text(), err.Text()};
}

} // namespace gbcode::fuzz
