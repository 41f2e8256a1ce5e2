// Reading glyphs of gbcode-font's flash images through gbfont.h, from memory as from
// memory-mapped flash: every glyph of an image by its internal code, in their order, the
// image in cells against the same glyphs coded (--compress). bench/image.sh writes the
// images and runs this with their paths.
// Usage: bench_image [benchmark flags] IMAGE...
#define GBFONT_STATIC
#include "font/reader/gbfont.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Image {
    std::string bytes;
};

int ReadMemory(void* context, std::uint32_t offset, std::uint8_t* buffer, std::size_t length) {
    std::memcpy(buffer, static_cast<const Image*>(context)->bytes.data() + offset, length);
    return 0;
}

void ReadEveryGlyph(benchmark::State& state, const Image* image) {
    gbfont font;
    if (gbfont_open(&font, ReadMemory, const_cast<Image*>(image),
                    static_cast<std::uint32_t>(image->bytes.size())) != GBFONT_OK) {
        state.SkipWithError("the image does not open");
        return;
    }
    std::vector<std::uint16_t> codes;
    for (std::uint32_t i = 0; i < font.glyph_count; ++i) {
        const auto* at =
            reinterpret_cast<const unsigned char*>(image->bytes.data()) + font.index_offset + 2 * i;
        codes.push_back(static_cast<std::uint16_t>(at[0] | at[1] << 8));
    }
    std::vector<std::uint8_t> glyph(font.glyph_bytes);
    for (auto _ : state) {
        for (const std::uint16_t code : codes) {
            gbfont_glyph_by_code(&font, code, glyph.data(), glyph.size());
            benchmark::DoNotOptimize(glyph.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * codes.size()));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<Image> images;
    images.reserve(static_cast<std::size_t>(argc));
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        images.push_back({std::string(std::istreambuf_iterator<char>(file), {})});
        benchmark::RegisterBenchmark(argv[i], ReadEveryGlyph, &images.back())
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
