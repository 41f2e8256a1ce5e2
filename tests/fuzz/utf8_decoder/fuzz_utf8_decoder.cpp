// Fuzz target: Utf8::DecodeNext read over a whole text and streamed in pieces cut
// anywhere must agree, and every character must encode back to its bytes.
#include "DecoderProperties.h"

#include "core/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct Utf8Codec {
    static constexpr int kMaxLength = gbcode::Utf8::kMaxLength;
    static gbcode::Utf8::Decoded Decode(std::string_view bytes) {
        return gbcode::Utf8::DecodeNext(bytes);
    }
    static void Encode(char32_t codePoint, std::string& out) {
        char bytes[kMaxLength];
        out.append(bytes, static_cast<std::size_t>(gbcode::Utf8::Encode(codePoint, bytes)));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gbcode::fuzz::CheckDecoder<Utf8Codec>(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
