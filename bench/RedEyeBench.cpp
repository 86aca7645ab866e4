// Full-picture red-eye scans (init and doRedEyeScan over the whole picture)
// of working images of 3, 12 and 24 megapixels: one with a synthetic face
// (a skin patch and two open eyes: white, a brown iris and a red pupil) and
// one without red (the same face with grey pupils). Pictures above 2500
// pixels on the long side are scanned on a copy scaled down to 2500. At the
// end the median time per megapixel is printed for each size, with the
// growth from 3 to 24 megapixels (target: at most 1.3).
#include "korvo/StaticSetUp.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "redeye/RedEyeRemover.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

using namespace korvo;
using namespace korvo::gui;

namespace {

struct SColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

constexpr SColour backgroundColour{40, 60, 90};
constexpr SColour skinColour{220, 170, 140};
constexpr SColour scleraColour{235, 235, 235};
constexpr SColour irisColour{110, 78, 55};
constexpr SColour redPupil{200, 30, 30};
constexpr SColour greyPupil{50, 50, 50};

class CPainter {
public:
    explicit CPainter(IRGBAImage& image) : m_image(image), m_size(image.getSize()) {}

    void fill(int32_t x, int32_t y, int32_t width, int32_t height, SColour colour)
    {
        for (int32_t row = std::max(y, 0); row < std::min(y + height, m_size.height); ++row) {
            for (int32_t column = std::max(x, 0); column < std::min(x + width, m_size.width); ++column)
                paint(column, row, colour);
        }
    }
    void disk(int32_t centreX, int32_t centreY, int32_t radius, SColour colour)
    {
        for (int32_t y = centreY - radius; y <= centreY + radius; ++y) {
            for (int32_t x = centreX - radius; x <= centreX + radius; ++x) {
                if ((x - centreX) * (x - centreX) + (y - centreY) * (y - centreY) <= radius * radius)
                    paint(x, y, colour);
            }
        }
    }
    // An open eye: an almond of white four pupil radii to each side and 1.7
    // high, a brown iris of two pupil radii inside it and the pupil.
    void eye(int32_t centreX, int32_t centreY, int32_t pupilRadius, SColour pupilColour)
    {
        const double halfWidth = 4.0 * pupilRadius;
        const double halfHeight = 1.7 * pupilRadius;
        for (int32_t dy = -int32_t(halfHeight); dy <= int32_t(halfHeight); ++dy) {
            for (int32_t dx = -int32_t(halfWidth); dx <= int32_t(halfWidth); ++dx) {
                const double u = dx / halfWidth;
                const double v = dy / halfHeight;
                if (u * u + v * v <= 1.0)
                    paint(centreX + dx, centreY + dy,
                          dx * dx + dy * dy <= 4 * pupilRadius * pupilRadius ? irisColour : scleraColour);
            }
        }
        disk(centreX, centreY, pupilRadius, pupilColour);
    }

private:
    void paint(int32_t x, int32_t y, SColour colour)
    {
        uint8_t* pixel = m_image.getFirstRow() + int64_t{y} * m_image.getStride() + int64_t{x} * 4;
        pixel[0] = colour.blue;
        pixel[1] = colour.green;
        pixel[2] = colour.red;
        pixel[3] = 255;
    }

    IRGBAImage& m_image;
    CSize m_size;
};

P<IRGBAImage> makePicture(CSize size, SColour pupilColour)
{
    P<IRGBAImage> picture = newRGBAImage(size, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
    CPainter painter(*picture);
    painter.fill(0, 0, size.width, size.height, backgroundColour);
    painter.fill(size.width / 3, size.height / 4, size.width / 3, size.height / 2, skinColour);
    const int32_t pupilRadius = std::max(3, size.width / 400);
    const int32_t eyeY = size.height / 4 + size.height / 6;
    for (const int32_t eyeX : {size.width * 5 / 12, size.width * 7 / 12})
        painter.eye(eyeX, eyeY, pupilRadius, pupilColour);
    return picture;
}

const CSize sizes[] = {{2000, 1500}, {4000, 3000}, {6000, 4000}};

// The pictures, made once each.
P<IRGBAImage>& picture(int32_t sizeIndex, bool withRedEyes)
{
    static std::map<std::pair<int32_t, bool>, P<IRGBAImage>> pictures;
    P<IRGBAImage>& made = pictures[{sizeIndex, withRedEyes}];
    if (!made)
        made = makePicture(sizes[sizeIndex], withRedEyes ? redPupil : greyPupil);
    return made;
}

struct SRemoverDestroyer {
    void operator()(imgu::IRedEyeRemover* remover) const { remover->destroy(); }
};

void scan(benchmark::State& state, bool withRedEyes)
{
    const auto sizeIndex = static_cast<int32_t>(state.range(0));
    IRGBAImage& image = *picture(sizeIndex, withRedEyes);
    const CSize size = image.getSize();
    std::unique_ptr<imgu::IRedEyeRemover, SRemoverDestroyer> remover(imgu::createRedEyeRemover());
    const int32_t expectedEyes = withRedEyes ? 2 : 0;
    for (auto _ : state) {
        remover->init(&image);
        if (remover->doRedEyeScan(0, 0, size.width, size.height, nullptr) != expectedEyes)
            state.SkipWithError("wrong number of eyes");
    }
    state.counters["megapixels"] = double(size.width) * size.height / 1e6;
}

void scanFace(benchmark::State& state)
{
    scan(state, true);
}
BENCHMARK(scanFace)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1);

void scanWithoutRed(benchmark::State& state)
{
    scan(state, false);
}
BENCHMARK(scanWithoutRed)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1);

// Shows the runs as usual and keeps the median real time per megapixel of
// each benchmark and size.
class CMedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            const auto megapixels = run.counters.find("megapixels");
            if (megapixels != run.counters.end() && megapixels->second.value > 0)
                perMegapixel[run.run_name.function_name][run.run_name.args] =
                    run.GetAdjustedRealTime() / megapixels->second.value;
        }
    }

    // Milliseconds per megapixel by benchmark and size argument.
    std::map<std::string, std::map<std::string, double>> perMegapixel;
};

void printFigures(const CMedianReporter& reporter)
{
    std::printf("\nMedian time per megapixel (ms/MP):\n");
    for (const auto& [name, bySize] : reporter.perMegapixel) {
        std::printf("%-16s", name.c_str());
        for (const auto& [argument, milliseconds] : bySize) {
            const CSize size = sizes[std::stoi(argument)];
            std::printf("  %4.0f MP: %6.2f", double(size.width) * size.height / 1e6, milliseconds);
        }
        const auto smallest = bySize.find("0");
        const auto largest = bySize.find("2");
        if (smallest != bySize.end() && largest != bySize.end() && smallest->second > 0) {
            const double growth = largest->second / smallest->second;
            std::printf("  growth 3 -> 24 MP: %4.2f (target <= 1.3, %s)", growth, growth <= 1.3 ? "met" : "missed");
        }
        std::printf("\n");
    }
}

}

int main(int argc, char** argv)
{
    setUpStatics();
    imageScanConverterManager = adopt<IImageScanConverterManager>(new CImageScanConverterManager);
    imageScanConverterManager->addFactory(adopt<IImageScanConverterFactory>(new CRGBAImageScanConverterFactory));
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printFigures(reporter);
    benchmark::Shutdown();
    return 0;
}
