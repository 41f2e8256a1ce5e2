#pragma once

#include "cli/Messages.h"
#include "cli/Output.h"
#include "cli/TextPlace.h"
#include "core/Charset.h"
#include "lookup/CommandLine.h"

#include <cstdio>
#include <string_view>

namespace gbcode::lookup {

// --convert: texts re-encoded, as iconv does, to output: from the character set to
// UTF-8 (decoding), or from UTF-8 to it (encoding).
class Converter {
public:
    Converter(Charset charset, bool decoding, ErrorPolicy policy, cli::Output& output,
              const cli::Messages& messages)
        : charset_(charset), decoding_(decoding), policy_(policy), output_(output),
          messages_(messages) {}

    // Converts one source; name is what messages call it. Returns false when something
    // did not convert.
    bool Convert(std::FILE* file, std::string_view name);
    // Whether the strict policy stopped a conversion: nothing more is to be read.
    bool Stopped() const { return stopped_; }

private:
    void Decode(std::string_view name, std::FILE* file, bool& converted);
    void Encode(std::string_view name, std::FILE* file, bool& converted);
    // Names bytes that are no character and writes what the policy has for them;
    // false when it stops.
    bool BadBytes(std::string_view name, const cli::Place& at, std::string_view bytes,
                  std::string_view set, bool& converted);

    Charset charset_;
    bool decoding_;
    ErrorPolicy policy_;
    cli::Output& output_;
    const cli::Messages& messages_;
    bool stopped_ = false;
};

} // namespace gbcode::lookup
