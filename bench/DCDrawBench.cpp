// The native drawing on memory DCs: an opaque 1920 × 1080 image against a
// memcpy of its bytes, the same image blended at opacity 0.5 against
// blendScanLinesOpaque over the same bytes, and a 6000 × 4000 picture
// scaled at zoom 8 against the same draw at zoom 1 (and at zoom 1.01),
// through CDCDraw and into a CDIBDraw, with the extra heap of one zoomed
// draw.
#include "korvo/StaticSetUp.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/image/ScanLineBlending.h"
#include "korvo/gui/native/draw/DCDraw.h"
#include "korvo/gui/native/draw/DIBDraw.h"
#include "support/HeapCounter.h"
#include "support/MedianReporter.h"
#include "support/MemoryDc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::win32;
using benchsupport::CMedianReporter;
using benchsupport::MemoryDc;
using benchsupport::printRatio;

namespace {

// Times draws of two generated images onto a memory DC and into a DIB, next to plain memory
// operations that serve as baselines. The images are made on first use and shared by the
// benchmarks, while each benchmark makes its own target before its loop. main installs the global
// scan converter manager before running anything, and the reporter collects the medians.
// printFigures then looks these up by benchmark name to print ratios, so a renamed benchmark or
// changed argument must be changed there too.
constexpr int32_t screenWidth = 1920;
constexpr int32_t screenHeight = 1080;
constexpr int32_t pictureWidth = 6000;
constexpr int32_t pictureHeight = 4000;
// Zooms in percent: 8 times, the picture's own size (drawn unscaled), and
// 1.01 times (scaled, so the same interpolation per visible pixel as at 8).
constexpr int32_t zoom8 = 800;
constexpr int32_t zoom1 = 100;
constexpr int32_t nearlyZoom1 = 101;

P<IRGBAImage> opaqueImage(int32_t width, int32_t height)
{
    P<IRGBAImage> image = newRGBAImage({width, height}, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
    // The fill runs over the image as one block from its first row, so it relies on four-byte
    // pixels and rows that follow each other without padding.
    auto* pixels = reinterpret_cast<uint32_t*>(image->getFirstRow());
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The multiplication scatters the colours so that neighbouring pixels differ, and the OR
    // forces the top byte to 255 whatever the product leaves there. Pixel 1 becomes 0xFF9E3779 and
    // pixel 2 becomes 0xFF3C6EF3.
    for (size_t i = 0; i < count; ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    // This holds because the loop above gives every pixel a top byte of 255; keep the two in step.
    image->setOpaque(true);
    return image;
}

const P<IRGBAImage>& screenImage()
{
    static const P<IRGBAImage> image = opaqueImage(screenWidth, screenHeight);
    return image;
}

const P<IRGBAImage>& picture()
{
    // Made on the first call and kept until the program exits: 6000 * 4000 * 4 bytes, about 96 MB.
    static const P<IRGBAImage> image = opaqueImage(pictureWidth, pictureHeight);
    return image;
}

// The picture's centre at the screen's centre, at the zoom in percent.
CRect centred(int32_t percent)
{
    // Multiplying before dividing keeps the odd percent: 101 gives 6060 x 4040, where 101 / 100
    // first would give 1. At 800 the rectangle is 48000 x 32000 at (-23040, -15460). At all three
    // zooms it covers the whole screen, so the visible area stays 1920 x 1080.
    const int32_t width = pictureWidth * percent / 100;
    const int32_t height = pictureHeight * percent / 100;
    return CRect{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

void memcpyOfTheImage(benchmark::State& state)
{
    const P<IRGBAImage>& image = screenImage();
    std::vector<uint8_t> target(static_cast<size_t>(image->getDataSize()));
    for (auto _ : state) {
        std::memcpy(target.data(), image->getData(), target.size());
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(memcpyOfTheImage)->Unit(benchmark::kMillisecond)->Repetitions(5);

void opaqueImageOnAMemoryDc(benchmark::State& state)
{
    // Declared before the draw, so the draw's reference is dropped before the DC goes.
    MemoryDc target(screenWidth, screenHeight);
    const P<CDCDraw> draw = adopt(new CDCDraw(target.dc));
    for (auto _ : state)
        draw->drawImage(CPoint{0, 0}, screenImage().get(), nullptr);
}
BENCHMARK(opaqueImageOnAMemoryDc)->Unit(benchmark::kMillisecond)->Repetitions(5);

void blendScanLinesOpaqueOfTheImage(benchmark::State& state)
{
    const P<IRGBAImage>& image = screenImage();
    std::vector<uint8_t> target(static_cast<size_t>(image->getDataSize()));
    for (auto _ : state) {
        // The scan is made anew in each iteration, so its cost counts as part of the baseline.
        const P<IImageScan> scan = image->mustCreateScan(image->getPixelFormat().get(), nullptr, nullptr);
        blendScanLinesOpaque(target.data(), screenWidth * 4, *scan, 0, screenWidth, screenHeight, 0.5);
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(blendScanLinesOpaqueOfTheImage)->Unit(benchmark::kMillisecond)->Repetitions(5);

void blendedImageOnAMemoryDc(benchmark::State& state)
{
    MemoryDc target(screenWidth, screenHeight);
    const P<CDCDraw> draw = adopt(new CDCDraw(target.dc));
    // Set once, it holds for every draw in the loop, and it equals the 0.5 passed to
    // blendScanLinesOpaque in the baseline.
    draw->setOpacity(0.5);
    for (auto _ : state)
        draw->drawImage(CPoint{0, 0}, screenImage().get(), nullptr);
}
BENCHMARK(blendedImageOnAMemoryDc)->Unit(benchmark::kMillisecond)->Repetitions(5);

void scaledOnAMemoryDc(benchmark::State& state)
{
    MemoryDc target(screenWidth, screenHeight);
    const P<CDCDraw> draw = adopt(new CDCDraw(target.dc));
    // The argument is the zoom in percent; it also ends the benchmark's name, as in
    // scaledOnAMemoryDc/800.
    const CRect destination = centred(static_cast<int32_t>(state.range(0)));
    // The picture is made before the timing starts.
    IRGBAImage* const image = picture().get();
    for (auto _ : state)
        draw->drawImageScaled(destination, image, nullptr);
}
BENCHMARK(scaledOnAMemoryDc)
    ->Arg(zoom1)
    ->Arg(nearlyZoom1)
    ->Arg(zoom8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

void scaledIntoADib(benchmark::State& state)
{
    const P<CDIBDraw> draw = adopt(new CDIBDraw(screenWidth, screenHeight));
    // The same rectangles as for the memory DC, so the two sets of timings differ only in the
    // target drawn to.
    const CRect destination = centred(static_cast<int32_t>(state.range(0)));
    // The picture is made before the timing starts.
    IRGBAImage* const image = picture().get();
    for (auto _ : state)
        draw->drawImageScaled(destination, image, nullptr);
}
BENCHMARK(scaledIntoADib)->Arg(zoom1)->Arg(nearlyZoom1)->Arg(zoom8)->Unit(benchmark::kMillisecond)->Repetitions(5);

#ifdef BENCH_COUNTS_HEAP
// The heap one zoomed draw takes beyond what lived before, against the
// destination's 1920 × 1080 × 4 bytes.
void printExtraHeap(const char* name, IDraw& draw)
{
    // Restarting the peak gives the level to subtract, so memory already in use, such as the
    // picture and the target, is left out. The divisor is 8,294,400 bytes, so a ratio of 2.00
    // means 16,588,800 bytes of extra heap.
    const int64_t before = benchsupport::restartHeapPeak();
    draw.drawImageScaled(centred(zoom8), picture().get(), nullptr);
    const double ratio =
        static_cast<double>(benchsupport::heapPeak() - before) / (double{screenWidth} * screenHeight * 4);
    std::printf("%-28s extra heap / destination = %5.2f (target <= 2.00, %s)\n", name, ratio,
                ratio <= 2.0 ? "met" : "missed");
}
#endif

void printFigures(const CMedianReporter& reporter)
{
    std::printf("\n");
    printRatio(reporter, "opaqueImageOnAMemoryDc", "memcpyOfTheImage", 1.5);
    printRatio(reporter, "blendedImageOnAMemoryDc", "blendScanLinesOpaqueOfTheImage", 1.5);
    // At 100 the picture is drawn unscaled, so this ratio includes the price of interpolation
    // itself; the ratios against 101 below leave it out.
    printRatio(reporter, "scaledOnAMemoryDc/800", "scaledOnAMemoryDc/100", 2.0);
    printRatio(reporter, "scaledIntoADib/800", "scaledIntoADib/100", 2.0);
    // Both scaled: the cost follows the visible part, not the zoom.
    printRatio(reporter, "scaledOnAMemoryDc/800", "scaledOnAMemoryDc/101", 2.0);
    printRatio(reporter, "scaledIntoADib/800", "scaledIntoADib/101", 2.0);
#ifdef BENCH_COUNTS_HEAP
    // Makes the picture now if a benchmark filter kept it from being made, since its 96 MB would
    // otherwise count as heap taken by the first draw.
    picture();
    {
        MemoryDc target(screenWidth, screenHeight);
        const P<CDCDraw> draw = adopt(new CDCDraw(target.dc));
        printExtraHeap("scaledOnAMemoryDc/800", *draw);
    }
    const P<CDIBDraw> dib = adopt(new CDIBDraw(screenWidth, screenHeight));
    printExtraHeap("scaledIntoADib/800", *dib);
#endif
}

}

int main(int argc, char** argv)
{
    setUpStatics();
    // Installed before the benchmarks run, because they use this one global manager.
    imageScanConverterManager = adopt<IImageScanConverterManager>(new CImageScanConverterManager);
    imageScanConverterManager->addFactory(adopt<IImageScanConverterFactory>(new CRGBAImageScanConverterFactory));
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The medians exist only once the benchmarks have run.
    printFigures(reporter);
    benchmark::Shutdown();
    // Drops the global reference while main is still running, not during the destruction of
    // statics.
    imageScanConverterManager.reset();
    return 0;
}
