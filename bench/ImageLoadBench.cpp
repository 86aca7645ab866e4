// Loading skin pictures from disk against the plainest ways of getting the
// same pixels, on 1024 x 768 pictures:
//
//   a 32-bit TGA through korvo::gui::mustLoadImage (the image manager, the
//   TGA loader, a disk stream) against reading the file's bytes through the
//   same stream manager and copying them into an image of that size;
//
//   a photo-like RGBA PNG (pseudo-random noise on gradients, written with
//   libpng at zlib level 6) through mustLoadImage, so through the MNG loader,
//   against libpng decoding the file straight into an RGBA buffer.
//
// The program starts the core, platform, GUI and MNG packages as the
// application does and writes both files into a temporary folder. Each
// comparison is printed at the end as the ratio of the two medians measured
// in this run.
#include "korvo/PackageManager.h"
#include "korvo/StaticSetUp.h"
#include "korvo/StreamManager.h"
#include "korvo/System.h"
#include "korvo/gui/GUIPackage.h"
#include "korvo/gui/image/ImageManager.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/mng/MNGPackage.h"
#include "korvo/windows/PlatformPackage.h"

#include "support/MedianReporter.h"
#include "support/Noise.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace benchsupport;

namespace {

constexpr int32_t width = 1024;
constexpr int32_t height = 768;
constexpr int32_t tgaHeaderSize = 18;

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw std::runtime_error("cannot write " + path);
    std::fclose(file);
}

// 32 bits, bottom-up rows (descriptor 0x08), opaque noise.
void writeTga(const std::string& path)
{
    std::vector<uint8_t> file{
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, width & 0xFF, width >> 8, height & 0xFF, height >> 8, 32, 0x08};
    CNoise noise;
    for (int32_t i = 0; i < width * height; ++i)
        file.insert(file.end(), {noise.next(), noise.next(), noise.next(), 0xFF});
    writeFile(path, file);
}

// RGBA rows of gradients with a little noise, as a photo looks to zlib.
void writePng(const std::string& path)
{
    std::vector<uint8_t> pixels(size_t{width} * height * 4);
    CNoise noise;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* pixel = &pixels[(size_t(y) * width + x) * 4];
            const int grain = noise.next() % 9;
            pixel[0] = static_cast<uint8_t>(x * 255 / width + grain);
            pixel[1] = static_cast<uint8_t>(y * 255 / height + grain);
            pixel[2] = static_cast<uint8_t>((x + y) * 127 / (width + height) + grain * 2);
            pixel[3] = 0xFF;
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!file || !png || !info || setjmp(png_jmpbuf(png)))
        throw std::runtime_error("cannot write " + path);
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png, &pixels[size_t(y) * width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The packages started and the two files written, once.
struct SFiles {
    std::filesystem::path folder;
    std::string tgaPath;
    std::string pngPath;
    P<IURI> tga;
    P<IURI> png;

    SFiles()
    {
        setUpStatics();
        initialize();
        IPackageManager::global->addPackage(adopt(new win32::CPackage));
        IPackageManager::global->addPackage(adopt(new CPackage));
        IPackageManager::global->addPackage(adopt(new format::mng::CPackage));
        IPackageManager::global->startAllPackages();

        std::string pattern = (std::filesystem::temp_directory_path() / "korvo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        folder = pattern;
        tgaPath = (folder / "picture.tga").string();
        pngPath = (folder / "photo.png").string();
        writeTga(tgaPath);
        writePng(pngPath);
        tga = nativePathToURI(String::fromLatin1(tgaPath.c_str()));
        png = nativePathToURI(String::fromLatin1(pngPath.c_str()));
    }
    ~SFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

SFiles& files()
{
    static SFiles shared;
    return shared;
}

void loadTgaWithMustLoadImage(benchmark::State& state)
{
    IURI* uri = files().tga.get();
    for (auto _ : state)
        benchmark::DoNotOptimize(mustLoadImage(uri, nullptr, false));
}
BENCHMARK(loadTgaWithMustLoadImage)->Unit(benchmark::kMillisecond)->Repetitions(5);

void copyTgaBytesIntoImage(benchmark::State& state)
{
    IURI* uri = files().tga.get();
    const P<CRGBAPixelFormat> format = newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    for (auto _ : state) {
        const P<IInStream> stream = openInStream(uri, shareRead);
        std::vector<uint8_t> bytes(static_cast<size_t>(stream->getSize()));
        stream->readFully(bytes.data(), static_cast<int32_t>(bytes.size()));
        const P<IRGBAImage> image = newRGBAImage({width, height}, *format);
        std::memcpy(image->getData(), bytes.data() + tgaHeaderSize, static_cast<size_t>(image->getDataSize()));
        benchmark::DoNotOptimize(image->getData());
    }
}
BENCHMARK(copyTgaBytesIntoImage)->Unit(benchmark::kMillisecond)->Repetitions(5);

void loadPngWithMngLoader(benchmark::State& state)
{
    IURI* uri = files().png.get();
    for (auto _ : state)
        benchmark::DoNotOptimize(mustLoadImage(uri, nullptr, false));
}
BENCHMARK(loadPngWithMngLoader)->Unit(benchmark::kMillisecond)->Repetitions(5);

void decodePngWithLibpng(benchmark::State& state)
{
    const std::string& path = files().pngPath;
    std::vector<uint8_t> pixels(size_t{width} * height * 4);
    std::vector<png_bytep> rows(height);
    for (int32_t y = 0; y < height; ++y)
        rows[size_t(y)] = &pixels[size_t(y) * width * 4];
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (!file || !png || !info || setjmp(png_jmpbuf(png))) {
            state.SkipWithError("libpng failed");
            break;
        }
        png_init_io(png, file);
        png_read_info(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(decodePngWithLibpng)->Unit(benchmark::kMillisecond)->Repetitions(5);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    files();
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians:\n");
    printRatio(reporter, "loadTgaWithMustLoadImage", "copyTgaBytesIntoImage", 1.5);
    printRatio(reporter, "loadPngWithMngLoader", "decodePngWithLibpng", 1.3);
    benchmark::Shutdown();
    IPackageManager::global->stopAllPackages();
    return 0;
}
