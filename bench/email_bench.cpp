// The payout address check on the inputs that made the first pattern backtrack for seconds,
// against the check the game uses: its time grows with the length alone.
#include "Ppc/util/UIUtil.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
// Labels whose split between their two runs can be tried every way, ended by a top-level
// label that fails only at the end.
std::string manyLabels(size_t bytes) {
    std::string s = "a@";
    while (s.size() + 4 < bytes) s += "aa.";
    return s + "a!";
}
// A quoted local part full of closing-quote candidates.
std::string manyQuotes(size_t bytes) {
    std::string s = "\"";
    while (s.size() + 3 < bytes) s += "a\"@";
    return s + "\"";
}
std::string longLabel(size_t bytes) { return "a@" + std::string(bytes - 3, 'a') + "!"; }

template <bool First>
void run(benchmark::State& state, std::string (*shape)(size_t)) {
    std::string input = shape(size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(First ? UIUtil::MatchesFirstEmailPattern(input).value_or(false) : UIUtil::IsEmail(input));
    state.SetLabel(std::to_string(input.size()) + " bytes");
}
} // namespace

static void BM_IsEmail_ManyLabels(benchmark::State& s) { run<false>(s, manyLabels); }
static void BM_FirstPattern_ManyLabels(benchmark::State& s) { run<true>(s, manyLabels); }
static void BM_IsEmail_ManyQuotes(benchmark::State& s) { run<false>(s, manyQuotes); }
static void BM_FirstPattern_ManyQuotes(benchmark::State& s) { run<true>(s, manyQuotes); }
static void BM_IsEmail_LongLabel(benchmark::State& s) { run<false>(s, longLabel); }
static void BM_FirstPattern_LongLabel(benchmark::State& s) { run<true>(s, longLabel); }
BENCHMARK(BM_IsEmail_ManyLabels)->Arg(75)->Arg(254)->Arg(735);
BENCHMARK(BM_FirstPattern_ManyLabels)->Arg(75)->Arg(254)->Arg(735)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsEmail_ManyQuotes)->Arg(75)->Arg(254)->Arg(735);
BENCHMARK(BM_FirstPattern_ManyQuotes)->Arg(75)->Arg(254)->Arg(735)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsEmail_LongLabel)->Arg(75)->Arg(254)->Arg(735);
BENCHMARK(BM_FirstPattern_LongLabel)->Arg(75)->Arg(254)->Arg(735)->Unit(benchmark::kMillisecond);
