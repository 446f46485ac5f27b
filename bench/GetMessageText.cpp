// A translated lookup walks its text from the start every time; this shows what the
// last entry (the longest walk) and the first cost next to an English lookup.
#include "app/MessageCatalogue.h"

#include <benchmark/benchmark.h>

static void EnglishEntry(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMessageText(0, 88));
}
BENCHMARK(EnglishEntry);

static void TranslatedEntry(benchmark::State &state)
{
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int language = 1; language < LanguageCount; ++language)
            benchmark::DoNotOptimize(GetMessageText(language, index));
    state.SetItemsProcessed(state.iterations() * (LanguageCount - 1));
}
BENCHMARK(TranslatedEntry)->Arg(0)->Arg(88)->Arg(MessageCount - 1);

// Every text of every language, as a full language switch would fetch them.
static void WholeCatalogue(benchmark::State &state)
{
    for (auto _ : state)
        for (int language = 0; language < LanguageCount; ++language)
            for (int index = 0; index < MessageCount; ++index)
                benchmark::DoNotOptimize(GetMessageText(language, index));
}
BENCHMARK(WholeCatalogue);

BENCHMARK_MAIN();
