// The picture tools and the image enhancer against what they build on, on a
// photo-like 24-megapixel picture (6000 x 4000: smooth shading, edges and
// grain) saved as a JPEG of quality 90:
//   loadImage into the working format      against FreeImage_Load alone
//   loadImage of the picture as a PNG      against FreeImage_Load alone
//   saveImage as JPEG (temporary + rename)  against FreeImage_Save
//   loadThumbnail to 160 pixels              against FreeImage_Load of the whole
//   loadImage of a TIFF of 8-bit RGBA        against FreeImage_Load of it
//   loadImage of a TIFF of 8-bit grey with   against loadImage of the TIFF of
//   alpha (libtiff's RGBA reader)            8-bit RGBA (FreeImage), both
//                                            uncompressed
//   loadImage of a TIFF of 16-bit grey with  against FreeImage_Load and
//   alpha, a 24-bit BMP, a 24-bit TGA and a  FreeImage_ConvertTo32Bits of
//   run-length coded 32-bit TGA with alpha   the file
//   rotateJpegLossless by 90                 against jpegtran -rotate 90 -copy all
//   enhance                                  against one histogram pass plus one
//                                            lookup-table pass over the pixels
//   the JPEG screen of the file's bytes      against a memchr walk to each FF
//   (JpegPictureScreen.h)                    byte of them
// Each comparison is printed at the end as the ratio of the two medians
// measured in this run, with the most memory that one loadImage holds
// resident at once against the picture's working size, for the JPEG, the
// TIFFs of grey with alpha, the BMP and the TGAs, for 24-bit PNG and TIFF
// files, and for 16-bit RGB and RGBA PNG and TIFF files of the picture
// (loadThumbnail of these too). Last, what loadImage and loadThumbnail cost
// for files that declare far more than they hold: a PNG of 81 bytes whose
// text chunk declares 2 GB, and a JPEG cut a few bytes into its scan that
// declares 16000 x 16000 pixels. First of all, the memory resident above
// the start after six pictures, 3000 x 2000 and 1700 x 1400 in turn, were
// loaded (each while the one before is still held, as a browse does) and
// given back, the kept buffer too.
#include "lumivex/image/HDX4ImageEnhancer.h"
#include "lumivex/image/LargeBuffer.h"
#include "lumivex/image/formats/FreeImageStartup.h"
#include "lumivex/image/formats/FreeImageTools.h"
#include "lumivex/image/formats/JpegMarkers.h"
#include "lumivex/image/formats/JpegPictureScreen.h"

#include "korvo/StaticSetUp.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"

#include "support/CameraPhoto.h"
#include "support/MedianReporter.h"
#include "support/ProcessCost.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <FreeImage.h>
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <span>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace benchsupport;

namespace {

constexpr int32_t width = 6000;
constexpr int32_t height = 4000;

struct SPicture {
    testsupport::TemporaryFolder folder;
    std::string jpegPath;
    P<IURI> jpegUri;
    std::string pngPath;
    P<IURI> pngUri;
    FIBITMAP* bitmap = nullptr;
    P<lvx::IImageTools> tools;
};

SPicture& picture()
{
    static SPicture shared;
    if (!shared.bitmap) {
        shared.bitmap = makeCameraPhoto(width, height);
        shared.jpegPath = shared.folder.file("photo.jpg");
        FreeImage_Save(FIF_JPEG, shared.bitmap, shared.jpegPath.c_str(), 90);
        shared.jpegUri = nativePathToURI(testsupport::fromUtf8(shared.jpegPath));
        shared.pngPath = shared.folder.file("photo.png");
        FreeImage_Save(FIF_PNG, shared.bitmap, shared.pngPath.c_str(), PNG_DEFAULT);
        shared.pngUri = nativePathToURI(testsupport::fromUtf8(shared.pngPath));
        shared.tools = lvx::CFreeImageTools::create();
        shared.tools->setJpegQuality(0.9);
    }
    return shared;
}

void loadWithFreeImage(benchmark::State& state)
{
    for (auto _ : state)
        FreeImage_Unload(FreeImage_Load(FIF_JPEG, picture().jpegPath.c_str(), 0));
}
BENCHMARK(loadWithFreeImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadImage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(picture().tools->loadImage(*picture().jpegUri, nullptr));
}
BENCHMARK(loadImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadPngWithFreeImage(benchmark::State& state)
{
    for (auto _ : state)
        FreeImage_Unload(FreeImage_Load(FIF_PNG, picture().pngPath.c_str(), 0));
}
BENCHMARK(loadPngWithFreeImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadPngImage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(picture().tools->loadImage(*picture().pngUri, nullptr));
}
BENCHMARK(loadPngImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadThumbnail(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(picture().tools->loadThumbnail(*picture().jpegUri, 160));
}
BENCHMARK(loadThumbnail)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

// The picture as TIFF files: 8-bit grey (its green) with an alpha rising
// across it, written with libtiff, which FreeImage cannot write, and 8-bit
// RGBA with that alpha, written with FreeImage.
struct STiffPictures {
    std::string greyAlphaPath;
    P<IURI> greyAlphaUri;
    std::string greyAlpha16Path;
    P<IURI> greyAlpha16Uri;
    std::string rgbaPath;
    P<IURI> rgbaUri;
};

// Grey (the green) and alpha of 8 or 16 bits a sample (each 8-bit value v
// as v * 257); 16-bit samples declared unsigned integers, which FreeImage
// decodes as 32-bit integers.
void writeGreyAlphaTiff(FIBITMAP* bitmap32, const std::string& path, uint16_t bits = 8)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    const uint16_t alphaKind = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 2);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alphaKind);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64);
    if (bits == 16)
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    const size_t sampleBytes = bits / 8u;
    std::vector<uint8_t> row(size_t{width} * 2 * sampleBytes);
    for (int32_t y = 0; y < height; ++y) {
        const BYTE* pixel = FreeImage_GetScanLine(bitmap32, height - 1 - y);
        for (int32_t x = 0; x < width; ++x, pixel += 4) {
            for (size_t sample = 0; sample < 2; ++sample) {
                const BYTE value = sample == 0 ? pixel[FI_RGBA_GREEN] : pixel[FI_RGBA_ALPHA];
                const uint16_t wide = sampleBytes == 1 ? value : static_cast<uint16_t>(value * 257);
                std::memcpy(&row[(static_cast<size_t>(x) * 2 + sample) * sampleBytes], &wide, sampleBytes);
            }
        }
        TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0);
    }
    TIFFClose(tiff);
}

STiffPictures& tiffPictures()
{
    static STiffPictures shared;
    if (shared.rgbaPath.empty()) {
        FIBITMAP* rgba = FreeImage_ConvertTo32Bits(picture().bitmap);
        for (int32_t y = 0; y < height; ++y) {
            BYTE* pixel = FreeImage_GetScanLine(rgba, y);
            for (int32_t x = 0; x < width; ++x, pixel += 4)
                pixel[FI_RGBA_ALPHA] = static_cast<BYTE>(x * 255 / (width - 1));
        }
        shared.rgbaPath = picture().folder.file("rgba.tif");
        FreeImage_Save(FIF_TIFF, rgba, shared.rgbaPath.c_str(), TIFF_NONE);
        shared.rgbaUri = nativePathToURI(testsupport::fromUtf8(shared.rgbaPath));
        shared.greyAlphaPath = picture().folder.file("greyAlpha.tif");
        writeGreyAlphaTiff(rgba, shared.greyAlphaPath);
        shared.greyAlphaUri = nativePathToURI(testsupport::fromUtf8(shared.greyAlphaPath));
        shared.greyAlpha16Path = picture().folder.file("greyAlpha16.tif");
        writeGreyAlphaTiff(rgba, shared.greyAlpha16Path, 16);
        shared.greyAlpha16Uri = nativePathToURI(testsupport::fromUtf8(shared.greyAlpha16Path));
        FreeImage_Unload(rgba);
    }
    return shared;
}

void loadTiffWithFreeImage(benchmark::State& state)
{
    for (auto _ : state)
        FreeImage_Unload(FreeImage_Load(FIF_TIFF, tiffPictures().rgbaPath.c_str(), 0));
}
BENCHMARK(loadTiffWithFreeImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadRgbaTiff(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(picture().tools->loadImage(*tiffPictures().rgbaUri, nullptr));
}
BENCHMARK(loadRgbaTiff)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadGreyAlphaTiff(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(picture().tools->loadImage(*tiffPictures().greyAlphaUri, nullptr));
}
BENCHMARK(loadGreyAlphaTiff)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

// FreeImage's load and its conversion to 32 bits, which the picture tools'
// own decoders replace.
void loadAndConvertWithFreeImage(FREE_IMAGE_FORMAT format, const std::string& path)
{
    FIBITMAP* const loaded = FreeImage_Load(format, path.c_str(), 0);
    FreeImage_Unload(FreeImage_ConvertTo32Bits(loaded));
    FreeImage_Unload(loaded);
}

void loadGreyAlpha16TiffWithFreeImage(benchmark::State& state)
{
    for (auto _ : state)
        loadAndConvertWithFreeImage(FIF_TIFF, tiffPictures().greyAlpha16Path);
}
BENCHMARK(loadGreyAlpha16TiffWithFreeImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadGreyAlpha16Tiff(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(picture().tools->loadImage(*tiffPictures().greyAlpha16Uri, nullptr));
}
BENCHMARK(loadGreyAlpha16Tiff)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

// The picture as files our own decoders read: a 24-bit BMP, and TGAs of
// 24 bits and of 32 bits with the RGBA TIFF's alpha, run-length coded.
struct SOwnDecoderPictures {
    std::string bmpPath;
    P<IURI> bmpUri;
    std::string tgaPath;
    P<IURI> tgaUri;
    std::string tgaRlePath;
    P<IURI> tgaRleUri;
};

SOwnDecoderPictures& ownDecoderPictures()
{
    static SOwnDecoderPictures shared;
    if (shared.bmpPath.empty()) {
        shared.bmpPath = picture().folder.file("photo.bmp");
        FreeImage_Save(FIF_BMP, picture().bitmap, shared.bmpPath.c_str(), BMP_DEFAULT);
        shared.bmpUri = nativePathToURI(testsupport::fromUtf8(shared.bmpPath));
        shared.tgaPath = picture().folder.file("photo.tga");
        FreeImage_Save(FIF_TARGA, picture().bitmap, shared.tgaPath.c_str(), TARGA_DEFAULT);
        shared.tgaUri = nativePathToURI(testsupport::fromUtf8(shared.tgaPath));
        FIBITMAP* rgba = FreeImage_Load(FIF_TIFF, tiffPictures().rgbaPath.c_str(), 0);
        shared.tgaRlePath = picture().folder.file("rgba-rle.tga");
        FreeImage_Save(FIF_TARGA, rgba, shared.tgaRlePath.c_str(), TARGA_SAVE_RLE);
        shared.tgaRleUri = nativePathToURI(testsupport::fromUtf8(shared.tgaRlePath));
        FreeImage_Unload(rgba);
    }
    return shared;
}

void loadBmpWithFreeImage(benchmark::State& state)
{
    for (auto _ : state)
        loadAndConvertWithFreeImage(FIF_BMP, ownDecoderPictures().bmpPath);
}
BENCHMARK(loadBmpWithFreeImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadBmpImage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(picture().tools->loadImage(*ownDecoderPictures().bmpUri, nullptr));
}
BENCHMARK(loadBmpImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadTgaWithFreeImage(benchmark::State& state)
{
    for (auto _ : state)
        loadAndConvertWithFreeImage(FIF_TARGA, ownDecoderPictures().tgaPath);
}
BENCHMARK(loadTgaWithFreeImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadTgaImage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(picture().tools->loadImage(*ownDecoderPictures().tgaUri, nullptr));
}
BENCHMARK(loadTgaImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadRleTgaWithFreeImage(benchmark::State& state)
{
    for (auto _ : state)
        loadAndConvertWithFreeImage(FIF_TARGA, ownDecoderPictures().tgaRlePath);
}
BENCHMARK(loadRleTgaWithFreeImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void loadRleTgaImage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(picture().tools->loadImage(*ownDecoderPictures().tgaRleUri, nullptr));
}
BENCHMARK(loadRleTgaImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void saveWithFreeImage(benchmark::State& state)
{
    const std::string target = picture().folder.file("freeimage.jpg");
    for (auto _ : state)
        FreeImage_Save(FIF_JPEG, picture().bitmap, target.c_str(), 90);
}
BENCHMARK(saveWithFreeImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void saveImage(benchmark::State& state)
{
    const P<IImage> image = picture().tools->loadImage(*picture().jpegUri, nullptr);
    const P<IURI> target = nativePathToURI(testsupport::fromUtf8(picture().folder.file("tools.jpg")));
    for (auto _ : state)
        picture().tools->saveImage(*image, *target, FIF_JPEG, nullptr);
}
BENCHMARK(saveImage)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void rotateWithJpegtran(benchmark::State& state)
{
    const std::string target = picture().folder.file("jpegtran.jpg");
    std::vector<std::string> arguments = {"jpegtran", "-rotate",  "90",   "-copy",
                                          "all",      "-outfile", target, picture().jpegPath};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawnp(&child, "jpegtran", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("jpegtran is missing");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
}
BENCHMARK(rotateWithJpegtran)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void rotateJpegLossless(benchmark::State& state)
{
    const std::string copy = picture().folder.file("turned.jpg");
    std::filesystem::copy_file(picture().jpegPath, copy, std::filesystem::copy_options::overwrite_existing);
    const P<IURI> target = nativePathToURI(testsupport::fromUtf8(copy));
    for (auto _ : state)
        picture().tools->rotateJpegLossless(*target, 90);
}
BENCHMARK(rotateJpegLossless)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

// The file's bytes, read once for the screens below.
const std::vector<uint8_t>& jpegFileBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream file(picture().jpegPath, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// The JPEG screen every load and thumbnail runs, over the file's bytes.
void screenJpeg(benchmark::State& state)
{
    const std::span<const uint8_t> bytes(jpegFileBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(lvx::jpegFileCanFillPicture(bytes));
}
BENCHMARK(screenJpeg)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

// The least a screen must do: find every FF byte of the file.
void findMarkerBytes(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = jpegFileBytes();
    for (auto _ : state) {
        size_t found = 0;
        for (const uint8_t *at = bytes.data(), *end = bytes.data() + bytes.size();
             (at = static_cast<const uint8_t*>(std::memchr(at, lvx::jpegMarkerByte, static_cast<size_t>(end - at))))
             != nullptr;
             ++at)
            ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(findMarkerBytes)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

// The least an optimization must do: count the luminance, then map every
// colour byte.
void histogramAndLookup(benchmark::State& state)
{
    const P<IImage> loaded = picture().tools->loadImage(*picture().jpegUri, nullptr);
    auto& image = dynamic_cast<IRGBAImage&>(*loaded);
    std::array<uint8_t, 256> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(255 - i);
    for (auto _ : state) {
        std::array<uint64_t, 256> histogram{};
        uint8_t* const end = image.getData() + image.getDataSize();
        for (const uint8_t* p = image.getData(); p != end; p += 4)
            ++histogram[static_cast<size_t>((29 * p[0] + 150 * p[1] + 77 * p[2] + 128) >> 8)];
        benchmark::DoNotOptimize(histogram);
        for (uint8_t* p = image.getData(); p != end; p += 4) {
            p[0] = table[p[0]];
            p[1] = table[p[1]];
            p[2] = table[p[2]];
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(histogramAndLookup)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void enhance(benchmark::State& state)
{
    const P<IImage> loaded = picture().tools->loadImage(*picture().jpegUri, nullptr);
    const P<IImage> image = newRGBAImageFrom(*loaded, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
    static const P<lvx::IImageEnhancer> enhancer = lvx::CHDX4ImageEnhancer::create();
    for (auto _ : state)
        benchmark::DoNotOptimize(enhancer->enhance(*image));
}
BENCHMARK(enhance)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

void printPeakMemory(const std::string& name, IURI& file, double target = 3.0)
{
    // The freed buffer kept for reuse is taken out first, so that the
    // picture's own buffer is counted, and the heap's free memory is given
    // back, whatever the work before left there.
    const lvx::ULargeBuffer kept = lvx::allocateLargeBuffer(size_t{width} * height * 4);
    malloc_trim(0);
    const SProcessCost cost = measureOwnWork(
        [&] { benchmark::DoNotOptimize(picture().tools->loadImage(file, nullptr)); }, residentBytes());
    const double ratio = static_cast<double>(cost.peakBytes) / (double{width} * height * 4);
    printRatio(name + " peak memory", "working size", ratio, target);
}

void printThumbnailPeakMemory(const std::string& name, IURI& file, double target)
{
    const SProcessCost cost = measureOwnWork(
        [&] { benchmark::DoNotOptimize(picture().tools->loadThumbnail(file, 160)); }, residentBytes());
    const double ratio = static_cast<double>(cost.peakBytes) / (double{width} * height * 4);
    printRatio(name + " peak memory", "working size", ratio, target);
}

P<IURI> savedAs(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& name)
{
    const std::string path = picture().folder.file(name);
    FreeImage_Save(format, bitmap, path.c_str(), format == FIF_TIFF ? TIFF_DEFLATE : PNG_Z_BEST_SPEED);
    return nativePathToURI(testsupport::fromUtf8(path));
}

// The picture with 16 bits a sample (each 8-bit value v as v * 257), with
// the alpha of the RGBA TIFF or without alpha.
FIBITMAP* widenedPicture(bool alpha)
{
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(picture().bitmap);
    FIBITMAP* wide = FreeImage_AllocateT(alpha ? FIT_RGBA16 : FIT_RGB16, width, height);
    for (int32_t y = 0; y < height; ++y) {
        const BYTE* pixel = FreeImage_GetScanLine(rgba, y);
        auto* target = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(wide, y));
        for (int32_t x = 0; x < width; ++x, pixel += 4) {
            *target++ = static_cast<uint16_t>(pixel[FI_RGBA_RED] * 257);
            *target++ = static_cast<uint16_t>(pixel[FI_RGBA_GREEN] * 257);
            *target++ = static_cast<uint16_t>(pixel[FI_RGBA_BLUE] * 257);
            if (alpha)
                *target++ = static_cast<uint16_t>(x * 65535 / (width - 1));
        }
    }
    FreeImage_Unload(rgba);
    return wide;
}

// What loadImage (and loadThumbnail of the 16-bit files) hold at most for
// 24-bit and 16-bit files of the picture.
void printPeakMemoryOfDepths()
{
    std::printf("\nPeak memory of loads against the picture's 32-bit working size:\n");
    printPeakMemory("loadImage 24-bit PNG", *picture().pngUri, 1.5);
    printPeakMemory("loadImage 24-bit TIFF", *savedAs(picture().bitmap, FIF_TIFF, "rgb8.tif"), 1.5);
    for (const bool alpha : {false, true}) {
        FIBITMAP* wide = widenedPicture(alpha);
        const std::string kind = alpha ? "RGBA16" : "RGB16";
        const P<IURI> png = savedAs(wide, FIF_PNG, kind + ".png");
        const P<IURI> tiff = savedAs(wide, FIF_TIFF, kind + ".tif");
        FreeImage_Unload(wide);
        printPeakMemory("loadImage " + kind + " PNG", *png, 2.5);
        printPeakMemory("loadImage " + kind + " TIFF", *tiff, 2.5);
        printThumbnailPeakMemory("loadThumbnail " + kind + " PNG", *png, 2.5);
    }
}

std::string bigEndian32(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The CRC of a PNG chunk's type and data.
uint32_t pngCrcOf(const std::string& bytes)
{
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// 81 bytes: a 64 x 64 RGB header, then a text chunk that declares 2 GB and
// holds 40 bytes of it.
std::string pngDeclaringTwoGigabytes()
{
    const std::string header =
        std::string("IHDR") + bigEndian32(64) + bigEndian32(64) + std::string("\x08\x02\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian32(13) + header + bigEndian32(pngCrcOf(header))
        + bigEndian32(0x7FFFFFFF) + "tEXt" + std::string(40, 'x');
}

// The picture's JPEG, its frame made to declare 16000 x 16000 pixels and
// cut 20 bytes after its first scan's header; empty when the file has no
// such frame or scan. The segments are walked by their lengths.
std::string jpegCutAndDeclaring16000(std::string jpeg)
{
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        const auto marker = static_cast<uint8_t>(jpeg[at + 1]);
        const size_t length = (static_cast<uint8_t>(jpeg[at + 2]) << 8) | static_cast<uint8_t>(jpeg[at + 3]);
        if (marker == lvx::jpegBaselineFrame || marker == lvx::jpegProgressiveFrame)
            jpeg.replace(at + 5, 4, std::string("\x3e\x80\x3e\x80", 4));
        if (marker == lvx::jpegStartOfScan)
            return jpeg.substr(0, std::min(jpeg.size(), at + 2 + length + 20));
        at += length + 2;
    }
    return {};
}

void printCostOfFileDeclaringMore(const std::string& name, const std::string& bytes)
{
    const std::string path = picture().folder.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    const P<IURI> file = nativePathToURI(testsupport::fromUtf8(path));
    const SProcessCost load = measureOwnWork(
        [&] { benchmark::DoNotOptimize(picture().tools->loadImage(*file, nullptr)); }, residentBytes());
    const SProcessCost thumbnail = measureOwnWork(
        [&] { benchmark::DoNotOptimize(picture().tools->loadThumbnail(*file, 160)); }, residentBytes());
    std::printf("%s of %zu bytes: loadImage %.3f s, peak %.0f MiB; loadThumbnail %.3f s, peak %.0f MiB\n",
                name.c_str(), bytes.size(), load.wallSeconds, static_cast<double>(load.peakBytes) / (1 << 20),
                thumbnail.wallSeconds, static_cast<double>(thumbnail.peakBytes) / (1 << 20));
}

void printCostsOfFilesDeclaringMore()
{
    std::printf("\nFiles that declare far more than they hold:\n");
    printCostOfFileDeclaringMore("text-chunk-of-2-gb.png", pngDeclaringTwoGigabytes());
    FIBITMAP* const small = makeCameraPhoto(64, 64);
    const std::string smallJpeg = picture().folder.file("small.jpg");
    FreeImage_Save(FIF_JPEG, small, smallJpeg.c_str(), 90);
    FreeImage_Unload(small);
    std::ifstream in(smallJpeg, std::ios::binary);
    const std::string cut = jpegCutAndDeclaring16000(std::string(std::istreambuf_iterator<char>(in), {}));
    if (!cut.empty())
        printCostOfFileDeclaringMore("cut-16000.jpg", cut);
}

// The TIFF files met whose picture or thumbnail cost a gigabyte or more,
// each held to 400 MiB and 5 s for each.
void printCostsOfTiffFaultFiles()
{
    constexpr double mostMebibytes = 400;
    constexpr double mostSeconds = 5;
    std::printf("\nTIFF files met (target <= %.0f MiB and <= %.0f s each, picture and thumbnail):\n", mostMebibytes,
                mostSeconds);
    for (const char* name : {"tif-jpeg-strip-frame-taller-than-strip.tif", "tif-zstd-16000-strips-share-bytes.tif",
                             "tif-12000-one-strip-deflate.tif", "tif-grey-2bit-lzw.tif"}) {
        const std::string path = std::string(PICTURE_FORMATS_TEST_DATA_FOLDER) + "/" + name;
        const P<IURI> file = nativePathToURI(testsupport::fromUtf8(path));
        const SProcessCost load = measureOwnWork(
            [&] { benchmark::DoNotOptimize(picture().tools->loadImage(*file, nullptr)); }, residentBytes());
        const SProcessCost thumbnail = measureOwnWork(
            [&] { benchmark::DoNotOptimize(picture().tools->loadThumbnail(*file, 160)); }, residentBytes());
        const auto mebibytes = [](const SProcessCost& cost) {
            return static_cast<double>(cost.peakBytes) / (1 << 20);
        };
        const bool met = std::max(mebibytes(load), mebibytes(thumbnail)) <= mostMebibytes
            && std::max(load.wallSeconds, thumbnail.wallSeconds) <= mostSeconds;
        std::printf("%s: loadImage %.3f s, peak %.0f MiB; loadThumbnail %.3f s, peak %.0f MiB (%s)\n", name,
                    load.wallSeconds, mebibytes(load), thumbnail.wallSeconds, mebibytes(thumbnail),
                    met ? "met" : "missed");
    }
}

void printResidentAfterPicturesGivenBack()
{
    const std::array<korvo::CSize, 2> sizes = {{{3000, 2000}, {1700, 1400}}};
    std::array<P<IURI>, 2> files;
    for (size_t index = 0; index < sizes.size(); ++index) {
        FIBITMAP* const browsed = makeCameraPhoto(sizes[index].width, sizes[index].height);
        const std::string path = picture().folder.file("browsed" + std::to_string(index) + ".jpg");
        FreeImage_Save(FIF_JPEG, browsed, path.c_str(), 90);
        FreeImage_Unload(browsed);
        files[index] = nativePathToURI(testsupport::fromUtf8(path));
    }
    lvx::releaseUnusedLargeBuffer();
    lvx::releaseUnusedLargeBuffer();
    const int64_t start = residentBytes();
    {
        P<IImage> shown;
        for (size_t count = 0; count < 6; ++count) {
            P<IImage> next = picture().tools->loadImage(*files[count % files.size()], nullptr);
            shown = next;
        }
    }
    lvx::releaseUnusedLargeBuffer();
    lvx::releaseUnusedLargeBuffer();
    std::printf(
        "six pictures of 3000 x 2000 and 1700 x 1400 in turn, given back: resident memory %.1f MiB above the "
        "start\n",
        static_cast<double>(residentBytes() - start) / (1 << 20));
}

}

int main(int argc, char** argv)
{
    setUpStatics();
    lvx::initialiseFreeImage();
    imageScanConverterManager = adopt<IImageScanConverterManager>(new CImageScanConverterManager);
    imageScanConverterManager->addFactory(adopt<IImageScanConverterFactory>(new CRGBAImageScanConverterFactory));
    testsupport::ScopedGlobalSystem system(adopt(new testsupport::CTestSystem));
    // First, while the process has not yet used large blocks of memory.
    printResidentAfterPicturesGivenBack();
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians:\n");
    printRatio(reporter, "loadImage", "loadWithFreeImage", 1.25);
    printRatio(reporter, "loadPngImage", "loadPngWithFreeImage", 1.1);
    printRatio(reporter, "saveImage", "saveWithFreeImage", 1.25);
    printRatio(reporter, "loadThumbnail", "loadWithFreeImage", 0.3);
    printRatio(reporter, "loadRgbaTiff", "loadTiffWithFreeImage", 1.25);
    printRatio(reporter, "loadGreyAlphaTiff", "loadRgbaTiff", 1.25);
    printRatio(reporter, "loadGreyAlpha16Tiff", "loadGreyAlpha16TiffWithFreeImage", 1.0);
    printRatio(reporter, "loadBmpImage", "loadBmpWithFreeImage", 1.0);
    printRatio(reporter, "loadTgaImage", "loadTgaWithFreeImage", 1.0);
    printRatio(reporter, "loadRleTgaImage", "loadRleTgaWithFreeImage", 1.0);
    printRatio(reporter, "rotateJpegLossless", "rotateWithJpegtran", 1.3);
    printRatio(reporter, "enhance", "histogramAndLookup", 4.0);
    printRatio(reporter, "screenJpeg", "findMarkerBytes", 1.5);
    printPeakMemory("loadImage", *picture().jpegUri);
    printPeakMemory("loadGreyAlphaTiff", *tiffPictures().greyAlphaUri);
    printPeakMemory("loadGreyAlpha16Tiff", *tiffPictures().greyAlpha16Uri, 1.2);
    printPeakMemory("loadBmpImage", *ownDecoderPictures().bmpUri, 1.2);
    printPeakMemory("loadTgaImage", *ownDecoderPictures().tgaUri, 1.2);
    printPeakMemory("loadRleTgaImage", *ownDecoderPictures().tgaRleUri, 1.2);
    printPeakMemoryOfDepths();
    printCostsOfFilesDeclaringMore();
    printCostsOfTiffFaultFiles();
    FreeImage_Unload(picture().bitmap);
    picture().tools = nullptr;
    benchmark::Shutdown();
    imageScanConverterManager = nullptr;
    return 0;
}
