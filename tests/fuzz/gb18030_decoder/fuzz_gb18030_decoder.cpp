// Fuzz target: Gb18030::DecodeNext read over a whole text and streamed in pieces cut
// anywhere must agree, and every character must encode back to its bytes.
#include "DecoderProperties.h"

#include "core/Gb18030.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct Gb18030Codec {
    static constexpr int kMaxLength = gbcode::Gb18030::kMaxLength;
    static gbcode::Gb18030::Decoded Decode(std::string_view bytes) {
        return gbcode::Gb18030::DecodeNext(bytes);
    }
    static void Encode(char32_t codePoint, std::string& out) {
        unsigned char bytes[kMaxLength];
        const int length = gbcode::Gb18030::Encode(codePoint, bytes);
        out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gbcode::fuzz::CheckDecoder<Gb18030Codec>(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
