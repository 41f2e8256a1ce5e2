#pragma once

#include "cli/Messages.h"
#include "cli/Output.h"
#include "lookup/CommandLine.h"
#include "lookup/Row.h"

#include <cstdint>
#include <memory>
#include <string>

namespace gbcode::lookup {

// Writes rows in one output format, row by row as they come.
class RowWriter {
public:
    virtual ~RowWriter() = default;

    virtual void Write(const Row& row) = 0;
    // A row for each character at the start of a text but blanks, tabs and line ends,
    // up to the first byte that is not part of a whole character; returns where it
    // stopped. matched becomes false when a character has no bytes in the character set.
    virtual std::size_t WriteCharacters(std::string_view text, bool& matched) = 0;
    // Closes what the format opened; nothing is written after it.
    virtual void End() {}

    // The writer of the options' format. The table writes its header at once; the C
    // literal names what has no bytes through messages.
    static std::unique_ptr<RowWriter> For(const Options& options, cli::Output& output,
                                          const cli::Messages& messages);
};

// Why a row has no match, for standard error, translated: "U+570B 國 is not in GB2312".
std::string NotFoundMessage(const Row& row, Charset charset);

} // namespace gbcode::lookup
