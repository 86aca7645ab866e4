// Text search in a long string and case-blind equality of short keys.
#include "korvo/CharTables.h"
#include "korvo/String.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace korvo;

namespace {

constexpr size_t megabyte = 1 << 20;

struct SHaystack {
    String text;
    // A byte offset, which is also the character index because the text is pure ASCII.
    int32_t needleIndex;
};

// 1 MB of ASCII words in UTF-8 with "photo" once, near the end. The filler
// holds many p's, so the search meets candidate starts often.
SHaystack megabyteOfText()
{
    const std::string words = "the quick brown fox jumps over the lazy dog; ";
    std::string text;
    // The filler is 45 bytes long, so the loop stops at 23300 copies: the needle starts at
    // 1048500, and 71 spaces after it bring the text to exactly 1048576 bytes. The 32 bytes held
    // back leave room for the needle.
    while (text.size() + words.size() < megabyte - 32)
        text += words;
    const auto needleIndex = static_cast<int32_t>(text.size());
    text += "photo";
    while (text.size() < megabyte)
        text += ' ';
    const auto bytes = reinterpret_cast<const uint8_t*>(text.data());
    return {String::fromUTF8Count(bytes, static_cast<int32_t>(text.size())), needleIndex};
}

void findNearTheEnd(benchmark::State& state)
{
    // The tables are set up before the text is made and released after the last search, both
    // outside the timed loop.
    initCharTables();
    const SHaystack haystack = megabyteOfText();
    for (auto _ : state)
        benchmark::DoNotOptimize(haystack.text->findLatin1("photo", 0));
    // Checked once, untimed, so that a search with a wrong result reports an error instead of a
    // speed.
    if (haystack.text->findLatin1("photo", 0).m_nIndex != haystack.needleIndex)
        state.SkipWithError("the needle was not found where it was put");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * haystack.text->byteLength());
    releaseCharTables();
}
BENCHMARK(findNearTheEnd)->Unit(benchmark::kMicrosecond);

void equalsIgnoreCaseOfKeys(benchmark::State& state)
{
    initCharTables();
    // The two keys differ in the case of seven letters, "umivex" and the P; the hyphens and digits
    // match as they are.
    const String key = String::fromWide(u"Lumivex-Picture-0001").toUTF8();
    const String other = String::fromWide(u"LUMIVEX-picture-0001").toUTF8();
    for (auto _ : state)
        benchmark::DoNotOptimize(key->equalsIgnoreCase(other, 0, -1));
    if (!key->equalsIgnoreCase(other, 0, -1))
        state.SkipWithError("the keys should be equal ignoring case");
    releaseCharTables();
}
BENCHMARK(equalsIgnoreCaseOfKeys);

}

BENCHMARK_MAIN();
