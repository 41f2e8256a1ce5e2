#include "lookup/RowWriter.h"

#include "lookup/Writers.h"

namespace gbcode::lookup {

std::unique_ptr<RowWriter> RowWriter::For(const Options& options, cli::Output& output) {
    // kHtml, and any value not listed, fall through to nullptr, so a caller must deal with that
    // format before asking for a writer.
    switch (options.format) {
    case Format::kTable:
        return MakeTableWriter(options, output);
    case Format::kCsv:
        return MakeCsvWriter(options, output);
    case Format::kJson:
        return MakeJsonWriter(options, output);
    case Format::kC:
        return MakeCLiteralWriter(options, output);
    case Format::kHtml: // a page of areas alone, not rows
        break;
    }
    return nullptr;
}

} // namespace gbcode::lookup
