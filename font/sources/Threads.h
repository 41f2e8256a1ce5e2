#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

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

// Runs work(t) for each t below threads: 0 on the calling thread, each other on a thread
// of its own. Once all are done, rethrows the first exception any of them threw, by t.
template <typename Work> void OnThreads(std::size_t threads, Work work) {
    std::vector<std::exception_ptr> failures(std::max<std::size_t>(threads, 1));
    const auto guarded = [&](std::size_t t) {
        try {
            work(t);
        } catch (...) {
            failures[t] = std::current_exception();
        }
    };
    std::vector<std::thread> running;
    for (std::size_t t = 1; t < threads; ++t) {
        running.emplace_back(guarded, t);
    }
    guarded(0);
    for (std::thread& thread : running) {
        thread.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure != nullptr) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace gbcode::font
