#pragma once

#include <cstdio>
#include <string>

namespace gbcode::cli {

// A file that a run writes whole or not at all (-o FILE): written to a temporary file
// in the same folder, renamed over the file at the end, so that a run that fails leaves
// the file as it was and no part of its own.
class OutputFile {
public:
    // Throws Error naming argument (as "-o FILE" was typed) when the folder takes no file.
    OutputFile(const std::string& path, const std::string& argument);
    // Without Commit, the temporary file is removed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* File() const { return file_; }
    // Writes out what is buffered and gives the file its name; throws Error when that fails.
    void Commit();

private:
    [[noreturn]] void Fail(int error);

    std::string path_;
    std::string argument_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
};

} // namespace gbcode::cli
