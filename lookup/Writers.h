#pragma once

#include "cli/Output.h"
#include "lookup/CommandLine.h"
#include "lookup/RowWriter.h"

#include <memory>

// The writer of each format, a file each, chosen by RowWriter::For.
namespace gbcode::lookup {

std::unique_ptr<RowWriter> MakeTableWriter(const Options& options, cli::Output& output);
std::unique_ptr<RowWriter> MakeCsvWriter(const Options& options, cli::Output& output);
std::unique_ptr<RowWriter> MakeJsonWriter(const Options& options, cli::Output& output);
std::unique_ptr<RowWriter> MakeCLiteralWriter(const Options& options, cli::Output& output);

} // namespace gbcode::lookup
