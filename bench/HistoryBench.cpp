// The colour operations and the undo of the operation history on a
// 24-megapixel working picture (6000 x 4000, bytes blue, green, red, alpha):
//   grey scale, sepia, inverse        against the floor: a loop that reads
//                                     every pixel once and writes it once
//                                     into a new picture
//   undo of a sepia after five colour against the sum of those five
//   operations (a replay of the five) operations' own medians
// and the largest heap one such undo keeps live beyond what the history
// holds (its original picture), counted by the allocation hooks below and
// given in pictures. Each comparison is printed at the end as a ratio of the
// medians measured in this run. The hooks are left out under the
// sanitizers, which own malloc.
#include "lumivex/history/OperationFactories.h"
#include "lumivex/image/WorkingImage.h"

#include "korvo/StaticSetUp.h"
#include "korvo/gui/ImageScanConverterManager.h"
#include "korvo/gui/RGBAImage.h"
#include "korvo/gui/RGBAImageScanConverterFactory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define HISTORY_BENCH_COUNTS_HEAP 1
#include <malloc.h>
#endif

using namespace korvo;
using namespace korvo::gui;

namespace {

constexpr int32_t width = 6000;
constexpr int32_t height = 4000;

#ifdef HISTORY_BENCH_COUNTS_HEAP
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};

void counted(void* block)
{
    if (!block)
        return;
    const auto size = static_cast<int64_t>(malloc_usable_size(block));
    const int64_t live = liveBytes.fetch_add(size) + size;
    int64_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
}

void uncounted(void* block)
{
    if (block)
        liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)));
}
#endif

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

// Shows the runs as usual and keeps the median real time of each benchmark.
class CMedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime();
        }
    }

    double median(const std::string& name) const
    {
        const auto found = medians.find(name);
        return found == medians.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> medians;
};

void printRatio(const char* what, const char* against, double ratio, double target)
{
    std::printf("%-28s / %-28s = %5.2f (target <= %.2f, %s)\n", what, against, ratio, target,
                ratio <= target ? "met" : "missed");
}

void printUndoPeakMemory()
{
#ifdef HISTORY_BENCH_COUNTS_HEAP
    const P<lvx::COperationHistory> history = sixOperations();
    // Live now: the history (its original picture and small objects) and
    // the working picture, which the undo replaces.
    const int64_t before = liveBytes.load();
    peakBytes.store(before);
    history->undo();
    // A picture's block as the allocator hands it out (rounded up to pages).
    const auto picture = static_cast<double>(malloc_usable_size(photo()->getData()));
    const double beyondHistory = static_cast<double>(peakBytes.load() - before) + picture;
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

#ifdef HISTORY_BENCH_COUNTS_HEAP
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);

void* malloc(size_t size)
{
    void* block = __libc_malloc(size);
    counted(block);
    return block;
}

void* calloc(size_t count, size_t size)
{
    void* block = __libc_calloc(count, size);
    counted(block);
    return block;
}

void* realloc(void* block, size_t size)
{
    uncounted(block);
    void* moved = __libc_realloc(block, size);
    counted(moved ? moved : (size == 0 ? nullptr : block));
    return moved;
}

void* memalign(size_t alignment, size_t size)
{
    void* block = __libc_memalign(alignment, size);
    counted(block);
    return block;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    *result = memalign(alignment, size);
    return *result ? 0 : 12;
}

void free(void* block)
{
    uncounted(block);
    __libc_free(block);
}
}
#endif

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
