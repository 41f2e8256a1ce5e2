#pragma once

#include "cli/Output.h"
#include "core/Cp936.h"
#include "lookup/Row.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the writers keep so that a text of millions of characters, of which at most
// some thousands differ, is not looked up and rendered millions of times.
namespace gbcode::lookup {

// The bytes of one row as they are made, before they go out.
class LineText {
public:
    void Append(char c) { text_ += c; }
    void Append(std::string_view text) { text_ += text; }
    template <std::size_t N> void AppendStart(const std::array<char, N>& block, std::size_t size) {
        text_.append(block.data(), size);
    }
    void Clear() { text_.clear(); }
    std::string_view View() const { return text_; }

private:
    std::string text_;
};

// The row of each GB2312 character, made once and kept: a row of one is the same bytes
// each time, in a run's options. At most some 7445 rows are kept, whatever the input's
// size.
class PairRows {
public:
    PairRows() : places_(kLastPair - kFirstPair + 1) {}

    // The row kept for a GB2312 pair, or none (empty) yet; 0 is no pair.
    std::string_view Kept(std::uint16_t pair) const {
        if (pair == 0) {
            return {};
        }
        const Place& place = places_[pair - kFirstPair];
        return {rows_.data() + place.start, place.size};
    }

    // Writes the row kept for a GB2312 pair, if there is one; false when there is none.
    bool WriteKept(std::uint16_t pair, cli::Output& output) const {
        const std::string_view kept = Kept(pair);
        if (kept.empty()) {
            return false;
        }
        output.Append(kept);
        return true;
    }

    // Writes the row, made by render(row, LineText&) when it is not kept.
    template <typename Render> void Write(const Row& row, cli::Output& output, Render render) {
        // A GB2312 character's row: a function of its pair.
        const bool kept = row.pair != 0 && row.Matched();
        const std::string_view made = kept ? Kept(row.pair) : std::string_view();
        if (!made.empty()) {
            output.Append(made);
            return;
        }
        line_.Clear();
        render(row, line_);
        if (kept) {
            Place& place = places_[row.pair - kFirstPair];
            place.start = static_cast<std::uint32_t>(rows_.size());
            place.size = static_cast<std::uint32_t>(line_.View().size());
            rows_ += line_.View();
        }
        output.Append(line_.View());
    }

private:
    // The pairs of GB2312, as the key of their rows.
    static constexpr std::uint16_t kFirstPair = 0xA1A1;
    static constexpr std::uint16_t kLastPair = 0xFEFE;

    struct Place {
        std::uint32_t start = 0;
        std::uint32_t size = 0;
    };
    std::vector<Place> places_;
    std::string rows_;
    LineText line_;
};

// The GB2312 pair of each code point of the BMP that a text has, looked up in the core
// once.
class PairsOfCodePoints {
public:
    PairsOfCodePoints() : pairs_(0x10000, kNotLookedUp) {}

    std::uint16_t operator()(char32_t codePoint) {
        if (codePoint > 0xFFFF) {
            return 0; // GB2312 has no character beyond the BMP
        }
        std::uint16_t& pair = pairs_[codePoint];
        if (pair == kNotLookedUp) {
            pair = Cp936::Gb2312Bytes(codePoint);
        }
        return pair;
    }

    // What is known of each code point of the BMP, read in place by a loop that keeps
    // the table at hand (bytes written through a char pointer could be any object's,
    // so a table reached through this one would be fetched again after each):
    // its pair, 0 for none, or kNotLookedUp.
    const std::uint16_t* Known() const { return pairs_.data(); }
    // No pair: GB2312's lead and trail bytes are A1-FE.
    static constexpr std::uint16_t kNotLookedUp = 0xFFFF;

private:
    std::vector<std::uint16_t> pairs_;
};

} // namespace gbcode::lookup
