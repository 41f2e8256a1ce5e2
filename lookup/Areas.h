#pragma once

#include "cli/Output.h"
#include "lookup/CommandLine.h"
#include "lookup/Row.h"

#include <string>

// --area: whole areas of GB2312, 94 positions each, as printed tables show them.
namespace gbcode::lookup {

// The code AAPP of a place, of which Row::OfCode makes its row (which refers to the
// code when there is no character there).
std::string PlaceCode(int area, int position);

// The options' areas in their format: a grid in a terminal's columns (table), a page
// to print (html), rows of a place each (csv, json), the characters' bytes (c).
void WriteAreas(const Options& options, cli::Output& output);

// The grid of the areas: under each area's title, ten positions a row, 0-9, each row
// named by the code's first three digits as in printed tables; each place a column
// of its character, code, exchange and internal code (and glyph offset).
void WriteAreaGrid(const Options& options, cli::Output& output);

// An HTML page of the areas, UTF-8, no scripts: a table each, laid out as the grid.
void WriteAreaPage(const Options& options, cli::Output& output);

} // namespace gbcode::lookup
