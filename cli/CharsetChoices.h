#pragma once

#include "cli/Options.h"
#include "core/Charset.h"
#include "core/Gb18030.h"

// The words by which the programs' options name the GB character sets and GB 18030's
// editions, the same in every program.
namespace gbcode::cli {

inline constexpr auto kGbSets = MakeChoices<Charset::Set>(
    {{"gb2312", Charset::kGb2312}, {"gbk", Charset::kGbk}, {"gb18030", Charset::kGb18030}});

inline constexpr auto kGb18030Editions = MakeChoices<Gb18030::Edition>({
    {"2005", Gb18030::Edition::k2005},
    {"2022", Gb18030::Edition::k2022},
    {"whatwg", Gb18030::Edition::kWhatwg},
});

} // namespace gbcode::cli
