// Fuzz target: gbcode-convert's recoding of a file, from each encoding or --from=auto to
// each other, under each error policy. The first byte chooses: its low two bits the
// target (UTF-8, GB2312, GBK, GB 18030), the next three the source (auto, or one of the
// four), the next two the policy (strict, replace, escape); the rest is the file.
// Whatever it is, nothing crashes, and:
// - a file left (strict) or in its target already has no new content that stays;
// - nothing is written before the content differs from the file's own bytes;
// - what is converted with the strict policy converts back, from the target to what it
//   was read as, to the file's own bytes (a UTF-8 byte-order mark, which no GB file
//   takes, put back by --bom=add);
// - replaced or escaped, each problem is counted and the content is all in the target.
#include "FuzzCheck.h"

#include "convert/Recode.h"
#include "core/Charset.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using gbcode::Charset;
using gbcode::convert::Encoding;
using gbcode::convert::Options;
using gbcode::convert::Recode;
using gbcode::convert::Recoded;
using gbcode::fuzz::Quoted;
using gbcode::fuzz::Require;

const std::array<Encoding, 4> kEncodings = {Encoding{}, Encoding{Charset(Charset::kGb2312)},
                                            Encoding{Charset(Charset::kGbk)},
                                            Encoding{Charset(Charset::kGb18030)}};

// The new content in memory, and what was given up.
class Content final : public gbcode::convert::NewContent {
public:
    void Write(std::string_view bytes) override { bytes_ += bytes; }
    void Drop() override { bytes_.clear(); }
    std::string bytes_;
};

Recoded Run(std::string_view file, const Options& options, Content& content) {
    return Recode(
        [file](std::uint64_t offset, char* into, std::size_t size) {
            const std::string_view part =
                file.substr(std::min<std::uint64_t>(offset, file.size()), size);
            std::memcpy(into, part.data(), part.size());
            return part.size();
        },
        options, content);
}

bool Whole(const Encoding& encoding, std::string_view bytes) {
    for (std::size_t position = 0; position < bytes.size();) {
        int length = 0;
        if (encoding.gb) {
            length = encoding.gb->DecodeNext(bytes.substr(position), true).length;
        } else {
            length = gbcode::Utf8::DecodeNext(bytes.substr(position)).length;
        }
        if (length <= 0) {
            return false;
        }
        position += static_cast<std::size_t>(length);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    Options options;
    options.to = kEncodings[choice & 3];
    if (const unsigned from = choice >> 2 & 7; from >= 1 && from <= 4) {
        options.from = kEncodings[from - 1];
    }
    const unsigned policy = choice >> 5 & 3;
    options.errors = policy == 1   ? gbcode::convert::ErrorPolicy::kReplace
                     : policy == 2 ? gbcode::convert::ErrorPolicy::kEscape
                                   : gbcode::convert::ErrorPolicy::kStrict;
    Content content;
    const Recoded recoded = Run(file, options, content);
    switch (recoded.outcome) {
    case Recoded::Outcome::kAlready:
        Require(content.bytes_.empty(), [&] { return "already, yet written: " + Quoted(file); });
        return 0;
    case Recoded::Outcome::kLeft:
        Require(!recoded.problems.empty(), [&] { return "left for nothing: " + Quoted(file); });
        return 0;
    case Recoded::Outcome::kConverted:
        break;
    }
    Require(content.bytes_ != file, [&] { return "converted to itself: " + Quoted(file); });
    if (options.errors != gbcode::convert::ErrorPolicy::kStrict) {
        Require(Whole(options.to, content.bytes_),
                [&] { return "not all in the target: " + Quoted(content.bytes_); });
        return 0;
    }
    Require(recoded.problems.empty(), [&] { return "converted with a problem: " + Quoted(file); });
    Options back;
    back.from = options.to;
    back.to = recoded.from;
    const bool bom = !recoded.from.gb && file.starts_with("\xEF\xBB\xBF");
    back.bom = bom ? gbcode::convert::Bom::kAdd : gbcode::convert::Bom::kKeep;
    Content original;
    const Recoded returned = Run(content.bytes_, back, original);
    const std::string& bytes =
        returned.outcome == Recoded::Outcome::kAlready ? content.bytes_ : original.bytes_;
    Require(returned.outcome != Recoded::Outcome::kLeft && bytes == file, [&] {
        return "back from " + std::string(options.to.Name()) +
               " not the file's bytes: " + Quoted(file) + " became " + Quoted(content.bytes_) +
               " and " + Quoted(bytes);
    });
    return 0;
}
