#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace gbcode::fuzz {

// The bytes of a text as a C string literal, for messages about any input.
inline std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A property that does not hold: says which, then aborts, which libFuzzer reports
// as a crash with the input attached and which fails the corpus replay. The message
// is only built then, as it quotes whole field texts.
template <typename Message> void Require(bool holds, Message&& what) {
    if (!holds) {
        const std::string message = what();
        std::fprintf(stderr, "property violated: %s\n", message.c_str());
        std::abort();
    }
}

} // namespace gbcode::fuzz
