// Cost of reading the shipped level catalogue (done once when the game scene loads) and of
// the per-score level lookup (done on every landing).

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "world/LevelProgression.h"
#include "world/MapCatalogue.h"

namespace {

std::string ShippedText() {
    std::ifstream in(std::string(ZORVIK_CONTENT_DIR) + "/level.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_CatalogueFromText(benchmark::State& state) {
    const std::string text = ShippedText();
    for (auto _ : state) {
        auto maps = zorvik::MapCatalogue::FromText(text);
        benchmark::DoNotOptimize(maps);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CatalogueFromText);

void BM_LevelIndexForScore(benchmark::State& state) {
    auto maps = zorvik::MapCatalogue::FromText(ShippedText());
    const auto& levels = maps->at(7).Level_Infos;
    int score = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zorvik::LevelIndexForScore(levels, score));
        score = (score + 7) % 250;
    }
}
BENCHMARK(BM_LevelIndexForScore);

}  // namespace

BENCHMARK_MAIN();
