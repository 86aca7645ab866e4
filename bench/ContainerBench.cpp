// Appending smart pointers to arrays and looking keys up in hash tables.
#include "korvo/Array.h"
#include "korvo/SimpleArray.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/String.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace korvo;

namespace {

// Times growing an array one smart pointer at a time in three variants, then hash table lookups by
// string and by integer key. The append benchmarks make their elements before the loop and build a
// new array in each iteration, so the timing takes in growth from empty and the array's
// destruction. The lookup benchmarks fill their table once, outside the timing, and only read it
// afterwards. Each benchmark sets its item count, so results can be read per append or per lookup.
class CElement : public CObject {};

constexpr int appendCount = 100000;
constexpr int tableSize = 10000;
constexpr int lookupCount = 1000000;

std::vector<P<IBase>> makeElements()
{
    std::vector<P<IBase>> elements;
    elements.reserve(appendCount);
    for (int i = 0; i < appendCount; ++i)
        elements.push_back(adopt<IBase>(new CElement));
    return elements;
}

// A smart pointer that the array cannot relocate: growing copies it,
// retaining and releasing each element.
struct SCopiedPointer {
    SCopiedPointer() = default;
    // Declaring the copy members suppresses the implicit move members, so even a move of this
    // struct falls back to a copy that retains the pointer.
    SCopiedPointer(const SCopiedPointer& other) = default;
    SCopiedPointer& operator=(const SCopiedPointer& other) = default;
    ~SCopiedPointer() {}

    P<IBase> pointer;
};

void appendToArray(benchmark::State& state)
{
    // The vector keeps its own reference to every element, so destroying an array in the loop
    // releases elements without deleting them.
    const std::vector<P<IBase>> elements = makeElements();
    for (auto _ : state) {
        P<IArray> array = newArray();
        for (const P<IBase>& element : elements)
            array->add(element);
        benchmark::DoNotOptimize(array.get());
    }
    state.SetItemsProcessed(state.iterations() * appendCount);
}
BENCHMARK(appendToArray)->Unit(benchmark::kMillisecond);

void appendToSimpleArray(benchmark::State& state)
{
    const std::vector<P<IBase>> elements = makeElements();
    for (auto _ : state) {
        TSimpleArray<P<IBase>> array;
        for (const P<IBase>& element : elements)
            array.add(element);
        benchmark::DoNotOptimize(array.m_pData);
    }
    state.SetItemsProcessed(state.iterations() * appendCount);
}
BENCHMARK(appendToSimpleArray)->Unit(benchmark::kMillisecond);

// The same appends when growing copies instead of relocating.
void appendWithCopyingGrowth(benchmark::State& state)
{
    const std::vector<P<IBase>> elements = makeElements();
    for (auto _ : state) {
        TSimpleArray<SCopiedPointer> array;
        SCopiedPointer copied;
        for (const P<IBase>& element : elements) {
            // The assignment retains this element and releases the previous one, a cost per append
            // that comes on top of copying during growth.
            copied.pointer = element;
            array.add(copied);
        }
        benchmark::DoNotOptimize(array.m_pData);
    }
    state.SetItemsProcessed(state.iterations() * appendCount);
}
BENCHMARK(appendWithCopyingGrowth)->Unit(benchmark::kMillisecond);

// Twenty characters: "lumivex-key-" and eight digits.
String keyText(int number)
{
    // Room for 12 + 8 characters and the terminator, 21 of 24 bytes; 42 gives
    // lumivex-key-00000042.
    char text[24];
    std::snprintf(text, sizeof(text), "lumivex-key-%08d", number);
    return String(text);
}

void lookUpStringKeys(benchmark::State& state)
{
    TSimpleHashTable<String, int32_t> table(0.8, 2.0);
    for (int i = 0; i < tableSize; ++i)
        table.put(keyText(i), i);
    // Separate objects with the same texts, as callers hold them.
    std::vector<String> sought;
    // 7919 shares no factor with 10000, so the keys come once each in scattered order: 0, 7919,
    // 5838, 3757 and so on.
    for (int i = 0; i < tableSize; ++i)
        sought.push_back(keyText((i * 7919) % tableSize));
    for (auto _ : state) {
        // Each of the 10,000 keys is found 100 times, so the sum reaches 4,999,500,000, too large
        // for 32 bits.
        int64_t sum = 0;
        for (int i = 0; i < lookupCount; ++i) {
            int32_t value = 0;
            table.get(sought[static_cast<size_t>(i % tableSize)], value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * lookupCount);
}
BENCHMARK(lookUpStringKeys)->Unit(benchmark::kMillisecond);

// The table's own share of a lookup: integer keys hash and compare for free.
void lookUpIntegerKeys(benchmark::State& state)
{
    TSimpleHashTable<int32_t, int32_t> table(0.8, 2.0);
    for (int32_t i = 0; i < tableSize; ++i)
        table.put(i * 7919, i);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t i = 0; i < lookupCount; ++i) {
            int32_t value = 0;
            // The remainder is taken before multiplying: the largest key is 9999 * 7919 =
            // 79,182,081, while 999,999 * 7919 would overflow int32_t.
            table.get((i % tableSize) * 7919, value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * lookupCount);
}
BENCHMARK(lookUpIntegerKeys)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
