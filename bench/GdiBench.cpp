// The layer's GDI on memory DCs: an opaque 1920 × 1080 picture written row
// by row with SetDIBitsToDevice against a memcpy of its bytes, AlphaBlend
// of the same size, and text measuring against Pango on one reused layout.
#include "support/MemoryDc.h"
#include "winapi/gdi32.h"
#include "winapi/user32.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

using benchsupport::MemoryDc;
using benchsupport::topDownInfo;

namespace {

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int textsPerRun = 10000;

std::vector<uint32_t> picture()
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    return pixels;
}

void memcpyOfThePicture(benchmark::State& state)
{
    const std::vector<uint32_t> source = picture();
    std::vector<uint32_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * 4);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()) * 4);
}
BENCHMARK(memcpyOfThePicture)->Unit(benchmark::kMillisecond);

// One call per row, as the drawing of an opaque image makes them.
void setDiBitsToDeviceRowByRow(benchmark::State& state)
{
    const std::vector<uint32_t> source = picture();
    MemoryDc target(width, height);
    const BITMAPINFO row = topDownInfo(width, 1);
    for (auto _ : state) {
        for (int y = 0; y < height; ++y)
            SetDIBitsToDevice(target.dc, 0, y, width, 1, 0, 0, 0, 1, source.data() + static_cast<size_t>(y) * width,
                              &row, DIB_RGB_COLORS);
        benchmark::DoNotOptimize(target.bits);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()) * 4);
}
BENCHMARK(setDiBitsToDeviceRowByRow)->Unit(benchmark::kMillisecond);

void alphaBlendPremultiplied(benchmark::State& state)
{
    MemoryDc source(width, height);
    MemoryDc target(width, height);
    auto* pixels = static_cast<uint32_t*>(source.bits);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
        pixels[i] = 0x80404040u;
    for (auto _ : state) {
        AlphaBlend(target.dc, 0, 0, width, height, source.dc, 0, 0, width, height,
                   BLENDFUNCTION{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA});
        benchmark::DoNotOptimize(target.bits);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{width} * height * 4);
}
BENCHMARK(alphaBlendPremultiplied)->Unit(benchmark::kMillisecond);

// 20 characters, different for every `number`.
std::u16string textOf(uint64_t number)
{
    std::u16string text(20, u'a');
    for (size_t i = 0; i < text.size() && number > 0; ++i, number /= 26)
        text[i] = static_cast<char16_t>(u'a' + number % 26);
    return text;
}

LOGFONTW sansFont()
{
    LOGFONTW font{};
    font.lfHeight = -13;
    font.lfWeight = FW_NORMAL;
    std::u16string_view(u"DejaVu Sans").copy(font.lfFaceName, 11);
    return font;
}

void measureDistinctTexts(benchmark::State& state)
{
    HDC dc = GetDC(nullptr);
    const LOGFONTW description = sansFont();
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ previous = SelectObject(dc, font);
    uint64_t next = 1;
    for (auto _ : state) {
        for (int i = 0; i < textsPerRun; ++i) {
            const std::u16string text = textOf(next++);
            SIZE size;
            GetTextExtentPoint32W(dc, text.data(), 20, &size);
            benchmark::DoNotOptimize(size);
        }
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
}
BENCHMARK(measureDistinctTexts)->Unit(benchmark::kMillisecond);

void pangoOnOneLayout(benchmark::State& state)
{
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_absolute_size(description, 13 * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    uint64_t next = 1;
    for (auto _ : state) {
        for (int i = 0; i < textsPerRun; ++i) {
            const std::u16string text = textOf(next++);
            const std::string utf8(text.begin(), text.end());
            pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
            int w = 0;
            int h = 0;
            pango_layout_get_pixel_size(layout, &w, &h);
            benchmark::DoNotOptimize(w);
        }
    }
    pango_font_description_free(description);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(map);
}
BENCHMARK(pangoOnOneLayout)->Unit(benchmark::kMillisecond);

void measureRepeatedText(benchmark::State& state)
{
    HDC dc = GetDC(nullptr);
    const LOGFONTW description = sansFont();
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ previous = SelectObject(dc, font);
    const std::u16string text = textOf(42);
    for (auto _ : state) {
        SIZE size;
        GetTextExtentPoint32W(dc, text.data(), 20, &size);
        benchmark::DoNotOptimize(size);
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
}
BENCHMARK(measureRepeatedText)->Unit(benchmark::kNanosecond);

}

BENCHMARK_MAIN();
