#include "core/CodeTable.h"
#include "core/FieldSync.h"
#include "core/Gb18030.h"
#include "core/InternalCode.h"
#include "core/MemoryConverterView.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gbcode {
namespace {

// Codes spread over the whole table, so that the searches do not always take one path.
std::string CodeOf(int step) {
    return std::string(CodeTable::Builtin().CodeAt(step * 997 % 6721));
}

void BM_IndexOfCode(benchmark::State& state) {
    const CodeTable& table = CodeTable::Builtin();
    std::string codes[16];
    for (int i = 0; i < 16; ++i) {
        codes[i] = CodeOf(i);
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.IndexOfCode(codes[i++ & 15]));
    }
}
BENCHMARK(BM_IndexOfCode);

void BM_IndexOfCharacter(benchmark::State& state) {
    const CodeTable& table = CodeTable::Builtin();
    std::string characters[16];
    for (int i = 0; i < 16; ++i) {
        characters[i] = table.CharacterAt(i * 997 % 6721);
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.IndexOfCharacter(characters[i++ & 15]));
    }
}
BENCHMARK(BM_IndexOfCharacter);

void BM_ParseInternalCode(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseInternalCode("B0A1"));
    }
}
BENCHMARK(BM_ParseInternalCode);

// A whole chain through the in-memory view, from empty fields to all three in step.
template <typename Edit> void RunChain(benchmark::State& state, Edit edit) {
    MemoryConverterView view;
    FieldSync sync(view);
    view.Connect(sync);
    for (auto _ : state) {
        view.Preset("", "", "");
        edit(view);
        benchmark::DoNotOptimize(view.InternalCodeText());
    }
}

void BM_ChainFromCode(benchmark::State& state) {
    RunChain(state, [](MemoryConverterView& view) { view.UserEditsCode("1601"); });
}
BENCHMARK(BM_ChainFromCode);

void BM_ChainFromInternalCode(benchmark::State& state) {
    RunChain(state, [](MemoryConverterView& view) { view.UserEditsInternalCode("B0A1"); });
}
BENCHMARK(BM_ChainFromInternalCode);

// GB 18030 over a mixed text of a million characters: six in ten CJK ideographs of the
// two-byte part, two ASCII, one of the BMP's four-byte part, one supplementary; the C
// library's iconv(3) on the same text is the yardstick.
const std::vector<char32_t>& MixedText() {
    static const std::vector<char32_t> text = [] {
        std::vector<char32_t> codePoints;
        std::uint32_t random = 1;
        for (int i = 0; i < 1'000'000; ++i) {
            random = random * 1103515245 + 12345;
            const std::uint32_t r = random >> 8;
            switch (i % 10) {
            case 0:
                codePoints.push_back(U'a' + r % 26);
                break;
            case 1:
                codePoints.push_back(U' ');
                break;
            case 2:
                codePoints.push_back(0xAC00 + r % 11172);
                break; // Hangul: four bytes
            case 3:
                codePoints.push_back(0x20000 + r % 42711);
                break;
            default:
                codePoints.push_back(0x4E00 + r % 20902);
                break;
            }
        }
        return codePoints;
    }();
    return text;
}

std::string MixedTextGb18030() {
    std::string bytes;
    for (const char32_t c : MixedText()) {
        unsigned char sequence[Gb18030::kMaxLength];
        bytes.append(reinterpret_cast<const char*>(sequence),
                     static_cast<std::size_t>(Gb18030::Encode(c, sequence)));
    }
    return bytes;
}

void BM_Gb18030Encode(benchmark::State& state) {
    const std::vector<char32_t>& text = MixedText();
    std::string out(text.size() * Gb18030::kMaxLength, '\0');
    for (auto _ : state) {
        auto* next = reinterpret_cast<unsigned char*>(out.data());
        for (const char32_t c : text) {
            next += Gb18030::Encode(c, next);
        }
        benchmark::DoNotOptimize(next);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Gb18030Encode)->Unit(benchmark::kMillisecond);

void BM_Gb18030Decode(benchmark::State& state) {
    const std::string bytes = MixedTextGb18030();
    std::vector<char32_t> out(MixedText().size());
    for (auto _ : state) {
        std::string_view rest = bytes;
        char32_t* next = out.data();
        while (!rest.empty()) {
            const Gb18030::Decoded decoded = Gb18030::DecodeNext(rest);
            *next++ = decoded.codePoint;
            rest.remove_prefix(static_cast<std::size_t>(decoded.length));
        }
        benchmark::DoNotOptimize(next);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_Gb18030Decode)->Unit(benchmark::kMillisecond);

void RunIconv(benchmark::State& state, const char* to, const char* from, std::string_view in,
              std::size_t outSize, std::size_t characters) {
    const iconv_t descriptor = iconv_open(to, from);
    std::string out(outSize, '\0');
    for (auto _ : state) {
        char* inNext = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outNext = out.data();
        std::size_t outLeft = out.size();
        if (iconv(descriptor, &inNext, &inLeft, &outNext, &outLeft) ==
            static_cast<std::size_t>(-1)) {
            state.SkipWithError("iconv failed");
            break;
        }
        benchmark::DoNotOptimize(outNext);
    }
    iconv_close(descriptor);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * characters));
}

void BM_IconvEncodeGb18030(benchmark::State& state) {
    const std::vector<char32_t>& text = MixedText();
    RunIconv(state, "GB18030", "WCHAR_T",
             std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 4),
             text.size() * 4, text.size());
}
BENCHMARK(BM_IconvEncodeGb18030)->Unit(benchmark::kMillisecond);

void BM_IconvDecodeGb18030(benchmark::State& state) {
    const std::string bytes = MixedTextGb18030();
    RunIconv(state, "WCHAR_T", "GB18030", bytes, MixedText().size() * 4, MixedText().size());
}
BENCHMARK(BM_IconvDecodeGb18030)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace gbcode
