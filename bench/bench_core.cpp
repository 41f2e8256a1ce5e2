#include "core/CodeTable.h"
#include "core/FieldSync.h"
#include "core/InternalCode.h"
#include "core/MemoryConverterView.h"

#include <benchmark/benchmark.h>

#include <string>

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

} // namespace
} // namespace gbcode
