// URIs: parsing batches of typical file addresses, writing them back as text,
// and joining file names to a folder. One iteration handles the whole batch.
#include "korvo/CURI.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

using namespace korvo;

namespace {

// The set-up loops and the item counts share this number, so the reported rate is in addresses,
// not in batches.
constexpr int batchSize = 10000;

// The values are also the benchmark arguments: DenseRange(0, 2) below is cast back to this type,
// so a new or reordered kind must keep to that range.
enum ETextKind { PLAIN_LATIN1, PLAIN_WIDE, ESCAPED_LATIN1 };

// Addresses as a picture browser meets them: a few folders deep, a numbered
// file name with an extension; the escaped kind has blanks and a letter
// above 127 in its folders.
std::vector<String> fileURIs(ETextKind kind)
{
    // Both tables are indexed with i % 4, so a folder keeps its extension: "Pictures/Scans" comes
    // with ".png".
    static const char* const folders[] = {"Pictures/2023/Holiday", "Pictures/Scans", "Desktop/new photos",
                                          "Pictures/2024/Family/Birthday"};
    static const char* const extensions[] = {".jpg", ".png", ".JPG", ".tiff"};
    std::vector<String> uris;
    uris.reserve(batchSize);
    for (int i = 0; i < batchSize; ++i) {
        std::string folder = folders[i % 4];
        if (kind == ESCAPED_LATIN1) {
            folder += "/M%C3%BCller%20Archive";
            // Each search starts again from the front; it ends because "%20" itself holds no
            // blank.
            for (size_t at = folder.find(' '); at != std::string::npos; at = folder.find(' '))
                folder.replace(at, 1, "%20");
        } else {
            // A raw blank would need escaping, so the plain kinds get an underscore:
            // "Desktop/new_photos".
            for (char& c : folder)
                c = c == ' ' ? '_' : c;
        }
        const std::string text = "file:///home/user" + std::to_string(i % 7) + "/" + folder + "/IMG_"
            + std::to_string(i) + extensions[i % 4];
        if (kind == PLAIN_WIDE) {
            // Copying char by char is enough, as the text is pure ASCII.
            const std::u16string wide(text.begin(), text.end());
            uris.push_back(String::fromWide(wide.c_str()));
        } else {
            uris.push_back(String::fromLatin1(text.c_str()));
        }
    }
    return uris;
}

void parseFileURIs(benchmark::State& state)
{
    // Built before the loop, so that only parsing is timed.
    const std::vector<String> texts = fileURIs(static_cast<ETextKind>(state.range(0)));
    for (auto _ : state) {
        for (const String& text : texts) {
            const P<IURI> uri = createURI(text);
            benchmark::DoNotOptimize(uri.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * batchSize);
}
BENCHMARK(parseFileURIs)
    ->DenseRange(0, 2)
    ->ArgName("plain-latin1/plain-wide/escaped")
    ->Unit(benchmark::kMillisecond);

void writeText(benchmark::State& state)
{
    // Parsed once up front; every iteration writes the same objects.
    std::vector<P<IURI>> uris;
    for (const String& text : fileURIs(static_cast<ETextKind>(state.range(0))))
        uris.push_back(createURI(text));
    for (auto _ : state) {
        for (const P<IURI>& uri : uris)
            benchmark::DoNotOptimize(uri->getText().get());
    }
    state.SetItemsProcessed(state.iterations() * batchSize);
}
BENCHMARK(writeText)->Arg(PLAIN_LATIN1)->Arg(ESCAPED_LATIN1)->Unit(benchmark::kMillisecond);

void joinFileNamesToAFolder(benchmark::State& state)
{
    // The closing slash matters: relative resolution replaces what follows the last slash, so
    // without it "Holiday" would be lost.
    const P<IURI> folder = createURI(String("file:///home/user/Pictures/2023/Holiday/"));
    std::vector<String> names;
    for (int i = 0; i < batchSize; ++i)
        names.push_back(String::fromLatin1(("IMG " + std::to_string(i) + ".jpg").c_str()));
    for (auto _ : state) {
        for (const String& name : names) {
            // resolve changes the object it is called on, so each name needs a new one and makeURI
            // is timed too.
            const P<IURI> uri = makeURI(name);
            uri->resolve(*folder);
            benchmark::DoNotOptimize(uri.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * batchSize);
}
BENCHMARK(joinFileNamesToAFolder)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
