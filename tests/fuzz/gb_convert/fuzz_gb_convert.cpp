// Fuzz target: gbcode-lookup's --convert, from each GB set to UTF-8 and back, under each
// error policy. The first byte chooses: its low two bits the set (GB2312, GBK, GB 18030,
// GB 18030-2005), the next two the policy, the next one the way (decoding, or encoding
// UTF-8 into the set); the rest is the text. Whatever it is, nothing crashes, and:
// - nothing is dropped in silence: each message names a sequence (decoding: bad bytes;
//   encoding: bad UTF-8 or a character the set lacks) at its byte offset, one after the
//   other; with the strict policy there is at most one, and the conversion stops there;
// - what was written converts back (the default policy, strict) to the bytes before the
//   first message, and with skip to all the bytes the messages do not name;
// - decoding writes valid UTF-8 under every policy.
#include "FuzzCheck.h"
#include "FuzzRun.h"

#include "cli/Messages.h"
#include "cli/Output.h"
#include "core/Charset.h"
#include "core/Utf8.h"
#include "lookup/Convert.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using gbcode::Charset;
using gbcode::fuzz::Quoted;
using gbcode::fuzz::Require;

// A sequence a message names: its offset and length in the text.
struct Named {
    std::size_t offset;
    std::size_t length;
};

std::size_t NumberAfter(std::string_view line, std::string_view before) {
    const std::size_t at = line.rfind(before);
    Require(at != std::string_view::npos, [&] { return "no offset in " + std::string(line); });
    std::size_t number = 0;
    for (std::size_t i = at + before.size(); i < line.size() && line[i] >= '0' && line[i] <= '9';
         ++i) {
        number = number * 10 + static_cast<std::size_t>(line[i] - '0');
    }
    return number;
}

// The sequence of a message: "...: bytes 81 7F are not GBK (byte offset 3)" names two
// bytes; "...: U+570B 國 is not in GB2312 (byte offset 3)" the character there.
Named NamedBy(std::string_view line, std::string_view text) {
    const std::size_t offset = NumberAfter(line, "(byte offset ");
    Require(offset < text.size(), [&] { return "offset past the text: " + std::string(line); });
    std::size_t length = 0;
    if (const std::size_t bytes = line.find(": bytes "); bytes != std::string_view::npos) {
        length = (line.find(" are not", bytes) - bytes - 8 + 1) / 3;
    } else if (line.find(": byte ") != std::string_view::npos) {
        length = 1;
    } else {
        length = static_cast<std::size_t>(gbcode::Utf8::DecodeNext(text.substr(offset)).length);
    }
    return {offset, length};
}

// The characters of a byte text in a set (decoding), all of them whole.
std::u32string Characters(const Charset& charset, std::string_view bytes) {
    std::u32string characters;
    for (std::size_t position = 0; position < bytes.size();) {
        const gbcode::DecodedBytes decoded = charset.DecodeNext(bytes.substr(position), true);
        Require(decoded.length > 0,
                [&] { return "written bytes " + Quoted(bytes) + " do not decode"; });
        characters += decoded.codePoint;
        position += static_cast<std::size_t>(decoded.length);
    }
    return characters;
}

std::u32string Utf8Characters(std::string_view text) {
    std::u32string characters;
    for (std::size_t position = 0; position < text.size();) {
        const gbcode::Utf8::Decoded decoded = gbcode::Utf8::DecodeNext(text.substr(position));
        Require(decoded.length > 0, [&] { return "output " + Quoted(text) + " is not UTF-8"; });
        characters += decoded.codePoint;
        position += static_cast<std::size_t>(decoded.length);
    }
    return characters;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const unsigned choice = data[0];
    const Charset charsets[] = {Charset::kGb2312, Charset::kGbk, Charset::kGb18030,
                                Charset(Charset::kGb18030, gbcode::Gb18030::Edition::k2005)};
    const Charset charset = charsets[choice & 3];
    const auto policy = static_cast<gbcode::lookup::ErrorPolicy>(choice >> 2 & 3);
    const bool decoding = (choice >> 4 & 1) == 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    gbcode::fuzz::CommandLine run(std::string("\0", 1) + text);
    std::FILE* in = run.OpenInput();
    gbcode::fuzz::Captured out;
    gbcode::fuzz::Captured errors;
    const gbcode::cli::Messages messages("gbcode-lookup", errors.File());
    bool converted = false;
    {
        gbcode::cli::Output output(out.File());
        gbcode::lookup::Converter converter(decoding ? std::optional(charset) : std::nullopt,
                                            decoding ? std::nullopt : std::optional(charset),
                                            policy, output, messages);
        converted = converter.Convert(in, "standard input");
        output.Release();
    }
    std::fclose(in);
    const std::string written = out.Text();
    const std::string said = errors.Text();

    std::vector<Named> named;
    for (const std::string_view line : gbcode::fuzz::Lines(said)) {
        const Named one = NamedBy(line, text);
        Require(named.empty() || one.offset >= named.back().offset + named.back().length,
                [&] { return "messages out of order: " + said; });
        named.push_back(one);
    }
    Require(converted == named.empty(), [&] { return "the result disagrees with " + said; });
    const bool strict = policy == gbcode::lookup::ErrorPolicy::kStrict;
    Require(!strict || named.size() <= 1, [&] { return "strict went on: " + said; });

    // The bytes that were to convert: before the first message (strict), or all but
    // those the messages name (skip).
    std::string kept;
    if (strict) {
        kept = text.substr(0, named.empty() ? text.size() : named.front().offset);
    } else if (policy == gbcode::lookup::ErrorPolicy::kSkip) {
        std::size_t from = 0;
        for (const Named& one : named) {
            kept += text.substr(from, one.offset - from);
            from = one.offset + one.length;
        }
        kept += text.substr(std::min(from, text.size()));
    }
    if (decoding) {
        const std::u32string characters = Utf8Characters(written);
        if (strict || policy == gbcode::lookup::ErrorPolicy::kSkip) {
            Require(characters == Characters(charset, kept), [&] {
                return Quoted(text) + " decoded to " + Quoted(written) + ", not what " +
                       Quoted(kept) + " is";
            });
        }
    } else if (strict || policy == gbcode::lookup::ErrorPolicy::kSkip) {
        Require(Characters(charset, written) == Utf8Characters(kept), [&] {
            return Quoted(text) + " encoded to " + Quoted(written) + ", not what " + Quoted(kept) +
                   " is";
        });
    }
    return 0;
}
