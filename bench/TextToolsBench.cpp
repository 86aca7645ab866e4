// The text tools on a real font: DejaVu Sans 13 px from the native font
// factory, selected into a native drawing context on a memory DC (the
// layer's GDI over Pango). About 100 KB of words in paragraphs is measured
// and broken into lines 600 pixels wide (measureText), against one pass of
// the same font over the same characters: each line of the result measured
// once. Each iteration takes a new font, so the layer's cache of text widths
// starts empty for both. The ratio of the medians is printed at the end;
// the target is at most 2.
#include "korvo/StaticSetUp.h"
#include "korvo/gui/native/draw/DIBDraw.h"
#include "korvo/gui/native/draw/FontFactory.h"
#include "korvo/gui/widgets/CTextTools.h"

#include "support/MedianReporter.h"
#include "support/display/PinnedFonts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace benchsupport;

namespace {

constexpr size_t textBytes = 100 * 1024;
constexpr int32_t lineWidth = 600;
constexpr size_t wordsPerParagraph = 120;

// Words of 1 to 10 letters, different from line to line, in paragraphs.
String sampleText()
{
    std::string text;
    uint32_t state = 12345;
    size_t words = 0;
    while (text.size() < textBytes) {
        state = state * 1103515245u + 12345u;
        const size_t length = 1 + (state >> 16) % 10;
        for (size_t i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            text += static_cast<char>('a' + (state >> 16) % 26);
        }
        text += ++words % wordsPerParagraph == 0 ? '\n' : ' ';
    }
    return String::fromLatin1(text.c_str());
}

const String& text()
{
    static const String sample = sampleText();
    return sample;
}

P<IFont> freshFont()
{
    return adopt(new win32::CFontFactory)
        ->createFont(String::fromLatin1Literal("DejaVu Sans"), -13, fontStylePlain, fontAntialiasOn, 0, 1);
}

P<IDraw> measuringContext()
{
    return adopt<IDraw>(new win32::CDIBDraw(1, 1));
}

// The lines that the tools break the text into, for the plain pass.
std::vector<String> linesOfTheText()
{
    const P<IDraw> draw = measuringContext();
    draw->setFont(freshFont());
    const P<CTextTools> tools = adopt(new CTextTools(draw.get()));
    std::vector<String> lines;
    SStringPosition position = SStringPosition::START;
    for (String line = tools->nextLine(position, text(), nullptr, lineWidth, nullptr, nullptr, nullptr, nullptr);
         line.isNotNull();
         line = tools->nextLine(position, text(), nullptr, lineWidth, nullptr, nullptr, nullptr, nullptr))
        lines.push_back(line);
    return lines;
}

void measureAndBreakText(benchmark::State& state)
{
    const P<IDraw> draw = measuringContext();
    int32_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        draw->setFont(freshFont());
        state.ResumeTiming();
        const P<CTextTools> tools = adopt(new CTextTools(draw.get()));
        int32_t width = 0;
        int32_t height = 0;
        lines = tools->measureText(nullptr, text(), lineWidth, &width, &height, 1.0);
        benchmark::DoNotOptimize(height);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(measureAndBreakText)->Unit(benchmark::kMillisecond)->Repetitions(5);

void measureEachLineOnce(benchmark::State& state)
{
    const std::vector<String> lines = linesOfTheText();
    const P<IDraw> draw = measuringContext();
    for (auto _ : state) {
        state.PauseTiming();
        draw->setFont(freshFont());
        state.ResumeTiming();
        int32_t widest = 0;
        for (const String& line : lines)
            widest = std::max(widest, draw->getTextExtent(line).width);
        benchmark::DoNotOptimize(widest);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(measureEachLineOnce)->Unit(benchmark::kMillisecond)->Repetitions(5);

}

int main(int argc, char** argv)
{
    setUpStatics();
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians:\n");
    printRatio(reporter, "measureAndBreakText", "measureEachLineOnce", 2.0);
    benchmark::Shutdown();
    return 0;
}
