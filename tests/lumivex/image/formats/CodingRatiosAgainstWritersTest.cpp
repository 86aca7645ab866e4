// The coding-ratio table against the files that common writers make: for
// every row the picture tools screen, the most compressible honest files of
// tiffcp, ImageMagick and libvips (a picture of one colour, a blank page of
// A4 at 300 dpi, a photo) load whole through the picture tools, with the
// pixels a reference decoder reads from them. Prints a line a file
// (CodingRatioLines.h).
#include "CodingRatioLines.h"
#include "ScreenedCodings.h"
#include "WriterPrograms.h"
#include "lumivex/image/PictureToolsFixture.h"

#include <tiffio.h>

#include <array>
#include <filesystem>
#include <map>

namespace {

using namespace picturetest;
using codingratios::ECoding;

// The photo itself is 240 x 160, and the two photo entries of writerSources declare that same
// size. The reference pixels are read back with the declared size, so a photo of another size
// needs both entries changed with it.
const std::string catPhotoPath = std::string(PICTURE_FORMATS_TEST_DATA_FOLDER) + "/cat-photo-240x160.png";

// Pairs sources with writers: a writer is handed the sources whose input equals its own. The CCITT
// writers below are all bilevel, the rest take colour.
enum class EInput { colour, bilevel };

// A picture the writers are given, as an uncompressed TIFF: of one colour,
// written with libtiff, or the photo, from ImageMagick.
struct SSource {
    // Goes into the printed label but does not identify a source: "blank A4" and "photo" each
    // stand for one colour and one bilevel entry. Files are therefore numbered, and the maps are
    // keyed by the entry's address.
    const char* name;
    EInput input;
    // Also tells a page from the smaller pictures: writeFiles treats a width above 1024 as the A4
    // page. A new source wider than that would be left out for writers with EPage::no.
    int32_t width;
    int32_t height;
    // Red, green and blue; none for the photo.
    std::optional<std::array<uint8_t, 3>> colour;
};

// The fixture's maps and its list of written files hold the addresses of these entries, so loops
// must go over them by reference; a copied entry would not be found in the maps.
const SSource writerSources[] = {
    {"one colour", EInput::colour, 1024, 768, std::array<uint8_t, 3>{200, 120, 40}},
    {"blank A4", EInput::colour, 2480, 3508, std::array<uint8_t, 3>{255, 255, 255}},
    {"photo", EInput::colour, 240, 160, std::nullopt},
    {"black", EInput::bilevel, 1024, 768, std::array<uint8_t, 3>{0, 0, 0}},
    {"blank A4", EInput::bilevel, 2480, 3508, std::array<uint8_t, 3>{255, 255, 255}},
    {"photo", EInput::bilevel, 240, 160, std::nullopt},
};

// What the pixels a file loads with are compared with: the source as
// ImageMagick reads it, where the writer keeps every pixel; else the file
// as ImageMagick reads it, or, for YCbCr, as libtiff's RGBA reader gives it
// (ImageMagick's conversion of YCbCr is a level off libtiff's).
enum class EReference { source, imageMagick, libtiffRgba };

// Whether a writer writes the A4 page too, where the page's size is the
// point: codings whose strips pack tighter the longer they are.
enum class EPage { no, too };

// A writer's call: "{in}" stands for the source's file, "{out}" for the
// file it writes.
struct SWriter {
    // The coding the screen is expected to find in the written file. The test compares the two, so
    // a writer that quietly falls back to another compression fails instead of passing under the
    // wrong row.
    ECoding coding;
    // The program comes first, then its arguments in the order it wants them. The marks stay in
    // place here and are filled in for each source by withFiles.
    std::vector<std::string> arguments;
    const char* extension;
    EInput input = EInput::colour;
    EPage page = EPage::no;
    // The default suits a writer that keeps every pixel. One that loses some, as JPEG does or a
    // reduction to a palette or to greys can, needs another reference, or the comparison would
    // count the writer's own losses as differences.
    EReference reference = EReference::source;
};

// tiffcp wants its options ahead of the file names, so {"-c", "lzw"} becomes tiffcp -c lzw {in}
// {out}.
SWriter tiffcpWriter(ECoding coding, const std::vector<std::string>& options, EPage page,
                     EReference reference = EReference::source, EInput input = EInput::colour)
{
    std::vector<std::string> arguments = {"tiffcp"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"{in}", "{out}"});
    return {coding, arguments, "tif", input, page, reference};
}

// Here the options follow the two file names: {"--compression", "lzw"} becomes vips tiffsave {in}
// {out} --compression lzw.
SWriter vipsTiffWriter(ECoding coding, const std::vector<std::string>& options, EPage page,
                       EReference reference = EReference::source, EInput input = EInput::colour)
{
    std::vector<std::string> arguments = {"vips", "tiffsave", "{in}", "{out}"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return {coding, arguments, "tif", input, page, reference};
}

// ImageMagick's convert writing the extension's format, or the one the
// prefix of the written file names.
SWriter convertWriter(ECoding coding, const std::vector<std::string>& options, const char* extension, EPage page,
                      EReference reference = EReference::source, EInput input = EInput::colour,
                      const std::string& prefix = "")
{
    // The options stand between the input and the output, so that they act on the picture already
    // read and on how it is written. With the prefix "BMP3:" the last argument becomes
    // "BMP3:{out}", which withFiles turns into the prefix followed by the path.
    std::vector<std::string> arguments = {"convert", "{in}"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(prefix + "{out}");
    return {coding, arguments, extension, input, page, reference};
}

const EReference byImageMagick = EReference::imageMagick;
const EInput bilevelInput = EInput::bilevel;
// Tiles of 256 x 256: the 1024 x 768 picture fills 4 x 3 of them, while the 240 x 160 photo covers
// part of a single one. This list and the next must stay above honestWriters, whose initializer
// reads them: objects of one source file are initialized in the order they are defined.
const std::vector<std::string> tiffcpTiles = {"-t", "-w", "256", "-l", "256"};
// More rows in a strip than the tallest source has (3508), so the whole picture becomes one strip,
// the longest run of data a coding can get from it.
const std::vector<std::string> tiffcpOneStrip = {"-r", "16000"};

// Takes the left list by value and extends that copy, so the shared option lists can be joined to
// many writers without changing.
std::vector<std::string> joinedArguments(std::vector<std::string> left, const std::vector<std::string>& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// Each entry gives one file for each source of its input, the A4 page left out unless it asks for
// it: a colour entry with EPage::no gives two files, the colour and the photo, and one with
// EPage::too gives three. The order of the entries decides the numbers in the names of the written
// files.
const SWriter honestWriters[] = {
    tiffcpWriter(ECoding::tiffUncompressed, {"-c", "none"}, EPage::no),
    tiffcpWriter(ECoding::tiffUncompressed, joinedArguments({"-c", "none"}, tiffcpTiles), EPage::no),
    convertWriter(ECoding::tiffUncompressed, {"-compress", "None"}, "tif", EPage::no),
    convertWriter(ECoding::tiffUncompressedSubsampled, {"-colorspace", "YCbCr", "-compress", "None"}, "tif",
                  EPage::no, EReference::libtiffRgba),
    tiffcpWriter(ECoding::tiffPackBits, {"-c", "packbits"}, EPage::too),
    convertWriter(ECoding::tiffPackBits, {"-compress", "RLE"}, "tif", EPage::no),
    vipsTiffWriter(ECoding::tiffPackBits, {"--compression", "packbits"}, EPage::no),
    tiffcpWriter(ECoding::tiffLzw, {"-c", "lzw"}, EPage::too),
    tiffcpWriter(ECoding::tiffLzw, {"-c", "lzw:2"}, EPage::no),
    tiffcpWriter(ECoding::tiffLzw, joinedArguments({"-c", "lzw"}, tiffcpOneStrip), EPage::too),
    tiffcpWriter(ECoding::tiffLzw, joinedArguments({"-c", "lzw"}, tiffcpTiles), EPage::no),
    convertWriter(ECoding::tiffLzw, {"-compress", "LZW"}, "tif", EPage::too),
    vipsTiffWriter(ECoding::tiffLzw, {"--compression", "lzw"}, EPage::too),
    vipsTiffWriter(ECoding::tiffLzw, {"--compression", "lzw", "--tile"}, EPage::no),
    tiffcpWriter(ECoding::tiffDeflate, {"-c", "zip:p9"}, EPage::no),
    tiffcpWriter(ECoding::tiffDeflate, {"-c", "zip:2"}, EPage::no),
    tiffcpWriter(ECoding::tiffDeflate, joinedArguments({"-c", "zip:p9"}, tiffcpOneStrip), EPage::too),
    tiffcpWriter(ECoding::tiffDeflate, joinedArguments({"-c", "zip"}, tiffcpTiles), EPage::no),
    convertWriter(ECoding::tiffDeflate, {"-compress", "Zip", "-quality", "90"}, "tif", EPage::no),
    vipsTiffWriter(ECoding::tiffDeflate, {"--compression", "deflate", "--level", "9"}, EPage::too),
    tiffcpWriter(ECoding::tiffZstd, {"-c", "zstd"}, EPage::no),
    tiffcpWriter(ECoding::tiffZstd, joinedArguments({"-c", "zstd"}, tiffcpOneStrip), EPage::too),
    convertWriter(ECoding::tiffZstd, {"-compress", "Zstd"}, "tif", EPage::no),
    vipsTiffWriter(ECoding::tiffZstd, {"--compression", "zstd"}, EPage::no),
    tiffcpWriter(ECoding::tiffLzma, {"-c", "lzma"}, EPage::no),
    tiffcpWriter(ECoding::tiffLzma, joinedArguments({"-c", "lzma"}, tiffcpOneStrip), EPage::too),
    convertWriter(ECoding::tiffLzma, {"-compress", "LZMA"}, "tif", EPage::no),
    tiffcpWriter(ECoding::tiffJpeg, {"-c", "jpeg", "-r", "16"}, EPage::too, byImageMagick),
    tiffcpWriter(ECoding::tiffJpeg, {"-c", "jpeg:r", "-r", "16"}, EPage::no, byImageMagick),
    convertWriter(ECoding::tiffJpeg, {"-compress", "JPEG"}, "tif", EPage::no, byImageMagick),
    vipsTiffWriter(ECoding::tiffJpeg, {"--compression", "jpeg"}, EPage::no, byImageMagick),
    tiffcpWriter(ECoding::tiffCcittGroup4, {"-c", "g4"}, EPage::no, EReference::source, bilevelInput),
    tiffcpWriter(ECoding::tiffCcittGroup4, joinedArguments({"-c", "g4"}, tiffcpOneStrip), EPage::no,
                 EReference::source, bilevelInput),
    convertWriter(ECoding::tiffCcittGroup4, {"-compress", "Group4"}, "tif", EPage::too, EReference::source,
                  bilevelInput),
    vipsTiffWriter(ECoding::tiffCcittGroup4, {"--compression", "ccittfax4", "--bitdepth", "1"}, EPage::no,
                   EReference::source, bilevelInput),
    tiffcpWriter(ECoding::tiffCcittGroup3, {"-c", "g3"}, EPage::no, EReference::source, bilevelInput),
    tiffcpWriter(ECoding::tiffCcittGroup3, {"-c", "g3:2d"}, EPage::too, EReference::source, bilevelInput),
    convertWriter(ECoding::tiffCcittGroup3, {"-compress", "Fax"}, "tif", EPage::no, EReference::source,
                  bilevelInput),
    // libpng at its highest level, through ImageMagick and libvips.
    convertWriter(ECoding::pngDeflate, {"-define", "png:compression-level=9"}, "png", EPage::no, EReference::source,
                  EInput::colour, "PNG24:"),
    convertWriter(ECoding::pngDeflate, {"-define", "png:compression-level=9"}, "png", EPage::no),
    {ECoding::pngDeflate,
     {"vips", "pngsave", "{in}", "{out}", "--compression", "9"},
     "png",
     EInput::colour,
     EPage::too},
    // ImageMagick writes RLE8 for pictures of up to 256 colours.
    convertWriter(ECoding::bmpRunLength, {"-type", "Palette", "-compress", "RLE"}, "bmp", EPage::too, byImageMagick,
                  EInput::colour, "BMP3:"),
    convertWriter(ECoding::bmpUncompressed, {"-compress", "None"}, "bmp", EPage::no, EReference::source,
                  EInput::colour, "BMP3:"),
    convertWriter(ECoding::tgaRunLength, {"-compress", "RLE"}, "tga", EPage::no),
    convertWriter(ECoding::tgaRunLength, {"-type", "Palette", "-compress", "RLE"}, "tga", EPage::no, byImageMagick),
    convertWriter(ECoding::tgaRunLength, {"-type", "Grayscale", "-compress", "RLE"}, "tga", EPage::no,
                  byImageMagick),
    convertWriter(ECoding::tgaRaw, {"-compress", "None"}, "tga", EPage::no),
};

// The call as printed, the files left out.
std::string writerName(const SWriter& writer)
{
    std::string name;
    for (const std::string& argument : writer.arguments) {
        // An argument that is just a mark is dropped, and one with a prefix keeps the part before
        // its brace: "PNG24:{out}" leaves "PNG24:". That tells apart the two convert calls for
        // PNG, whose options are the same.
        if (argument.find("{in}") == std::string::npos && argument.find("{out}") == std::string::npos)
            name += (name.empty() ? "" : " ") + argument;
        else if (argument != "{in}" && argument != "{out}")
            name += " " + argument.substr(0, argument.find('{'));
    }
    return name;
}

std::vector<std::string> withFiles(const std::vector<std::string>& arguments, const std::string& in,
                                   const std::string& out)
{
    std::vector<std::string> filled;
    // The argument is copied on purpose: the writer's own list keeps its marks for the next
    // source.
    for (std::string argument : arguments) {
        // Looks for the marks inside the argument instead of comparing it whole, because the
        // output mark may follow a prefix. An argument without a mark passes through as it is.
        for (const auto& [mark, path] : {std::pair{std::string("{in}"), in}, std::pair{std::string("{out}"), out}}) {
            if (const size_t at = argument.find(mark); at != std::string::npos)
                argument.replace(at, mark.size(), path);
        }
        filled.push_back(argument);
    }
    return filled;
}

// An uncompressed TIFF of the source's colour: 8-bit RGB, or bilevel with
// 0 for black.
bool writeTiffOfOneColour(const std::string& path, const SSource& source)
{
    // The source must have a colour, since it is dereferenced below; makeSources calls this only
    // for those that do.
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    const bool rgb = source.input == EInput::colour;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(source.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(source.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, rgb ? 8 : 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, rgb ? 3 : 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Strips of 64 rows: 768 rows make 12 strips, and the 3508 rows of the page make 55, the last
    // of 52 rows.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64);
    // One row is built and written for every y, as all rows are alike. For RGB it holds three
    // bytes a pixel, 3072 for a width of 1024.
    std::vector<uint8_t> row;
    for (int32_t x = 0; x < source.width; ++x) {
        if (rgb)
            row.insert(row.end(), source.colour->begin(), source.colour->end());
    }
    // Eight pixels a byte, rounded up to a whole byte: 2480 pixels take 310 bytes. The first
    // component alone decides between black and white, and with MINISBLACK a set bit is white,
    // hence 0xFF.
    if (!rgb)
        row.assign((static_cast<size_t>(source.width) + 7) / 8, (*source.colour)[0] != 0 ? 0xFF : 0);
    bool written = true;
    // The first row that fails ends the loop, yet the file is still closed below, which also frees
    // libtiff's handle.
    for (int32_t y = 0; y < source.height && written; ++y)
        written = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) == 1;
    TIFFClose(tiff);
    return written;
}

// A writer's file of a source, and its pixels as the reference reads them.
struct SWrittenFile {
    // This pointer and the next lead into the two arrays above, which live as long as the program,
    // so copying the struct or growing the list of files leaves them valid.
    const SWriter* writer;
    const SSource* source;
    std::string name;
};

// The calls have an order: makeSources fills the paths and pixels of the sources, writeFiles needs
// those paths and fills the list of files, and files and referenceOf read what both left behind.
class CodingRatiosAgainstWriters : public PictureToolsTest {
protected:
    // Makes each source and reads its pixels; false, with the failure,
    // when a program failed.
    bool makeSources(std::string& failure)
    {
        std::vector<SProgramCall> photoCalls;
        for (const SSource& source : writerSources) {
            // The number is the size of the map before this source is added, so the names run from
            // source-0.tif to source-5.tif in the order of the array.
            const std::string name = "source-" + std::to_string(m_sourcePaths.size()) + ".tif";
            m_sourcePaths[&source] = path(name);
            if (source.colour) {
                // The pixels of a plain colour are known without reading the file back, so these
                // sources need no outside program; the photos go on to the calls below.
                m_sourcePixels[&source] = pictureOfOneColour(source.width, source.height, *source.colour);
                if (!writeTiffOfOneColour(path(name), source)) {
                    failure = "libtiff could not write " + name;
                    return false;
                }
                continue;
            }
            std::vector<std::string> arguments = {"convert", catPhotoPath};
            // The photo is cut to black and white at half brightness here, once, so that the
            // bilevel writers all start from the same pixels and their files can be compared with
            // this source exactly.
            if (source.input == EInput::bilevel)
                arguments.insert(arguments.end(), {"-threshold", "50%", "-type", "Bilevel", "-depth", "1"});
            else
                arguments.insert(arguments.end(), {"-type", "TrueColor", "-depth", "8"});
            arguments.insert(arguments.end(), {"-compress", "None", path(name)});
            photoCalls.push_back({arguments, path(name + ".log")});
        }
        // An entry that holds a text is a failed call, and the first such text becomes the
        // failure. The photos must exist before the calls below can read them.
        for (const std::optional<std::string>& ran : runPrograms(photoCalls)) {
            if (ran) {
                failure = *ran;
                return false;
            }
        }
        std::vector<const SSource*> photos;
        std::vector<SProgramCall> readCalls;
        for (const SSource& source : writerSources) {
            if (!source.colour) {
                photos.push_back(&source);
                readCalls.push_back(imageMagickRgbaCall(m_sourcePaths[&source], m_sourcePaths[&source] + ".rgba"));
            }
        }
        // The results are not looked at here; the step fails below when readRgbaFile returns no
        // pixels for a photo. The ".rgba" name must be the same in both places.
        runPrograms(readCalls);
        for (const SSource* photo : photos) {
            std::optional<SReferencePicture> pixels =
                readRgbaFile(m_sourcePaths[photo] + ".rgba", photo->width, photo->height, failure);
            if (!pixels)
                return false;
            m_sourcePixels[photo] = std::move(*pixels);
        }
        return true;
    }

    // Has every writer write each source it takes; false, with the
    // failure, when a writer failed.
    bool writeFiles(std::string& failure)
    {
        // The calls are gathered first and handed over together, one for each entry added to
        // m_files.
        std::vector<SProgramCall> calls;
        for (const SWriter& writer : honestWriters) {
            for (const SSource& source : writerSources) {
                // Leaves out sources of the other input, and the A4 page for a writer that did not
                // ask for it: 2480 is above 1024, while the other sources are 1024 or 240 wide.
                if (source.input != writer.input || (source.width > 1024 && writer.page == EPage::no))
                    continue;
                // The number is the file's index in m_files, so the name must be made before the
                // entry is added. Names derived from it, such as the log's, are then unique too.
                const std::string name = "written-" + std::to_string(m_files.size()) + "." + writer.extension;
                m_files.push_back({&writer, &source, name});
                calls.push_back(
                    {withFiles(writer.arguments, m_sourcePaths[&source], path(name)), path(name + ".log")});
            }
        }
        for (const std::optional<std::string>& ran : runPrograms(calls)) {
            if (ran) {
                failure = *ran;
                return false;
            }
        }
        // The files that the reference reads: YCbCr through libtiff's RGBA
        // reader first.
        std::vector<SProgramCall> rgbaCalls;
        // Kept apart from rgbaCalls because ImageMagick reads what tiff2rgba writes:
        // written-6.tif, the first YCbCr file, becomes written-6.tif.rgba.tif and then
        // written-6.tif.rgba. The first list must have finished before this one starts.
        std::vector<SProgramCall> readCalls;
        for (const SWrittenFile& file : m_files) {
            if (file.writer->reference == EReference::libtiffRgba)
                rgbaCalls.push_back(
                    {{"tiff2rgba", path(file.name), path(file.name + ".rgba.tif")}, path(file.name + ".rgba.log")});
            // Writers compared with the source need no reading, as makeSources already holds those
            // pixels. Both other references end in the same ".rgba" file, so referenceOf need not
            // tell them apart.
            if (file.writer->reference != EReference::source)
                readCalls.push_back(imageMagickRgbaCall(
                    path(file.name) + (file.writer->reference == EReference::libtiffRgba ? ".rgba.tif" : ""),
                    path(file.name + ".rgba")));
        }
        for (const std::optional<std::string>& ran : runPrograms(rgbaCalls)) {
            if (ran) {
                failure = *ran;
                return false;
            }
        }
        // As with the photos, a failed reading is not reported here but when referenceOf finds no
        // whole pixels for the file.
        runPrograms(readCalls);
        return true;
    }

    const std::vector<SWrittenFile>& files() const { return m_files; }

    // The pixels the file is compared with: the source's, or those the
    // reference read into `read`; null, with the failure, when it did not
    // read them whole.
    const SReferencePicture* referenceOf(const SWrittenFile& file, std::optional<SReferencePicture>& read,
                                         std::string& failure)
    {
        // Points into the fixture's map, where makeSources must have put the pixels: the subscript
        // would otherwise add an empty picture instead of failing.
        if (file.writer->reference == EReference::source)
            return &m_sourcePixels[file.source];
        read = readRgbaFile(path(file.name + ".rgba"), file.source->width, file.source->height, failure);
        // The pointer leads into the caller's `read`, which must outlive its use and not be
        // assigned again meanwhile.
        return read ? &*read : nullptr;
    }

private:
    // Keyed by the address of the entry in writerSources, as is the next map.
    std::map<const SSource*, std::string> m_sourcePaths;
    std::map<const SSource*, SReferencePicture> m_sourcePixels;
    std::vector<SWrittenFile> m_files;
};

TEST_F(CodingRatiosAgainstWriters, honestFilesOfEveryRowLoadWithTheReferencesPixels)
{
    std::string failure;
    // A failed step ends the test here, with the failure as its message, since the later steps
    // need its files.
    ASSERT_TRUE(makeSources(failure)) << failure;
    ASSERT_TRUE(writeFiles(failure)) << failure;
    for (const SWrittenFile& file : files()) {
        const std::string label = writerName(*file.writer) + ", " + file.source->name;
        SCOPED_TRACE(label);
        const std::optional<SScreenedCoding> screened = screenedCoding(path(file.name));
        // Without a screened coding there is nothing to compare or print, so the test stops, while
        // the EXPECT checks let the remaining files run and be printed.
        ASSERT_TRUE(screened);
        EXPECT_EQ(screened->coding, file.writer->coding);
        // Declared inside the loop, so each file gets its own pixels and the reference stays valid
        // until the end of the round.
        std::optional<SReferencePicture> read;
        const SReferencePicture* reference = referenceOf(file, read, failure);
        ASSERT_TRUE(reference) << failure;
        const korvo::P<korvo::gui::IImage> image = tools->loadImage(*uri(file.name), nullptr);
        // The size is checked first because the pixels can only be compared one to one between
        // pictures of equal size.
        const bool whole = image && image->getSize() == korvo::CSize{reference->width, reference->height};
        // The -1 stands for "not compared". It differs from 0, so a picture that did not load
        // whole cannot pass for an equal one.
        const int64_t differing = whole ? pixelsDifferingFrom(*image, *reference) : -1;
        // Printed before the two checks below, so a file that fails them still has its line:
        // "REFUSED" when no picture came back, and "-" for the pixels when it is missing or of
        // another size.
        printRatioLine({screened->coding, label, std::filesystem::file_size(path(file.name)), screened->width,
                        screened->height, screened->storedBytes, screened->units, image ? "loaded" : "REFUSED",
                        !whole               ? "-"
                            : differing == 0 ? "equal"
                                             : std::to_string(differing) + " differ"});
        EXPECT_TRUE(whole);
        EXPECT_EQ(differing, 0);
    }
}

}
