// What a level page pays, once a visit, to build its exercise list: the level's draws or pairs,
// duplicates removed, shuffled. The budget it must stay far inside is one 33 ms frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "arithmetic/levels/couple.h"
#include "arithmetic/levels/level_draws.h"
#include "arithmetic/levels/level_generators.h"
#include "arithmetic/levels/number_game_type.h"
#include "engine/core/random.h"
#include "shell/utils.h"

namespace {

void BM_BuildLevelList(benchmark::State& state) {
  const auto type = static_cast<penny::NumberGameType>(state.range(0));
  engine::Random::InitState(5);
  penny::PageRandom random(static_cast<std::uint32_t>(state.range(0)) + 1u);
  penny::PageDraws draws(random);
  std::size_t size = 0;
  for (auto _ : state) {
    std::vector<penny::couple> list = penny::FillCouples(type, draws);
    if (penny::InfoOf(type).keepsList) {
      penny::Utils::Shuffle(list);
    } else {
      list.clear();
      benchmark::DoNotOptimize(penny::DrawExercise(type, draws));
    }
    size = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["exercises"] = static_cast<double>(size);
  state.SetLabel(std::string(penny::NumberGameTypeName(type)));
}
BENCHMARK(BM_BuildLevelList)->DenseRange(0, penny::kNumberGameTypeCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
