// The image model against FreeImage and memcpy on a 24-megapixel picture
// (6000 x 4000, 32 bits B, G, R, A): scaling to 1024 pixels wide through a
// scaling scan against FreeImage's bilinear rescale, converting to 24 bits
// through the RGBA converter against FreeImage_ConvertTo24Bits, and blending
// a scan over a 32-bit buffer against a memcpy of the same bytes. Each
// comparison is printed at the end as the ratio of the two medians measured
// in this run. Pixels and alphas are pseudo-random, so no shortcut of
// opaque or transparent pixels applies.
#include "korvo/gui/image/OpacityFactorTable.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"
#include "korvo/gui/image/ScalingImageScan.h"
#include "korvo/gui/image/ScanLineBlending.h"

#include "support/MedianReporter.h"
#include "support/Noise.h"

#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace benchsupport;

namespace {

constexpr int32_t width = 6000;
constexpr int32_t height = 4000;
constexpr int32_t scaledWidth = 1024;
constexpr int32_t scaledHeight = height * scaledWidth / width;

P<CRGBAPixelFormat> workingFormat()
{
    return newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
}

// The picture in the working format and as a FreeImage bitmap of the same
// bytes, made once.
struct SPicture {
    P<IRGBAImage> image;
    FIBITMAP* bitmap = nullptr;

    SPicture() : image(newRGBAImage({width, height}, *workingFormat()))
    {
        CNoise noise;
        uint8_t* bytes = image->getData();
        for (int32_t i = 0; i < image->getDataSize(); ++i)
            bytes[i] = noise.next();
        bitmap = FreeImage_Allocate(width, height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(FreeImage_GetScanLine(bitmap, height - 1 - y), image->getFirstRow() + int64_t{y} * width * 4,
                        size_t(width) * 4);
    }
    ~SPicture() { FreeImage_Unload(bitmap); }
};

SPicture& picture()
{
    static SPicture shared;
    return shared;
}

void readEveryLine(IImageScan& scan)
{
    while (scan.nextLine())
        benchmark::DoNotOptimize(scan.getLine(0));
}

void scaleWithScalingScan(benchmark::State& state)
{
    IRGBAImage& image = *picture().image;
    const P<CRGBAPixelFormat> format = workingFormat();
    for (auto _ : state) {
        const P<IImageScan> scan =
            createScalingScan(image.mustCreateScan(format.get(), nullptr, nullptr), {scaledWidth, scaledHeight});
        readEveryLine(*scan);
    }
}
BENCHMARK(scaleWithScalingScan)->Unit(benchmark::kMillisecond)->Repetitions(5);

void scaleWithFreeImage(benchmark::State& state)
{
    FIBITMAP* bitmap = picture().bitmap;
    for (auto _ : state) {
        FIBITMAP* scaled = FreeImage_Rescale(bitmap, scaledWidth, scaledHeight, FILTER_BILINEAR);
        benchmark::DoNotOptimize(scaled);
        FreeImage_Unload(scaled);
    }
}
BENCHMARK(scaleWithFreeImage)->Unit(benchmark::kMillisecond)->Repetitions(5);

void convertWithConverter(benchmark::State& state)
{
    IRGBAImage& image = *picture().image;
    const P<CRGBAPixelFormat> format = workingFormat();
    // 24 bits with the bytes FreeImage writes: blue, green, red.
    const P<CRGBAPixelFormat> format24 = newRGBAPixelFormat(24, 8, 16, 8, 8, 8, 0, 0, 0);
    const P<CRGBAImageScanConverterFactory> factory = adopt(new CRGBAImageScanConverterFactory);
    for (auto _ : state) {
        const P<IImageScan> converter =
            factory->mustCreateConverter(image.mustCreateScan(format.get(), nullptr, nullptr), format24.get());
        readEveryLine(*converter);
    }
}
BENCHMARK(convertWithConverter)->Unit(benchmark::kMillisecond)->Repetitions(5);

void convertWithFreeImage(benchmark::State& state)
{
    FIBITMAP* bitmap = picture().bitmap;
    for (auto _ : state) {
        FIBITMAP* converted = FreeImage_ConvertTo24Bits(bitmap);
        benchmark::DoNotOptimize(converted);
        FreeImage_Unload(converted);
    }
}
BENCHMARK(convertWithFreeImage)->Unit(benchmark::kMillisecond)->Repetitions(5);

std::vector<uint8_t>& destination()
{
    static std::vector<uint8_t> buffer(size_t(width) * height * 4, 0x80);
    return buffer;
}

void blendWithBlendScanLines(benchmark::State& state)
{
    IRGBAImage& image = *picture().image;
    const P<CRGBAPixelFormat> format = workingFormat();
    uint8_t* target = destination().data();
    for (auto _ : state) {
        const P<IImageScan> scan = image.mustCreateScan(format.get(), nullptr, nullptr);
        benchmark::DoNotOptimize(blendScanLines(target, width * 4, *scan, 0, width, height, 1.0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(blendWithBlendScanLines)->Unit(benchmark::kMillisecond)->Repetitions(5);

void copyWithMemcpy(benchmark::State& state)
{
    const uint8_t* source = picture().image->getData();
    uint8_t* target = destination().data();
    for (auto _ : state) {
        std::memcpy(target, source, destination().size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copyWithMemcpy)->Unit(benchmark::kMillisecond)->Repetitions(5);

}

int main(int argc, char** argv)
{
    FreeImage_Initialise(FALSE);
    initOpacityFactorTable();
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians:\n");
    printRatio(reporter, "scaleWithScalingScan", "scaleWithFreeImage", 1.0);
    printRatio(reporter, "convertWithConverter", "convertWithFreeImage", 1.0);
    printRatio(reporter, "blendWithBlendScanLines", "copyWithMemcpy", 3.0);
    benchmark::Shutdown();
    releaseOpacityFactorTable();
    FreeImage_DeInitialise();
    return 0;
}
