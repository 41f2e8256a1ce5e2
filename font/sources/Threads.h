#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>

namespace gbcode::font {

// The threads to read or render that many glyphs on, one FreeType face each: one per
// core up to 8, and one per 128 glyphs, since opening a face costs what rendering a
// hundred glyphs does.
inline std::size_t ThreadsFor(std::size_t glyphs) {
    constexpr std::size_t kMostThreads = 8;
    constexpr std::size_t kFewestGlyphsAThread = 128;
    return std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), kMostThreads,
                                  glyphs / kFewestGlyphsAThread + 1});
}

} // namespace gbcode::font
