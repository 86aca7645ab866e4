// The scaling scan on its two uses: a 24-megapixel picture (6000 x 4000,
// 32 and 24 bits) shrunk once to the main window's view (1200 x 800), and a
// 30 x 30 skin piece stretched over a large area (1000 x 700). Pixels are
// pseudo-random. Every benchmark reads every target line once.
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/ScalingImageScan.h"

#include "support/Noise.h"

#include <benchmark/benchmark.h>

using namespace korvo;
using namespace korvo::gui;
using namespace benchsupport;

namespace {

P<CRGBAPixelFormat> formatOf(int32_t bitsPerPixel)
{
    if (bitsPerPixel == 32)
        return newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return newRGBAPixelFormat(24, 8, 16, 8, 8, 8, 0, 0, 0);
}

P<IRGBAImage> noiseImage(CSize size, int32_t bitsPerPixel)
{
    const P<IRGBAImage> image = newRGBAImage(size, *formatOf(bitsPerPixel));
    CNoise noise;
    uint8_t* bytes = image->getData();
    for (int32_t i = 0; i < image->getDataSize(); ++i)
        bytes[i] = noise.next();
    return image;
}

void scale(benchmark::State& state, const P<IRGBAImage>& image, int32_t bitsPerPixel, CSize target)
{
    const P<CRGBAPixelFormat> format = formatOf(bitsPerPixel);
    for (auto _ : state) {
        const P<IImageScan> scan = createScalingScan(image->mustCreateScan(format.get(), nullptr, nullptr), target);
        while (scan->nextLine())
            benchmark::DoNotOptimize(scan->getLine(0));
    }
}

void shrinkAPictureToTheView(benchmark::State& state)
{
    const auto bitsPerPixel = static_cast<int32_t>(state.range(0));
    static const P<IRGBAImage> pictures[] = {noiseImage({6000, 4000}, 24), noiseImage({6000, 4000}, 32)};
    scale(state, pictures[bitsPerPixel == 32], bitsPerPixel, {1200, 800});
}
BENCHMARK(shrinkAPictureToTheView)->Arg(32)->Arg(24)->Unit(benchmark::kMillisecond);

void stretchASkinPiece(benchmark::State& state)
{
    static const P<IRGBAImage> piece = noiseImage({30, 30}, 32);
    scale(state, piece, 32, {1000, 700});
}
BENCHMARK(stretchASkinPiece)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
