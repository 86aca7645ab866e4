// String copies, hashing and equality across encodings.
#include "korvo/StringClasses.h"

#include <benchmark/benchmark.h>

using namespace korvo;

namespace {

// Twenty ASCII characters, so all four encodings hold the same text without loss: 20 bytes in
// Latin-1 and UTF-8, 40 in UTF-16, 80 in UTF-32.
const char16_t twentyCharacters[] = u"lumivex-picture-0001";

// The numbers follow the order in the ArgName of hashCode; any number other than 0, 1 or 2 gives
// UTF-32.
String inEncoding(int encoding)
{
    const String wide = String::fromWide(twentyCharacters);
    switch (encoding) {
    case 0:
        return wide.toLatin1();
    case 1:
        return wide.toUTF8();
    case 2:
        return wide;
    default:
        return String(adopt<IString>(new CUTF32String(*wide)));
    }
}

void copyAndAssign(benchmark::State& state)
{
    const String source("picture.jpg");
    String target;
    for (auto _ : state) {
        String copy(source);
        // From the second pass on, this replaces the value left by the pass before.
        target = copy;
        benchmark::DoNotOptimize(target.get());
    }
}
BENCHMARK(copyAndAssign);

void hashCode(benchmark::State& state)
{
    const String string = inEncoding(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(string.hashCode());
}
BENCHMARK(hashCode)->DenseRange(0, 3)->ArgName("latin1/utf8/utf16/utf32");

void equalsAcrossEncodings(benchmark::State& state)
{
    const String a = inEncoding(static_cast<int>(state.range(0)));
    const String b = inEncoding(static_cast<int>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.equals(b));
}
// Sixteen pairs, among them those of equal encodings, where a and b still come from separate
// calls.
BENCHMARK(equalsAcrossEncodings)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}});

}

BENCHMARK_MAIN();
