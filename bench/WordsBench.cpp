// The words: reading and checking the words file, the reading of every
// character of a 100,000-character text in context, and the common words of
// one character. Goals: the text in at most 50 ms, a character's words in at
// most 1 ms.
//   build/bench/words_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "stroke/CharacterFacts.h"
#include "stroke/Words.h"

namespace {

const std::filesystem::path kData = std::filesystem::path(VELKORIN_SHIPPED_TABLE).parent_path();

const stroke::WordsFile& Words() {
    static const stroke::WordsFile words = stroke::WordsFile::Load(kData / "words.dat");
    return words;
}
const stroke::FactsFile& Facts() {
    static const stroke::FactsFile facts = stroke::FactsFile::Load(kData / "facts.dat");
    return facts;
}

// Ordinary prose with its polyphones, repeated to `count` characters.
std::u16string Prose(std::size_t count) {
    const std::u16string paragraph =
        u"床前明月光，疑是地上霜。举头望明月，低头思故乡。我们早上八点去银行，行长说还有一些问题要了解。"
        u"小明长大以后想当一名老师，他觉得教书是一件快乐的事情。放学了，同学们把借来的书还给图书馆，"
        u"然后一起在操场上跑步、唱歌、做游戏。中午的时候，妈妈做了很多好吃的菜，大家都吃得很开心。"
        u"长城是中国古代伟大的建筑，每年都有很多人去参观。重要的事情要重新检查一遍，不要着急。";
    std::u16string text;
    text.reserve(count + paragraph.size());
    while (text.size() < count) text += paragraph;
    text.resize(count);
    return text;
}

void BM_WordsFileLoad(benchmark::State& state) {
    for (auto _ : state) {
        const auto words = stroke::WordsFile::Load(kData / "words.dat");
        benchmark::DoNotOptimize(words.Count());
    }
}
BENCHMARK(BM_WordsFileLoad)->Unit(benchmark::kMillisecond);

void BM_ReadingsOfText(benchmark::State& state) {
    const std::u16string text = Prose(static_cast<std::size_t>(state.range(0)));
    (void)Words();
    (void)stroke::ReadingsInText(text, &Words(), &Facts());  // every character's facts unpacked once
    for (auto _ : state) benchmark::DoNotOptimize(stroke::ReadingsInText(text, &Words(), &Facts()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadingsOfText)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CommonWordsOfCharacter(benchmark::State& state) {
    (void)Words();
    for (auto _ : state) benchmark::DoNotOptimize(Words().CommonWords(U'行'));
}
BENCHMARK(BM_CommonWordsOfCharacter)->Unit(benchmark::kMicrosecond);

// The file opened on demand, as velkorin-rows --json opens it, and one
// character's common words read from its lines alone: 中 (its six words
// early in the file) and 鼋 (a rare character: the whole file searched).
void BM_CommonWordsOnDemand(benchmark::State& state) {
    const char32_t character = state.range(0) == 0 ? U'中' : U'鼋';
    for (auto _ : state) {
        const auto words = stroke::WordsFile::Open(kData / "words.dat");
        benchmark::DoNotOptimize(words.CommonWords(character));
    }
}
BENCHMARK(BM_CommonWordsOnDemand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
