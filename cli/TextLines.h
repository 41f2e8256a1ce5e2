#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace gbcode::cli {

// A text's lines, each without its line end; a line end at the text's end opens no
// line of its own.
inline std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace gbcode::cli
