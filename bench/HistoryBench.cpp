// The colour operations and the undo of the operation history on a
// 24-megapixel working picture (6000 x 4000, bytes blue, green, red, alpha):
//   grey scale, sepia, inverse        against the floor: a loop that reads
//                                     every pixel once and writes it once
//                                     into a new picture
//   undo of a sepia after five colour against the sum of those five
//   operations (a replay of the five) operations' own medians
// and the largest heap one such undo keeps live beyond what the history
// holds (its original picture), counted by the allocation hooks of
// support/HeapCounter.cpp and given in pictures. Each comparison is printed
// at the end as a ratio of the medians measured in this run. The hooks are
// left out under the sanitizers, which own malloc.
#include "lumivex/history/operations/OperationFactories.h"
#include "lumivex/image/WorkingImage.h"

#include "korvo/StaticSetUp.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"

#include "support/HeapCounter.h"
#include "support/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef BENCH_COUNTS_HEAP
#include <malloc.h>
#endif

using namespace korvo;
using namespace korvo::gui;
using namespace benchsupport;

namespace {

constexpr int32_t width = 6000;
constexpr int32_t height = 4000;

P<IRGBAPixelFormat> workingFormat()
{
    return newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
}

// Shading with grain, every byte set.
const P<IRGBAImage>& photo()
{
    static const P<IRGBAImage> picture = [] {
        P<IRGBAImage> made = newRGBAImage({width, height}, *workingFormat());
        uint32_t grain = 12345;
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* row = made->getFirstRow() + int64_t{y} * made->getStride();
            for (int32_t x = 0; x < width; ++x) {
                grain = grain * 1664525u + 1013904223u;
                row[x * 4] = static_cast<uint8_t>(x * 255 / width);
                row[x * 4 + 1] = static_cast<uint8_t>(y * 255 / height);
                row[x * 4 + 2] = static_cast<uint8_t>(grain >> 24);
                row[x * 4 + 3] = 255;
            }
        }
        return made;
    }();
    return picture;
}

void floorLoop(benchmark::State& state)
{
    const IRGBAImage& source = *photo();
    for (auto _ : state) {
        const P<IRGBAImage> target = newRGBAImage({width, height}, *workingFormat());
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* from = source.getFirstRow() + int64_t{y} * source.getStride();
            uint8_t* to = target->getFirstRow() + int64_t{y} * target->getStride();
            for (int32_t x = 0; x < width; ++x) {
                uint32_t pixel;
                std::memcpy(&pixel, from + x * 4, 4);
                std::memcpy(to + x * 4, &pixel, 4);
            }
        }
        benchmark::DoNotOptimize(target->getFirstRow());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(floorLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void applyOperation(benchmark::State& state, P<lvx::IOperation> (*create)())
{
    const P<lvx::IOperation> operation = create();
    for (auto _ : state)
        benchmark::DoNotOptimize(operation->apply(*photo()));
}
BENCHMARK_CAPTURE(applyOperation, greyScale, lvx::createGreyScaleOperation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK_CAPTURE(applyOperation, sepia, lvx::createSepiaOperation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK_CAPTURE(applyOperation, inverse, lvx::createInverseOperation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);

// The five colour operations before the sepia that is undone.
P<lvx::IOperation> (*const fiveOperations[])() = {lvx::createGreyScaleOperation, lvx::createInverseOperation,
                                                  lvx::createSepiaOperation, lvx::createInverseOperation,
                                                  lvx::createGreyScaleOperation};
const char* const fiveOperationNames[] = {"greyScale", "inverse", "sepia", "inverse", "greyScale"};

// A history of the five operations and a sepia, all done.
P<lvx::COperationHistory> sixOperations()
{
    lvx::CWorkingImage::getInstance()->setImage(*newRGBAImageFrom(*photo(), *workingFormat()));
    P<lvx::COperationHistory> history = lvx::createOperationHistory();
    for (P<lvx::IOperation> (*create)() : fiveOperations) {
        const P<lvx::IOperation> operation = create();
        history->addOperation(operation);
        operation->redo();
    }
    const P<lvx::IOperation> sepia = lvx::createSepiaOperation();
    history->addOperation(sepia);
    sepia->redo();
    return history;
}

void undoSepia(benchmark::State& state)
{
    const P<lvx::COperationHistory> history = sixOperations();
    for (auto _ : state) {
        history->undo();
        state.PauseTiming();
        history->redo();
        state.ResumeTiming();
    }
}
BENCHMARK(undoSepia)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void printUndoPeakMemory()
{
#ifdef BENCH_COUNTS_HEAP
    const P<lvx::COperationHistory> history = sixOperations();
    // Live now: the history (its original picture and small objects) and
    // the working picture, which the undo replaces.
    const int64_t before = restartHeapPeak();
    history->undo();
    // A picture's block as the allocator hands it out (rounded up to pages).
    const auto picture = static_cast<double>(malloc_usable_size(photo()->getData()));
    const double beyondHistory = static_cast<double>(heapPeak() - before) + picture;
    // Whole pictures, and the image objects and formats beside them.
    const double wholePictures = std::floor(beyondHistory / picture);
    const double smallBytes = beyondHistory - wholePictures * picture;
    std::printf("%-28s = %.0f pictures and %.0f bytes of small objects (target <= 3 pictures, %s)\n",
                "undo peak beyond the history", wholePictures, smallBytes,
                wholePictures <= 3 && smallBytes < 65536 ? "met" : "missed");
#else
    std::printf("undo peak heap: not counted under the sanitizers\n");
#endif
}

}

int main(int argc, char** argv)
{
    setUpStatics();
    imageScanConverterManager = adopt<IImageScanConverterManager>(new CImageScanConverterManager);
    imageScanConverterManager->addFactory(adopt<IImageScanConverterFactory>(new CRGBAImageScanConverterFactory));
    lvx::CWorkingImage::getInstance()->setPixelFormat(workingFormat().get());
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios of the medians:\n");
    const double floor = reporter.median("floorLoop");
    for (const char* name : {"greyScale", "sepia", "inverse"}) {
        const double time = reporter.median(std::string("applyOperation/") + name);
        if (floor > 0 && time > 0)
            printRatio(name, "floorLoop", time / floor, 2.0);
    }
    double fiveSum = 0;
    for (const char* name : fiveOperationNames)
        fiveSum += reporter.median(std::string("applyOperation/") + name);
    const double undo = reporter.median("undoSepia");
    if (fiveSum > 0 && undo > 0)
        printRatio("undoSepia", "the five operations", undo / fiveSum, 1.2);
    printUndoPeakMemory();

    benchmark::Shutdown();
    lvx::CWorkingImage::getInstance()->setPixelFormat(nullptr);
    imageScanConverterManager = nullptr;
    return 0;
}
