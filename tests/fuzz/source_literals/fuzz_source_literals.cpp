// Fuzz target: the literal scanner of gbcode-font's --chars-from on any C source.
//
// The input is the source, read as UTF-8 (a byte that is none passes as U+FFFD). Every
// character the scanner hands on must be one outside ASCII, a code point and no
// surrogate, in the order of the source, at a place that is a character of the source:
// the character itself, or the backslash of the escape that names it. A source without
// a quote has no literal, so nothing.
#include "FuzzCheck.h"

#include "cli/TextPlace.h"
#include "core/Utf8.h"
#include "font/characters/SourceLiterals.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace gbcode::fuzz {
namespace {

struct Found {
    char32_t c;
    cli::Place place;
};

void Check(std::string_view source) {
    std::vector<Found> found;
    font::SourceLiterals literals([&](char32_t c, const cli::Place& place) {
        found.push_back({c, place});
    });
    cli::TextPlace place;
    for (std::size_t at = 0; at < source.size();) {
        const Utf8::Decoded decoded = Utf8::DecodeNext(source.substr(at));
        const auto length = static_cast<std::size_t>(decoded.length > 0 ? decoded.length : 1);
        const char32_t c = decoded.length > 0 ? decoded.codePoint : U'\uFFFD';
        const cli::Place here = place.Next();
        place.Pass(c, length);
        literals.Pass(c, here);
        at += length;
    }
    literals.End();
    const bool quoted = source.find_first_of("\"'") != std::string_view::npos;
    Require(quoted || found.empty(),
            [&] { return "a literal without a quote in " + Quoted(source); });
    std::uint64_t last = 0;
    for (const Found& each : found) {
        const std::uint64_t offset = each.place.offset;
        Require(each.c >= 0x80 && each.c <= 0x10FFFF && (each.c < 0xD800 || each.c > 0xDFFF),
                [&] { return "no character outside ASCII handed on from " + Quoted(source); });
        Require(offset >= last && offset < source.size(),
                [&] { return "a place out of order in " + Quoted(source); });
        last = offset;
        const std::string_view at = source.substr(offset);
        const Utf8::Decoded decoded = Utf8::DecodeNext(at);
        const char32_t there = decoded.length > 0 ? decoded.codePoint : U'\uFFFD';
        Require(at[0] == '\\' || there == each.c,
                [&] { return "a character not at its place in " + Quoted(source); });
    }
}

} // namespace
} // namespace gbcode::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gbcode::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
