#pragma once

#include "lookup/CommandLine.h"
#include "lookup/Output.h"
#include "lookup/Row.h"

#include <cstdint>
#include <memory>

namespace gbcode::lookup {

// Writes rows in one output format, row by row as they come.
class RowWriter {
public:
    virtual ~RowWriter() = default;

    virtual void Write(const Row& row) = 0;
    // Closes what the format opened; nothing is written after it.
    virtual void End() {}

    // glyphBytes 0: no offset column. The table writes its header at once.
    static std::unique_ptr<RowWriter> For(Format format, std::uint64_t glyphBytes, Output& output);
};

} // namespace gbcode::lookup
