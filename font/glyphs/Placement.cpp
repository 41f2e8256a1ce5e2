#include "font/glyphs/Placement.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace gbcode::font {

int CommonOffset(std::span<const Extent> extents, int cell, int preferred) {
    // Each extent fits at the offsets -first to cell - end: +1 where that run starts, -1
    // after it ends, and the counts in between found in one sweep.
    std::vector<std::pair<int, int>> changes;
    changes.reserve(extents.size() * 2);
    for (const Extent& extent : extents) {
        if (extent.end - extent.first <= cell) {
            changes.emplace_back(-extent.first, 1);
            changes.emplace_back(cell - extent.end + 1, -1);
        }
    }
    std::sort(changes.begin(), changes.end());
    int best = preferred;
    int bestCount = 0;
    int count = 0;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        count += changes[i].second;
        if (i + 1 == changes.size() || changes[i + 1].first == changes[i].first) {
            continue;
        }
        // The offsets from here to the next change fit count extents.
        const int nearest = std::clamp(preferred, changes[i].first, changes[i + 1].first - 1);
        const auto distance = [preferred](int offset) { return std::abs(offset - preferred); };
        if (count > bestCount || (count == bestCount && distance(nearest) < distance(best))) {
            best = nearest;
            bestCount = count;
        }
    }
    return best;
}

} // namespace gbcode::font
