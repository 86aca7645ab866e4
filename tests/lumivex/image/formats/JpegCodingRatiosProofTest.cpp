// The JPEG rows of the coding-ratio table against the files real writers
// make. cjpeg and jpegtran (libjpeg-turbo-progs) write the most compressible
// honest files they can, of one colour, of a blank page and of a photo, in
// every coding they offer: each loads through the picture tools with the
// pixels djpeg decodes. Files crafted just past each row, declaring
// 16000 x 16000 pixels, and the files met in use are refused by the screen
// itself (its own function answers no) before any picture-sized
// allocation. Each test prints its table; the writers must be installed
// (scripts/install-deps), or the tests fail.
#include "DjpegPictures.h"
#include "JpegFaultFiles.h"
#include "JpegWarningFiles.h"
#include "PictureFileBytes.h"

#include "codingratios/CodingRatios.h"
#include "lumivex/image/PictureToolsFixture.h"
#include "lumivex/image/formats/JpegPictureScreen.h"
#include "lumivex/image/formats/JpegScanData.h"

#include "support/FileText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace {

using namespace picturetest;
using codingratios::ECoding;
using korvo::P;
using korvo::gui::IImage;
using lvx::EJpegReading;
using lvx::SJpegScanDemand;

// Red, green and blue samples of 8 bits, row by row from the top.
struct SProofRaster {
    int32_t width = 0;
    int32_t height = 0;
    std::string samples;
};

std::string ppmOf(const SProofRaster& raster)
{
    std::string ppm = "P6\n" + std::to_string(raster.width) + " " + std::to_string(raster.height) + "\n255\n";
    ppm += raster.samples;
    return ppm;
}

SProofRaster oneColourRaster(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue)
{
    SProofRaster raster{width, height, {}};
    raster.samples.resize(static_cast<size_t>(width) * height * 3);
    for (size_t at = 0; at < raster.samples.size(); at += 3) {
        raster.samples[at] = static_cast<char>(red);
        raster.samples[at + 1] = static_cast<char>(green);
        raster.samples[at + 2] = static_cast<char>(blue);
    }
    return raster;
}

// Something like a photo: soft light across the frame, shapes with edges,
// and fine grain, all of it fixed.
SProofRaster photoRaster(int32_t width, int32_t height)
{
    SProofRaster raster{width, height, {}};
    raster.samples.resize(static_cast<size_t>(width) * height * 3);
    std::vector<double> across(static_cast<size_t>(width));
    for (int32_t x = 0; x < width; ++x)
        across[x] = std::sin(static_cast<double>(x) / width * 37);
    size_t at = 0;
    for (int32_t y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / height;
        const double down = std::cos(v * 23);
        for (int32_t x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            const bool inDisc = (u - 0.6) * (u - 0.6) + (v - 0.45) * (v - 0.45) < 0.04;
            const uint32_t hash =
                (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) * 2654435761u;
            const double grain = static_cast<double>(hash >> 27) - 16;
            const double wave = 40 * across[x] * down;
            const double red = (inDisc ? 200 : 90 + 100 * v) + wave + grain;
            const double green = (inDisc ? 70 : 120 + 60 * u) + wave / 2 + grain;
            const double blue = (inDisc ? 50 : 200 - 120 * v) - wave + grain;
            for (const double sample : {red, green, blue})
                raster.samples[at++] = static_cast<char>(std::clamp(sample, 0.0, 255.0));
        }
    }
    return raster;
}

const char* codingName(ECoding coding)
{
    switch (coding) {
    case ECoding::jpegHuffmanSequential:
        return "Huffman sequential";
    case ECoding::jpegHuffmanProgressive:
        return "Huffman progressive";
    case ECoding::jpegArithmeticRowByRow:
        return "arithmetic row by row";
    case ECoding::jpegArithmeticWholePicture:
        return "arithmetic whole picture";
    default:
        return "other";
    }
}

// A ratio of blocks to scan bytes, "-" where there are no bytes.
std::string blocksAByte(uint64_t blocks, uint64_t scanBytes)
{
    if (scanBytes == 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(blocks) / static_cast<double>(scanBytes));
    return text;
}

void printProofHeading()
{
    std::printf("%-19s %-70s %8s %10s %8s %8s %9s %4s %9s %6s %-7s %s\n", "coding", "writer and options", "bytes",
                "declared", "scan B", "blocks", "blocks/B", "asks", "asked/B", "bound", "result", "pixels");
}

// The file's row: its scan bytes, the blocks of its picture and the ratio
// they reach, the blocks the screen asks for (all, or a sixteenth) and
// their ratio, the row's bound (blocks a byte), and what became of it.
void printProofRow(const std::string& writer, const std::string& bytes, const SJpegScanDemand& demand,
                   korvo::CSize declared, const char* result, const std::string& pixels)
{
    const codingratios::SCodingRatio& row = codingratios::codingRatio(demand.coding);
    const std::string size = std::to_string(declared.width) + "x" + std::to_string(declared.height);
    const std::string asks = demand.demandedBlocks == demand.pictureBlocks ? "all" : "1/16";
    std::printf("%-19s %-70s %8zu %10s %8llu %8llu %9s %4s %9s %6llu %-7s %s\n", codingName(demand.coding),
                writer.c_str(), bytes.size(), size.c_str(), static_cast<unsigned long long>(demand.scanBytes),
                static_cast<unsigned long long>(demand.pictureBlocks),
                blocksAByte(demand.pictureBlocks, demand.scanBytes).c_str(), asks.c_str(),
                blocksAByte(demand.demandedBlocks, demand.scanBytes).c_str(),
                static_cast<unsigned long long>(row.units / row.bytes), result, pixels.c_str());
    std::fflush(stdout);
}

// The frame's size in a file (its first frame).
korvo::CSize declaredSizeOf(const std::string& jpeg)
{
    for (size_t at = 2; at + 8 < jpeg.size(); ++at) {
        const auto code = static_cast<uint8_t>(jpeg[at + 1]);
        if (static_cast<uint8_t>(jpeg[at]) == 0xFF && code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8
            && code != 0xCC) {
            const auto byteAt = [&](size_t offset) { return static_cast<uint8_t>(jpeg[at + offset]); };
            return {byteAt(7) << 8 | byteAt(8), byteAt(5) << 8 | byteAt(6)};
        }
    }
    return {};
}

// The file's frame made to declare the size, and its scans' entropy-coded
// data replaced: the first scan's by `firstScanBytes` bytes, the others'
// by none; the markers and tables kept. `frameCode`, when not 0, replaces
// the frame's marker. Empty when the file is not laid out as a writer lays
// it out.
std::string craftedFrom(const std::string& jpeg, korvo::CSize declared, size_t firstScanBytes, uint8_t frameCode = 0)
{
    std::string crafted = jpeg.substr(0, 2);
    bool scanned = false;
    size_t at = 2;
    while (at + 2 <= jpeg.size() && static_cast<uint8_t>(jpeg[at]) == 0xFF) {
        const auto code = static_cast<uint8_t>(jpeg[at + 1]);
        if (code == 0xD9)
            return crafted + bytesOf({0xFF, 0xD9});
        if (at + 4 > jpeg.size())
            break;
        const size_t length = static_cast<uint8_t>(jpeg[at + 2]) << 8 | static_cast<uint8_t>(jpeg[at + 3]);
        std::string segment = jpeg.substr(at, 2 + length);
        at += 2 + length;
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            segment.replace(
                5, 4,
                bytesOf({declared.height >> 8, declared.height & 0xFF, declared.width >> 8, declared.width & 0xFF}));
            if (frameCode != 0)
                segment[1] = static_cast<char>(frameCode);
        }
        crafted += segment;
        if (code != 0xDA)
            continue;
        // No FF in the data: the decoder would read it as a marker.
        crafted += std::string(scanned ? 0 : firstScanBytes, '\x11');
        scanned = true;
        // A writer's scan data ends at the first FF that a byte other than
        // 00 or a restart's code follows.
        for (; at + 1 < jpeg.size(); ++at) {
            const auto next = static_cast<uint8_t>(jpeg[at + 1]);
            if (static_cast<uint8_t>(jpeg[at]) == 0xFF && next != 0 && (next < 0xD0 || next > 0xD7))
                break;
        }
    }
    return {};
}

// Samples of no pattern, all of them fixed.
SProofRaster noiseRaster(int32_t width, int32_t height)
{
    SProofRaster raster{width, height, {}};
    raster.samples.resize(static_cast<size_t>(width) * height * 3);
    uint32_t state = 2463534242u;
    for (char& sample : raster.samples) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        sample = static_cast<char>(state >> 24);
    }
    return raster;
}

// A writer's file with only the size its frame declares changed.
std::string declaringSize(std::string jpeg, korvo::CSize declared)
{
    for (size_t at = 2; at + 9 <= jpeg.size() && static_cast<uint8_t>(jpeg[at]) == 0xFF;) {
        const auto code = static_cast<uint8_t>(jpeg[at + 1]);
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            jpeg.replace(
                at + 5, 4,
                bytesOf({declared.height >> 8, declared.height & 0xFF, declared.width >> 8, declared.width & 0xFF}));
            return jpeg;
        }
        at += 2 + (static_cast<uint8_t>(jpeg[at + 2]) << 8 | static_cast<uint8_t>(jpeg[at + 3]));
    }
    return {};
}

class JpegCodingRatiosProof : public PictureToolsTest {
protected:
    // The file a writer's command makes from `source`; the scan scripts
    // are named as "@script" and lie in the test's folder.
    std::string written(const std::string& writer, const std::vector<std::string>& options,
                        const std::string& source, const std::string& name)
    {
        std::string command = writer;
        for (const std::string& option : options)
            command += " " + (option.front() == '@' ? path(option.substr(1)) : option);
        EXPECT_TRUE(ranJpegTool(command + " -outfile '" + path(name) + "' '" + source + "'"))
            << command << ": the writer failed or is missing";
        return testsupport::readText(path(name));
    }

    void writeScanScripts()
    {
        const struct {
            const char* name;
            const char* script;
        } scripts[] = {
            {"sequential-interleaved.txt", "0 1 2: 0 63 0 0;"},
            {"sequential-one-per-component.txt", "0: 0 63 0 0; 1: 0 63 0 0; 2: 0 63 0 0;"},
            {"sequential-partly-interleaved.txt", "0 1: 0 63 0 0; 2: 0 63 0 0;"},
            {"progressive-interleaved-dc.txt", "0 1 2: 0 0 0 0; 0: 1 63 0 0; 1: 1 63 0 0; 2: 1 63 0 0;"},
            {"progressive-one-per-component.txt",
             "0: 0 0 0 0; 1: 0 0 0 0; 2: 0 0 0 0; 0: 1 63 0 0; 1: 1 63 0 0; 2: 1 63 0 0;"},
        };
        for (const auto& script : scripts)
            testsupport::writeText(path(script.name), script.script);
    }

    // Loads the file as picture and thumbnail, and compares the picture
    // with djpeg's pixels of it, which must be the same: djpeg and
    // libturbojpeg are one library, with the same inverse DCT, upsampling
    // and block smoothing. Prints its row.
    void expectLoadedAsDjpegDecodesIt(const std::string& writer, const std::string& name, bool cut = false)
    {
        SCOPED_TRACE(writer);
        const std::string jpeg = testsupport::readText(path(name));
        const auto file = std::span(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size());
        const std::optional<SJpegScanDemand> demand = lvx::jpegScanDemandOf(file, EJpegReading::pixels);
        ASSERT_TRUE(demand);
        // A whole file can be turned too: the turn holds every block to the
        // row. An arithmetic one is held to the bound of the whole picture's
        // coefficients then, which one of one colour passes (and is saved
        // turned another way).
        if (!cut && demand->coding != ECoding::jpegArithmeticRowByRow) {
            EXPECT_TRUE(lvx::jpegFileCanFillPicture(file, EJpegReading::coefficients));
        }
        bool damaged = !cut;
        const P<IImage> picture = tools->loadImage(*uri(name), nullptr, &damaged);
        EXPECT_TRUE(tools->loadThumbnail(*uri(name), 80));
        // djpeg says 2 of a file it decoded with warnings.
        ASSERT_TRUE(
            ranJpegTool("djpeg -pnm -outfile '" + path("reference.pnm") + "' '" + path(name) + "' 2>/dev/null",
                        {0, cut ? 2 : 0}))
            << "djpeg failed or is missing";
        std::string pixels = "-";
        if (picture) {
            EXPECT_EQ(damaged, cut);
            const std::optional<SPixelDistance> distance = distanceFromPnm(*picture, path("reference.pnm"));
            ASSERT_TRUE(distance) << "djpeg's picture is of another size";
            EXPECT_EQ(distance->pixels, 0) << "largest difference " << distance->largest;
            pixels = distance->pixels == 0 ? "equal" : std::to_string(distance->pixels) + " differ";
        }
        EXPECT_TRUE(picture);
        printProofRow(writer, jpeg, *demand, declaredSizeOf(jpeg), picture ? "loaded" : "REFUSED", pixels);
    }

    // The screen refuses the file, and so do picture and thumbnail.
    void expectRefusedByTheScreen(const std::string& name, const std::string& jpeg)
    {
        SCOPED_TRACE(name);
        const auto file = std::span(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size());
        const std::optional<SJpegScanDemand> demand = lvx::jpegScanDemandOf(file, EJpegReading::pixels);
        ASSERT_TRUE(demand);
        // Asked first: a file the screen let through would cost gigabytes.
        ASSERT_FALSE(lvx::jpegFileCanFillPicture(file, EJpegReading::pixels));
        testsupport::writeText(path("past.jpg"), jpeg);
        const P<IImage> picture = tools->loadImage(*uri("past.jpg"), nullptr);
        const P<IImage> thumbnail = tools->loadThumbnail(*uri("past.jpg"), 80);
        EXPECT_FALSE(picture);
        EXPECT_FALSE(thumbnail);
        printProofRow(name, jpeg, *demand, declaredSizeOf(jpeg), picture || thumbnail ? "LOADED" : "refused", "-");
    }
};

// Regression: a one-colour arithmetic file (cjpeg -arithmetic, 214 bytes
// for 6000 x 4000 pixels) was refused, its coding held to Huffman's bound;
// the others are the writers' best in every coding they offer.
TEST_F(JpegCodingRatiosProof, loadsTheMostCompressibleFilesOfTheWritersAsDjpegDecodesThem)
{
    writeScanScripts();
    using SOptionLists = std::vector<std::vector<std::string>>;
    const SOptionLists everyCjpegOption = {
        {},
        {"-optimize"},
        {"-optimize", "-restart", "1"},
        {"-optimize", "-sample", "1x1"},
        {"-optimize", "-grayscale"},
        {"-arithmetic"},
        {"-arithmetic", "-restart", "1"},
        {"-arithmetic", "-grayscale"},
        {"-progressive"},
        {"-progressive", "-arithmetic"},
        {"-optimize", "-scans", "@sequential-interleaved.txt"},
        {"-optimize", "-scans", "@sequential-one-per-component.txt"},
        {"-optimize", "-scans", "@sequential-partly-interleaved.txt"},
        {"-optimize", "-scans", "@progressive-interleaved-dc.txt"},
        {"-optimize", "-scans", "@progressive-one-per-component.txt"},
    };
    // Arithmetic files whose decoder keeps the whole picture, by scan
    // scripts of one's own: of a photo they load; of one colour they are
    // packed tighter than the writers' own progressive files and refused
    // (refusesFilesJustPastEachRow).
    SOptionLists photoCjpegOptions = everyCjpegOption;
    photoCjpegOptions.push_back({"-arithmetic", "-scans", "@sequential-one-per-component.txt"});
    photoCjpegOptions.push_back({"-arithmetic", "-scans", "@progressive-interleaved-dc.txt"});
    // Of cjpeg's file with its defaults.
    const SOptionLists everyJpegtranOption = {
        {"-optimize"},
        {"-progressive"},
        {"-arithmetic"},
        {"-progressive", "-arithmetic"},
        {"-optimize", "-scans", "@sequential-one-per-component.txt"},
    };
    // Of the large page, each coding and layout of scans at its tightest.
    const SOptionLists tightestCjpegOptions = {
        {},
        {"-optimize"},
        {"-optimize", "-grayscale"},
        {"-arithmetic"},
        {"-arithmetic", "-grayscale"},
        {"-progressive"},
        {"-progressive", "-arithmetic"},
        {"-optimize", "-scans", "@sequential-one-per-component.txt"},
        {"-optimize", "-scans", "@progressive-interleaved-dc.txt"},
    };
    const SOptionLists tightestJpegtranOptions = {{"-optimize"}, {"-arithmetic"}};
    const struct {
        const char* name;
        SProofRaster raster;
        const SOptionLists& cjpegOptions;
        const SOptionLists& jpegtranOptions;
    } pictures[] = {
        {"one colour", oneColourRaster(1600, 1200, 200, 120, 40), everyCjpegOption, everyJpegtranOption},
        {"blank A4 page at 300 dpi", oneColourRaster(2480, 3508, 255, 255, 255), tightestCjpegOptions,
         tightestJpegtranOptions},
        {"photo", photoRaster(1024, 768), photoCjpegOptions, everyJpegtranOption},
    };
    const auto optionText = [](const std::vector<std::string>& options) {
        std::string text;
        for (const std::string& option : options)
            text += " " + (option.front() == '@' ? option.substr(1) : option);
        return text;
    };
    printProofHeading();
    for (const auto& picture : pictures) {
        testsupport::writeText(path("picture.ppm"), ppmOf(picture.raster));
        written("cjpeg", {}, path("picture.ppm"), "cjpeg.jpg");
        for (const auto& options : picture.cjpegOptions) {
            const std::string writer = std::string(picture.name) + ": cjpeg" + optionText(options);
            written("cjpeg", options, path("picture.ppm"), "written.jpg");
            expectLoadedAsDjpegDecodesIt(writer, "written.jpg");
        }
        for (const auto& options : picture.jpegtranOptions) {
            const std::string writer = std::string(picture.name) + ": jpegtran" + optionText(options);
            written("jpegtran", options, path("cjpeg.jpg"), "written.jpg");
            expectLoadedAsDjpegDecodesIt(writer, "written.jpg");
        }
    }
    // As the checker found it: 6000 x 4000 pixels of one colour.
    testsupport::writeText(path("picture.ppm"), ppmOf(oneColourRaster(6000, 4000, 200, 120, 40)));
    written("cjpeg", {"-arithmetic"}, path("picture.ppm"), "written.jpg");
    expectLoadedAsDjpegDecodesIt("one colour 6000x4000: cjpeg -arithmetic", "written.jpg");
}

// A half-downloaded camera picture shows what it holds: cut files load
// (damaged) with djpeg's pixels as long as their first scan can fill a
// sixteenth of the picture, whatever it shows.
TEST_F(JpegCodingRatiosProof, loadsCutFilesThatCanShowASixteenthOfTheirPicture)
{
    const struct {
        const char* name;
        SProofRaster raster;
        std::vector<std::string> options;
    } pictures[] = {
        {"24 MP photo", photoRaster(6000, 4000), {}},
        {"blank A4 page", oneColourRaster(2480, 3508, 255, 255, 255), {"-optimize"}},
    };
    printProofHeading();
    for (const auto& picture : pictures) {
        testsupport::writeText(path("picture.ppm"), ppmOf(picture.raster));
        const std::string jpeg = written("cjpeg", picture.options, path("picture.ppm"), "whole.jpg");
        for (const int percent : {50, 10}) {
            const std::string name = std::string(picture.name) + ": cjpeg" + (picture.options.empty() ? "" : " ")
                + (picture.options.empty() ? "" : picture.options.front()) + ", cut at " + std::to_string(percent)
                + " %";
            testsupport::writeText(path("cut.jpg"), jpeg.substr(0, jpeg.size() * percent / 100));
            expectLoadedAsDjpegDecodesIt(name, "cut.jpg", true);
        }
    }
}

// Regression: a sequential file whose first scan holds one component of
// three (703 bytes, 16000 x 16000) made the decoder keep every block's
// coefficients, 2.5 GB, since the screen asked its first scan for one row of
// blocks; a cut baseline file of a few hundred bytes cost a gigabyte for a
// grey picture of which it held a sliver. Each row's crafted file is
// refused a byte short of its bound, and let through at it.
TEST_F(JpegCodingRatiosProof, refusesFilesJustPastEachRow)
{
    writeScanScripts();
    const korvo::CSize huge{16000, 16000};
    // Blocks of 16000 x 16000 pixels: chroma halved both ways, grey, every
    // component whole.
    constexpr uint64_t halvedChroma = 2000 * 2000 + 2 * 1000 * 1000;
    constexpr uint64_t grey = 2000 * 2000;
    constexpr uint64_t fullChroma = 3 * 2000 * 2000;
    testsupport::writeText(path("picture.ppm"), ppmOf(oneColourRaster(64, 64, 200, 120, 40)));
    const struct {
        const char* name;
        std::vector<std::string> options;
        ECoding coding;
        // Of the picture's blocks, those the scans must hold.
        uint64_t demandedBlocks;
    } rows[] = {
        {"cjpeg -optimize", {"-optimize"}, ECoding::jpegHuffmanSequential, halvedChroma / 16},
        {"cjpeg -optimize -grayscale", {"-optimize", "-grayscale"}, ECoding::jpegHuffmanSequential, grey / 16},
        {"cjpeg -optimize -sample 1x1 -scans sequential-one-per-component",
         {"-optimize", "-sample", "1x1", "-scans", "@sequential-one-per-component.txt"},
         ECoding::jpegHuffmanSequential,
         fullChroma},
        {"cjpeg -optimize -scans sequential-partly-interleaved",
         {"-optimize", "-scans", "@sequential-partly-interleaved.txt"},
         ECoding::jpegHuffmanSequential,
         halvedChroma},
        {"cjpeg -progressive", {"-progressive"}, ECoding::jpegHuffmanProgressive, halvedChroma},
        {"cjpeg -optimize -scans progressive-one-per-component",
         {"-optimize", "-scans", "@progressive-one-per-component.txt"},
         ECoding::jpegHuffmanProgressive,
         halvedChroma},
        {"cjpeg -arithmetic", {"-arithmetic"}, ECoding::jpegArithmeticRowByRow, halvedChroma},
        {"cjpeg -arithmetic -sample 1x1 -scans sequential-one-per-component",
         {"-arithmetic", "-sample", "1x1", "-scans", "@sequential-one-per-component.txt"},
         ECoding::jpegArithmeticWholePicture,
         fullChroma},
        {"cjpeg -progressive -arithmetic",
         {"-progressive", "-arithmetic"},
         ECoding::jpegArithmeticWholePicture,
         halvedChroma},
    };
    printProofHeading();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string jpeg = written("cjpeg", row.options, path("picture.ppm"), "small.jpg");
        const codingratios::SCodingRatio& ratio = codingratios::codingRatio(row.coding);
        const uint64_t leastBytes = (row.demandedBlocks * ratio.bytes + ratio.units - 1) / ratio.units;
        const std::string atTheRow = craftedFrom(jpeg, huge, leastBytes);
        const std::string pastTheRow = craftedFrom(jpeg, huge, leastBytes - 1);
        ASSERT_FALSE(atTheRow.empty() || pastTheRow.empty());
        const std::optional<SJpegScanDemand> demand = lvx::jpegScanDemandOf(
            std::span(reinterpret_cast<const uint8_t*>(pastTheRow.data()), pastTheRow.size()), EJpegReading::pixels);
        ASSERT_TRUE(demand);
        EXPECT_EQ(demand->coding, row.coding);
        EXPECT_EQ(demand->demandedBlocks, row.demandedBlocks);
        // Not loaded: it would cost a gigabyte. The screen's ratio lets it
        // through (an arithmetic one is held to more then).
        const std::optional<SJpegScanDemand> atTheRowDemand = lvx::jpegScanDemandOf(
            std::span(reinterpret_cast<const uint8_t*>(atTheRow.data()), atTheRow.size()), EJpegReading::pixels);
        ASSERT_TRUE(atTheRowDemand);
        EXPECT_TRUE(codingratios::codingCanHold(atTheRowDemand->coding, atTheRowDemand->scanBytes,
                                                atTheRowDemand->demandedBlocks));
        expectRefusedByTheScreen(std::string("crafted past: ") + row.name, pastTheRow);
    }
    const std::string baseline = written("cjpeg", {}, path("picture.ppm"), "small.jpg");
    expectRefusedByTheScreen("crafted: cjpeg, its frame made lossless (C3)",
                             craftedFrom(baseline, huge, 1 << 20, 0xC3));
    // As met in use.
    const std::string blankPage = [&] {
        testsupport::writeText(path("page.ppm"), ppmOf(oneColourRaster(2480, 3508, 255, 255, 255)));
        return written("cjpeg", {"-optimize"}, path("page.ppm"), "page.jpg");
    }();
    const struct {
        const char* name;
        std::string bytes;
    } found[] = {
        {"met: sequential, first scan of 1 component of 3", jpegFaultFile(sequentialOneScanPerComponent16000)},
        {"met: baseline cut 20 bytes into its scan", jpegFaultFile(cutBaseline16000)},
        {"met: progressive, 300 bytes of DC", jpegFaultFile(progressive16000With300Bytes)},
        {"met: progressive grey, 6 scans", jpegFaultFile(progressiveGrey16000)},
        {"met: arithmetic progressive, 10 bytes of DC", jpegFaultFile(arithmeticProgressive16000With10Bytes)},
        {"blank A4 page: cjpeg -optimize, cut at 5 %", blankPage.substr(0, blankPage.size() / 20)},
    };
    for (const auto& file : found)
        expectRefusedByTheScreen(file.name, file.bytes);
    // Arithmetic, every block kept, packed tighter than 8 blocks a byte by
    // scan scripts of one's own.
    testsupport::writeText(path("picture.ppm"), ppmOf(oneColourRaster(1600, 1200, 200, 120, 40)));
    for (const char* script : {"@sequential-one-per-component.txt", "@progressive-interleaved-dc.txt"}) {
        const std::string tight =
            written("cjpeg", {"-arithmetic", "-scans", script}, path("picture.ppm"), "tight.jpg");
        expectRefusedByTheScreen(std::string("one colour: cjpeg -arithmetic -scans ") + (script + 1), tight);
    }
    EXPECT_TRUE(log->entries.empty());
}

// Regression: a 64 x 64 arithmetic picture of noise, 901 bytes, its frame
// made to declare 16000 x 16000, loaded as 1.26 GB of the pattern the
// decoder makes of the zeros past its data's end, unwarned; also with a
// restart marker put before its end, whose interval the decoder fills alike.
// The zeros past the data of a page of one colour, or of the blank below a
// letterhead, make the page's colour.
TEST_F(JpegCodingRatiosProof, takesRowsDecodedPastArithmeticDataOnlyOfOneColour)
{
    const korvo::CSize huge{16000, 16000};
    const auto pageWithBand = [](int32_t side, int32_t bandRows, bool photoInBand) {
        SProofRaster page = oneColourRaster(side, side, 250, 250, 245);
        const SProofRaster band =
            photoInBand ? photoRaster(side, bandRows) : oneColourRaster(side, bandRows, 30, 60, 160);
        page.samples.replace(0, band.samples.size(), band.samples);
        return page;
    };
    // A dark line every 400 rows.
    SProofRaster ruledPage = oneColourRaster(1600, 2400, 250, 250, 245);
    for (size_t row = 399; row < 2400; row += 400)
        ruledPage.samples.replace(row * 1600 * 3, size_t{1600} * 3, std::string(size_t{1600} * 3, '\x20'));
    const auto withRestartBeforeTheEnd = [](std::string jpeg) { return jpeg.insert(jpeg.size() - 2, "\xFF\xD0"); };
    // Restart markers in their turn, each for an interval of no data, up to
    // past a sixteenth of 16000 rows.
    const auto withEmptyIntervals = [](std::string jpeg) {
        int restarts = 0;
        for (size_t at = 0; at + 1 < jpeg.size(); ++at) {
            const auto code = static_cast<uint8_t>(jpeg[at + 1]);
            if (static_cast<uint8_t>(jpeg[at]) == 0xFF && code >= 0xD0 && code <= 0xD7)
                ++restarts;
        }
        std::string markers;
        for (int marker = restarts; marker < restarts + 20000; ++marker)
            markers += std::string("\xFF") + static_cast<char>(0xD0 + marker % 8);
        return jpeg.insert(jpeg.size() - 2, markers);
    };
    // Of each crafted row: the writer's file made to declare 16000 x 16000,
    // after `edit` where there is one.
    const struct {
        const char* name;
        SProofRaster raster;
        std::vector<std::string> options;
        bool crafted;
        std::function<std::string(std::string)> edit;
    } rows[] = {
        {"crafted: noise 64x64, cjpeg -arithmetic", noiseRaster(64, 64), {"-arithmetic"}, true, {}},
        {"crafted: noise 64x64, cjpeg -arithmetic -grayscale",
         noiseRaster(64, 64),
         {"-arithmetic", "-grayscale"},
         true,
         {}},
        {"crafted: noise 64x64, cjpeg -arithmetic -sample 1x1",
         noiseRaster(64, 64),
         {"-arithmetic", "-sample", "1x1"},
         true,
         {}},
        {"crafted: noise 64x64, cjpeg -arithmetic -restart 1",
         noiseRaster(64, 64),
         {"-arithmetic", "-restart", "1"},
         true,
         {}},
        {"crafted: noise 64x64, cjpeg -arithmetic -restart 65535B, a restart before its end",
         noiseRaster(64, 64),
         {"-arithmetic", "-restart", "65535B"},
         true,
         withRestartBeforeTheEnd},
        {"crafted: noise 64x64, cjpeg -arithmetic -restart 1, 20000 restarts of no data before its end",
         noiseRaster(64, 64),
         {"-arithmetic", "-restart", "1"},
         true,
         withEmptyIntervals},
        {"one colour 1600x1200: cjpeg -arithmetic",
         oneColourRaster(1600, 1200, 40, 90, 200),
         {"-arithmetic"},
         false,
         {}},
        {"page 2000x2000, a band of 80 rows atop: cjpeg -arithmetic",
         pageWithBand(2000, 80, true),
         {"-arithmetic"},
         false,
         {}},
        {"page 2000x2000, a band of 80 rows atop: cjpeg -arithmetic -restart 1",
         pageWithBand(2000, 80, true),
         {"-arithmetic", "-restart", "1"},
         false,
         {}},
        {"page 2400x2400, a band of 64 rows atop: cjpeg -arithmetic -sample 1x1",
         pageWithBand(2400, 64, true),
         {"-arithmetic", "-sample", "1x1"},
         false,
         {}},
        {"ruled page 1600x2400: cjpeg -arithmetic", ruledPage, {"-arithmetic"}, false, {}},
        {"page 3200x3200, a blue band of 128 rows atop: cjpeg -arithmetic",
         pageWithBand(3200, 128, false),
         {"-arithmetic"},
         false,
         {}},
        {"page 3200x3200, a blue band of 128 rows atop: cjpeg -arithmetic -restart 1",
         pageWithBand(3200, 128, false),
         {"-arithmetic", "-restart", "1"},
         false,
         {}},
    };
    printProofHeading();
    for (const auto& row : rows) {
        testsupport::writeText(path("picture.ppm"), ppmOf(row.raster));
        const std::string jpeg = written("cjpeg", row.options, path("picture.ppm"), "written.jpg");
        if (!row.crafted) {
            expectLoadedAsDjpegDecodesIt(row.name, "written.jpg");
            continue;
        }
        const std::string crafted = declaringSize(row.edit ? row.edit(jpeg) : jpeg, huge);
        ASSERT_FALSE(crafted.empty());
        expectRefusedByTheScreen(row.name, crafted);
    }
    // Data that stops decoding, or a file cut short: the decoder fills the
    // rest of the picture, with one colour or not.
    testsupport::writeText(path("picture.ppm"), ppmOf(photoRaster(64, 64)));
    const std::string photo = written("cjpeg", {"-arithmetic"}, path("picture.ppm"), "photo.jpg");
    testsupport::writeText(path("picture.ppm"), ppmOf(oneColourRaster(64, 64, 40, 90, 200)));
    const std::string oneColour = written("cjpeg", {"-arithmetic"}, path("picture.ppm"), "one-colour.jpg");
    const std::string badCode = withScanByteCleared(photo, JWRN_ARITH_BAD_CODE, false);
    ASSERT_FALSE(badCode.empty());
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"photo 64x64 declared 16000x16000, a bad arithmetic code", declaringSize(badCode, huge)},
        {"photo 64x64 declared 16000x16000, cut in its scan",
         declaringSize(photo.substr(0, photo.size() * 2 / 3), huge)},
        {"one colour 64x64 declared 4000x4000, without its end marker",
         declaringSize(oneColour.substr(0, oneColour.size() - 2), {4000, 4000})},
    };
    for (const auto& file : damaged)
        expectRefusedByTheScreen(file.name, file.bytes);
    EXPECT_TRUE(log->entries.empty());
}

// Regression: sequential arithmetic files of 16000 x 16000 grey pixels and a
// few hundred bytes each, as fuzzing met them, loaded as 256 megapixels
// decoded from zeros, at 1.26 GB: bytes past those of a picture of one
// colour let the row-by-row bound grow with them. Refused on every road,
// and the file is not turned.
TEST_F(JpegCodingRatiosProof, refusesTightArithmeticFilesPastTheOneColourPicture)
{
    const char* const files[] = {
        // Met: djpeg warns "Invalid SOS parameters for sequential JPEG".
        "jpg-arithmetic-16000-grey-bad-scan-header.jpg",
        // Met: djpeg decodes the first frame, then stops at a second one.
        "jpg-arithmetic-16000-grey-two-frames.jpg",
        // cjpeg -arithmetic of one grey: 3 bytes of scan data.
        "jpg-arithmetic-16000-grey-one-colour.jpg",
        // The same with 400 pixels of noise atop: 966 bytes of scan data.
        "jpg-arithmetic-16000-grey-noise-atop.jpg",
    };
    printProofHeading();
    for (const char* name : files) {
        const std::string jpeg = testsupport::readText(std::string(PICTURE_FORMATS_TEST_DATA_FOLDER "/") + name);
        ASSERT_FALSE(jpeg.empty()) << name;
        expectRefusedByTheScreen(name, jpeg);
        testsupport::writeText(path("turned.jpg"), jpeg);
        EXPECT_FALSE(tools->rotateJpegLossless(*uri("turned.jpg"), 90)) << name;
        EXPECT_EQ(testsupport::readText(path("turned.jpg")), jpeg) << name;
    }
}

// The lossless turn reads every block of the picture whatever the coding:
// a cut file whose first scan can fill a sixteenth of its picture, which
// loads, is not turned unless its scans can fill every block, and the file
// stays as it is (the picture is saved turned another way).
TEST_F(JpegCodingRatiosProof, turnsOnlyFilesWhoseScansCanFillEveryBlock)
{
    testsupport::writeText(path("picture.ppm"), ppmOf(oneColourRaster(64, 64, 200, 120, 40)));
    const std::string jpeg = written("cjpeg", {"-optimize"}, path("picture.ppm"), "small.jpg");
    // 16000 x 16000, chroma halved: 6,000,000 blocks, 4 a byte.
    const size_t leastBytes = 1500000;
    const std::string atTheRow = craftedFrom(jpeg, {16000, 16000}, leastBytes);
    const std::string pastTheRow = craftedFrom(jpeg, {16000, 16000}, leastBytes - 1);
    ASSERT_FALSE(atTheRow.empty() || pastTheRow.empty());
    const auto spanOf = [](const std::string& bytes) {
        return std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    EXPECT_TRUE(lvx::jpegFileCanFillPicture(spanOf(pastTheRow), EJpegReading::pixels));
    EXPECT_TRUE(lvx::jpegFileCanFillPicture(spanOf(atTheRow), EJpegReading::coefficients));
    ASSERT_FALSE(lvx::jpegFileCanFillPicture(spanOf(pastTheRow), EJpegReading::coefficients));
    testsupport::writeText(path("past.jpg"), pastTheRow);
    EXPECT_FALSE(tools->rotateJpegLossless(*uri("past.jpg"), 90));
    EXPECT_EQ(testsupport::readText(path("past.jpg")), pastTheRow);
    // A whole file is turned.
    EXPECT_TRUE(tools->rotateJpegLossless(*uri("small.jpg"), 90));
    EXPECT_NE(testsupport::readText(path("small.jpg")), jpeg);
}

}
