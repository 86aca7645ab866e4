// Judges the one-click optimization on real photos. Each photo of a folder,
// scaled to at most 800 pixels, is taken as the good original; it is
// optimized as it is and after seven degradations, and each result is
// compared with the original (PSNR, SSIM) beside the degraded input and two
// plain references: a min/max level stretch of the whole picture and a
// stretch that clips 2 % at black and 1 % at white.
//
//   EnhancementQualityBench [folder]      (default ../shared/data/photos)
//
// A table row per photo and degradation, then one summary line. Not a
// timing: the optimization's cost is PictureToolsBench's.
#include "lumivex/hdx4/HDX4Interfaces.h"

#include "winapi/kernel32.h"

#include "support/PictureQuality.h"

#include <FreeImage.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using benchsupport::Pixels;

namespace {

constexpr int32_t largestSide = 800;

struct SPhoto {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    Pixels pixels;
};

struct SDegradation {
    const char* name;
    // Byte index (0 blue, 1 green, 2 red) and value to the degraded value.
    std::function<double(int, double)> map;
};

double gamma(double value, double exponent)
{
    return 255 * std::pow(value / 255, exponent);
}

const std::vector<SDegradation>& degradations()
{
    static const std::vector<SDegradation> all = {
        {"contrast 25-70%", [](int, double v) { return 0.25 * 255 + v * 0.45; }},
        {"under x0.4", [](int, double v) { return v * 0.4; }},
        {"over +64", [](int, double v) { return v + 64; }},
        {"cast R1 G.9 B.6", [](int c, double v) { return v * (c == 0 ? 0.6 : c == 1 ? 0.9 : 1.0); }},
        {"gamma 0.6", [](int, double v) { return gamma(v, 0.6); }},
        {"gamma 1.6", [](int, double v) { return gamma(v, 1.6); }},
        {"flat, red loss", [](int c, double v) { return (0.15 * 255 + v * 0.7) * (c == 2 ? 0.8 : 1.0); }},
    };
    return all;
}

Pixels degraded(const Pixels& original, const SDegradation& degradation)
{
    Pixels result = original;
    for (size_t i = 0; i < result.size(); ++i) {
        if (i % 4 != 3)
            result[i] = static_cast<uint8_t>(std::clamp(std::lround(degradation.map(static_cast<int>(i % 4), result[i])), 0L, 255L));
    }
    return result;
}

// Maps black to 0 and white to 255 in every colour byte.
Pixels stretched(const Pixels& pixels, int black, int white)
{
    Pixels result = pixels;
    if (white <= black)
        return result;
    for (size_t i = 0; i < result.size(); ++i) {
        if (i % 4 != 3)
            result[i] = static_cast<uint8_t>(std::clamp(std::lround((result[i] - black) * 255.0 / (white - black)), 0L, 255L));
    }
    return result;
}

std::array<uint64_t, 256> colourHistogram(const Pixels& pixels)
{
    std::array<uint64_t, 256> histogram{};
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % 4 != 3)
            ++histogram[pixels[i]];
    }
    return histogram;
}

// The values at which more than the given shares of the colour bytes lie
// below and above.
std::pair<int, int> ends(const Pixels& pixels, double blackShare, double whiteShare)
{
    const std::array<uint64_t, 256> histogram = colourHistogram(pixels);
    const double count = static_cast<double>(pixels.size()) * 3 / 4;
    int black = 0;
    for (double below = 0; black < 255; ++black) {
        below += static_cast<double>(histogram[static_cast<size_t>(black)]);
        if (below > blackShare * count)
            break;
    }
    int white = 255;
    for (double above = 0; white > 0; --white) {
        above += static_cast<double>(histogram[static_cast<size_t>(white)]);
        if (above > whiteShare * count)
            break;
    }
    return {black, white};
}

Pixels minMaxStretched(const Pixels& pixels)
{
    const auto [black, white] = ends(pixels, 0, 0);
    return stretched(pixels, black, white);
}

Pixels clippedStretched(const Pixels& pixels)
{
    const auto [black, white] = ends(pixels, 0.02, 0.01);
    return stretched(pixels, black, white);
}

// The enhancement library as the program loads it, beside this program.
class CLibrary {
public:
    CLibrary()
    {
        const HMODULE module = LoadLibraryA("HDX4ImageProcessor.dll");
        const auto getClassObject = module ? reinterpret_cast<hdx4::GetClassObjectFunction>(
                                                 GetProcAddress(module, "DllGetClassObject"))
                                           : nullptr;
        void* factory = nullptr;
        if (!getClassObject || FAILED(getClassObject(hdx4::clsidProcessor, hdx4::iidClassFactory, &factory)))
            return;
        void* processor = nullptr;
        static_cast<hdx4::IClassFactory*>(factory)->CreateInstance(nullptr, hdx4::iidProcessor, &processor);
        static_cast<hdx4::IClassFactory*>(factory)->Release();
        m_processor = static_cast<hdx4::IProcessor*>(processor);
        if (m_processor) {
            m_processor->createImage(&m_image);
            m_processor->createEnhancer(hdx4::iidEnhancer, &m_enhancer);
        }
    }
    ~CLibrary()
    {
        for (hdx4::IObject* object : {static_cast<hdx4::IObject*>(m_image), static_cast<hdx4::IObject*>(m_enhancer),
                                      static_cast<hdx4::IObject*>(m_processor)}) {
            if (object)
                object->Release();
        }
    }
    CLibrary(const CLibrary&) = delete;
    CLibrary& operator=(const CLibrary&) = delete;

    bool isLoaded() const { return m_image && m_enhancer; }

    // The full optimization, as the program's optimize command asks for it.
    Pixels optimized(const Pixels& pixels, int32_t width, int32_t height)
    {
        Pixels result(pixels.size());
        const auto rowBytes = static_cast<size_t>(width) * 4;
        bool done = SUCCEEDED(m_image->setPixelFormat(hdx4::formatBGRA32)) && SUCCEEDED(m_image->setSize(width, height));
        for (int32_t row = 0; done && row < height; ++row)
            done = SUCCEEDED(m_image->writeRow(row, &pixels[static_cast<size_t>(row) * rowBytes]));
        done = done && SUCCEEDED(m_enhancer->setParameters(0, hdx4::parameterFullOptimization, 0, 0, 0, 0))
               && SUCCEEDED(m_enhancer->process(m_image));
        for (int32_t row = 0; done && row < height; ++row)
            done = SUCCEEDED(m_image->readRow(row, &result[static_cast<size_t>(row) * rowBytes], width * 4, width * 4, 0));
        if (!done)
            std::fprintf(stderr, "the enhancement library refused a picture of %d x %d\n", width, height);
        return result;
    }

private:
    hdx4::IProcessor* m_processor = nullptr;
    hdx4::IImage* m_image = nullptr;
    hdx4::IEnhancer* m_enhancer = nullptr;
};

// The photo in four bytes per pixel, top row first, its longer side at most
// largestSide; no pixels when FreeImage cannot read it.
SPhoto loadPhoto(const std::filesystem::path& path)
{
    SPhoto photo{path.filename().string(), 0, 0, {}};
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN)
        return photo;
    FIBITMAP* loaded = FreeImage_Load(format, path.c_str(), 0);
    if (!loaded)
        return photo;
    FIBITMAP* colour = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    if (!colour)
        return photo;
    const auto width = static_cast<int32_t>(FreeImage_GetWidth(colour));
    const auto height = static_cast<int32_t>(FreeImage_GetHeight(colour));
    const double scale = std::min(1.0, static_cast<double>(largestSide) / std::max(width, height));
    photo.width = std::max(1, static_cast<int32_t>(std::lround(width * scale)));
    photo.height = std::max(1, static_cast<int32_t>(std::lround(height * scale)));
    FIBITMAP* scaled = scale < 1 ? FreeImage_Rescale(colour, photo.width, photo.height, FILTER_BILINEAR) : colour;
    photo.pixels.resize(static_cast<size_t>(photo.width) * static_cast<size_t>(photo.height) * 4);
    for (int32_t y = 0; y < photo.height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(scaled, photo.height - 1 - y);
        uint8_t* row = &photo.pixels[static_cast<size_t>(y) * static_cast<size_t>(photo.width) * 4];
        std::copy(line, line + photo.width * 4, row);
        for (int32_t x = 0; x < photo.width; ++x)
            row[x * 4 + 3] = 255;
    }
    if (scaled != colour)
        FreeImage_Unload(scaled);
    FreeImage_Unload(colour);
    return photo;
}

struct SScore {
    double psnr = 0;
    double ssim = 0;
};

SScore score(const SPhoto& original, const Pixels& pixels)
{
    return {benchsupport::psnr(original.pixels, pixels),
            benchsupport::ssim(original.pixels, pixels, original.width, original.height)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "../shared/data/photos";
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file())
            paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    if (paths.empty()) {
        std::fprintf(stderr, "no photos in %s\n", folder.string().c_str());
        return 1;
    }
    CLibrary library;
    if (!library.isLoaded()) {
        std::fprintf(stderr, "the enhancement library HDX4ImageProcessor.dll could not be loaded\n");
        return 1;
    }
    FreeImage_Initialise(FALSE);
    std::printf("%-18s %-16s %15s %15s %15s %15s\n", "photo", "degradation", "input", "ours", "min/max", "2%/1%");
    std::printf("%-18s %-16s %15s %15s %15s %15s\n", "", "", "dB    SSIM", "dB    SSIM", "dB    SSIM", "dB    SSIM");
    std::vector<double> undegradedPsnr;
    SScore ours, minMax, clipped;
    int degradedCount = 0;
    int worsePsnr = 0;
    int worseSsim = 0;
    int worseEither = 0;
    for (const auto& path : paths) {
        const SPhoto photo = loadPhoto(path);
        if (photo.pixels.empty())
            continue;
        const SScore unchanged = score(photo, library.optimized(photo.pixels, photo.width, photo.height));
        undegradedPsnr.push_back(unchanged.psnr);
        std::printf("%-18s %-16s %15s %7.2f %.4f\n", photo.name.c_str(), "none", "", unchanged.psnr, unchanged.ssim);
        for (const SDegradation& degradation : degradations()) {
            const Pixels input = degraded(photo.pixels, degradation);
            const SScore before = score(photo, input);
            const SScore after = score(photo, library.optimized(input, photo.width, photo.height));
            const SScore plain = score(photo, minMaxStretched(input));
            const SScore clip = score(photo, clippedStretched(input));
            const bool lowerPsnr = after.psnr < before.psnr;
            const bool lowerSsim = after.ssim < before.ssim;
            std::printf("%-18s %-16s %7.2f %.4f %7.2f %.4f %7.2f %.4f %7.2f %.4f%s\n", "", degradation.name, before.psnr,
                        before.ssim, after.psnr, after.ssim, plain.psnr, plain.ssim, clip.psnr, clip.ssim,
                        lowerPsnr || lowerSsim ? "  worse than input" : "");
            ++degradedCount;
            worsePsnr += lowerPsnr;
            worseSsim += lowerSsim;
            worseEither += lowerPsnr || lowerSsim;
            for (auto [sum, one] : {std::pair{&ours, after}, std::pair{&minMax, plain}, std::pair{&clipped, clip}}) {
                sum->psnr += one.psnr;
                sum->ssim += one.ssim;
            }
        }
    }
    FreeImage_DeInitialise();
    if (undegradedPsnr.empty()) {
        std::fprintf(stderr, "no photo in %s could be read\n", folder.string().c_str());
        return 1;
    }
    const double copies = degradedCount;
    std::printf("\nundegraded (%zu): median %.2f dB, worst %.2f dB; degraded worse than input: %d of %d "
                "(PSNR %d, SSIM %d); mean over degraded: ours %.2f dB %.4f, min/max %.2f dB %.4f, 2%%/1%% %.2f dB %.4f\n",
                undegradedPsnr.size(), median(undegradedPsnr), *std::min_element(undegradedPsnr.begin(), undegradedPsnr.end()),
                worseEither, degradedCount, worsePsnr, worseSsim, ours.psnr / copies, ours.ssim / copies,
                minMax.psnr / copies, minMax.ssim / copies, clipped.psnr / copies, clipped.ssim / copies);
    return 0;
}
