#pragma once

#include "cli/Messages.h"
#include "lookup/CommandLine.h"
#include "lookup/Output.h"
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
    // Closes what the format opened; nothing is written after it.
    virtual void End() {}

    // The writer of the options' format. The table writes its header at once; the C
    // literal names what has no bytes through messages.
    static std::unique_ptr<RowWriter> For(const Options& options, Output& output,
                                          const cli::Messages& messages);
};

// Why a row has no match, for standard error, translated: "U+570B 國 is not in GB2312".
std::string NotFoundMessage(const Row& row, Charset charset);

} // namespace gbcode::lookup
