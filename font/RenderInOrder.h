#pragma once

#include "font/glyphs/GlyphSource.h"
#include "font/sources/Threads.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gbcode::font {

// What is written: a glyph of a character, or, for an HZK file, an empty position.
struct Slot {
    Character character;
    bool empty;
};

// Renders the glyph of each slot with render(source, character), on several threads
// when the source can be opened again for each, a batch at a time, and hands each to
// use(slot, glyph) in the slots' order: the glyph nullptr for an empty position and for
// one that could not be rendered, whose GlyphError's text failed(slot, text) is given
// first.
template <typename Glyph, typename Render, typename Failed, typename Use>
void RenderInOrder(GlyphSource& source, const std::vector<Slot>& slots, Render render,
                   Failed failed, Use use) {
    // Each glyph of a batch is kept until it is used.
    constexpr std::size_t kBatchAThread = 256;
    std::vector<std::unique_ptr<GlyphSource>> others;
    const std::size_t threads = ThreadsFor(slots.size());
    while (others.size() + 1 < threads) {
        std::unique_ptr<GlyphSource> another = source.Another();
        if (another == nullptr) {
            break;
        }
        others.push_back(std::move(another));
    }
    const std::size_t stride = others.size() + 1;
    const std::size_t batch = kBatchAThread * stride;
    std::vector<std::optional<Glyph>> glyphs(std::min(batch, slots.size()));
    std::vector<std::string> errors(glyphs.size());
    for (std::size_t start = 0; start < slots.size(); start += batch) {
        const std::size_t end = std::min(slots.size(), start + batch);
        // Thread t renders every stride-th glyph of the batch from its t-th.
        OnThreads(stride, [&](std::size_t t) {
            GlyphSource& from = t == 0 ? source : *others[t - 1];
            for (std::size_t i = start + t; i < end; i += stride) {
                std::optional<Glyph>& glyph = glyphs[i - start];
                glyph.reset();
                errors[i - start].clear();
                if (slots[i].empty) {
                    continue;
                }
                try {
                    glyph = render(from, slots[i].character);
                } catch (const GlyphError& error) {
                    errors[i - start] = error.what();
                }
            }
        });
        for (std::size_t i = start; i < end; ++i) {
            if (!errors[i - start].empty()) {
                failed(slots[i], errors[i - start]);
            }
            const std::optional<Glyph>& glyph = glyphs[i - start];
            use(slots[i], glyph ? &*glyph : nullptr);
        }
    }
}

} // namespace gbcode::font
