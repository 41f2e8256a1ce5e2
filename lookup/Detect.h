#pragma once

#include "cli/Output.h"

#include <cstdio>
#include <string_view>

namespace gbcode::lookup {

// --detect: the smallest of ASCII, GB2312, GBK and GB 18030 that holds a source's bytes,
// and whether they are also valid UTF-8, as a line "NAME: GBK (not UTF-8)"; then a line
// for each larger set with the first character that needs it and its place, "NAME:
// GBK: 國 at 3:14 is not in GB2312". Of a source that is none of them, the first bytes
// that rule each out. Returns whether the source is one of them.
bool Detect(std::FILE* file, std::string_view name, cli::Output& output);

} // namespace gbcode::lookup
