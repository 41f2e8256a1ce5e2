#pragma once

#include "cli/Messages.h"
#include "cli/Output.h"
#include "cli/TextPlace.h"
#include "core/Charset.h"
#include "lookup/CommandLine.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace gbcode::lookup {

// --convert: texts re-encoded, as iconv does, to output: from one character set to
// another, UTF-8 being none.
class Converter {
public:
    Converter(std::optional<Charset> from, std::optional<Charset> to, ErrorPolicy policy,
              cli::Output& output, const cli::Messages& messages)
        : from_(from), to_(to), policy_(policy), output_(output), messages_(messages) {}

    // Converts one source; name is what messages call it. Returns false when something
    // did not convert.
    bool Convert(std::FILE* file, std::string_view name);
    // Whether the strict policy stopped a conversion: nothing more is to be read.
    bool Stopped() const { return stopped_; }

private:
    template <typename Decoder>
    void Read(const Decoder& decoder, std::string_view set, std::string_view name, std::FILE* file,
              bool& converted) {
        to_ ? ReadTo<false>(decoder, set, name, file, converted)
            : ReadTo<true>(decoder, set, name, file, converted);
    }
    // Read, toUtf8 saying whether to_ is none once, not at each character.
    template <bool toUtf8, typename Decoder>
    void ReadTo(const Decoder& decoder, std::string_view set, std::string_view name,
                std::FILE* file, bool& converted);
    // Writes a character in to_'s bytes at out, which moves past them; false when to_
    // has none.
    template <bool toUtf8> bool Write(char32_t codePoint, char*& out) const;
    // Name what does not convert, bytes that are no character or a character that to_
    // lacks, and write what the policy has for it; false when it stops.
    bool BadBytes(std::string_view name, const cli::Place& at, std::string_view bytes,
                  std::string_view set, bool& converted);
    bool Unwritable(std::string_view name, const cli::Place& at, char32_t codePoint,
                    bool& converted);

    std::optional<Charset> from_;
    std::optional<Charset> to_;
    ErrorPolicy policy_;
    cli::Output& output_;
    const cli::Messages& messages_;
    bool stopped_ = false;
};

} // namespace gbcode::lookup
