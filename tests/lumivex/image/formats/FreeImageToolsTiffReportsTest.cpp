#include "JpegWarningFiles.h"
#include "PictureFormFixture.h"
#include "lumivex/image/formats/TiffReports.h"

#include <algorithm>
#include <functional>
#include <tiffio.h>

namespace {

using namespace picturetest;

class FreeImageToolsTiffReports : public PictureFormTest {};

// A picture file another writer made, kept beside the tests.
std::string fixtureFile(const char* name)
{
    return testsupport::readText(std::string(PICTURE_FORMATS_TEST_DATA_FOLDER "/") + name);
}

constexpr uint16_t shortField = 3;

struct SDecodedPicture {
    Pixels pixels;
    int32_t width = 0;
    int32_t alphaBits = 0;
};

// The picture of a TIFF of grey (1, 8 or 16 bits, black is 0) with or
// without an alpha, or of 8-bit RGB, as libtiff decodes its rows; 16-bit
// samples by their high byte.
SDecodedPicture libtiffDecoded(const std::string& path)
{
    SDecodedPicture picture;
    Pixels& pixels = picture.pixels;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (!tiff) {
        ADD_FAILURE() << "libtiff cannot open " << path;
        return picture;
    }
    uint32_t columns = 0;
    uint32_t rows = 0;
    uint16_t bits = 1;
    uint16_t samples = 1;
    uint16_t photometric = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &columns);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &rows);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize(tiff)));
    const auto sampleAt = [&](uint32_t x, uint32_t index) -> uint8_t {
        const size_t at = size_t{x} * samples + index;
        if (bits == 16)
            return static_cast<uint8_t>(reinterpret_cast<const uint16_t*>(row.data())[at] >> 8);
        if (bits == 8)
            return row[at];
        return (row[at / 8] >> (7 - at % 8)) & 1 ? 255 : 0;
    };
    for (uint32_t y = 0; y < rows; ++y) {
        if (TIFFReadScanline(tiff, row.data(), y, 0) != 1) {
            ADD_FAILURE() << "libtiff cannot decode row " << y << " of " << path;
            break;
        }
        for (uint32_t x = 0; x < columns; ++x) {
            if (photometric == PHOTOMETRIC_RGB) {
                pixels.push_back({sampleAt(x, 2), sampleAt(x, 1), sampleAt(x, 0), 255});
            } else {
                const uint8_t grey = sampleAt(x, 0);
                pixels.push_back({grey, grey, grey, samples > 1 ? sampleAt(x, 1) : uint8_t{255}});
            }
        }
    }
    TIFFClose(tiff);
    picture.width = static_cast<int32_t>(columns);
    picture.alphaBits = photometric != PHOTOMETRIC_RGB && samples > 1 ? 8 : 0;
    return picture;
}

// A picture of 4 x 2 8-bit grey pixels, with an alpha when asked, in one
// strip of the compression, its fields besides the picture's; its data
// is the strip.
std::string smallGreyTiff(bool alpha, uint32_t compression, const std::string& strip,
                          const std::vector<STiffField>& moreFields = {})
{
    const uint32_t samples = alpha ? 2 : 1;
    std::vector<STiffField> fields = {{256, 4, {4}},
                                      {257, 4, {2}},
                                      {258, shortField, std::vector<uint32_t>(samples, 8)},
                                      {259, shortField, {compression}},
                                      {262, shortField, {1}},
                                      {273, 4, {8}},
                                      {277, shortField, {samples}},
                                      {278, 4, {2}},
                                      {279, 4, {static_cast<uint32_t>(strip.size())}}};
    if (alpha)
        fields.push_back({338, shortField, {2}});
    fields.insert(fields.end(), moreFields.begin(), moreFields.end());
    std::sort(fields.begin(), fields.end(),
              [](const STiffField& left, const STiffField& right) { return left.tag < right.tag; });
    return tiffFile(fields, strip);
}

// The samples of smallGreyTiff's pixels, row by row, grey then alpha.
std::string smallGreySamples(bool alpha)
{
    std::string samples;
    for (int index = 0; index < 8; ++index) {
        samples += static_cast<char>(index * 30 + 20);
        if (alpha)
            samples += static_cast<char>(255 - index * 10);
    }
    return samples;
}

Pixels smallGreyPixels(bool alpha)
{
    Pixels pixels;
    for (int index = 0; index < 8; ++index) {
        const auto grey = static_cast<uint8_t>(index * 30 + 20);
        pixels.push_back({grey, grey, grey, static_cast<uint8_t>(alpha ? 255 - index * 10 : 255)});
    }
    return pixels;
}

constexpr uint32_t packBits = 32773;

// smallGreyTiff in PackBits: each row a literal run.
std::string packBitsTiff(bool alpha)
{
    const std::string samples = smallGreySamples(alpha);
    const size_t rowBytes = samples.size() / 2;
    const auto literal = static_cast<char>(rowBytes - 1);
    return smallGreyTiff(alpha, packBits,
                         literal + samples.substr(0, rowBytes) + literal + samples.substr(rowBytes));
}

// The first row a literal run, the second a run that repeats a sample two
// times more often than the row and the strip have room for: PackBits
// drops the rest.
std::string packBitsRunPastTheStrip(bool alpha)
{
    const std::string samples = smallGreySamples(alpha);
    const size_t rowBytes = samples.size() / 2;
    const auto repeats = static_cast<int>(rowBytes + 2);
    return smallGreyTiff(alpha, packBits,
                         static_cast<char>(rowBytes - 1) + samples.substr(0, rowBytes)
                             + static_cast<char>(1 - repeats) + samples.substr(rowBytes, 1));
}

// The bytes of a picture written with libtiff in its temporary file.
struct SLibtiffPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 1;
    uint16_t bits = 8;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t compression = COMPRESSION_NONE;
    uint32_t rowsPerStrip = 8;
};

// A level for each sample, varied enough that JPEG keeps detail.
uint8_t sampleLevel(uint32_t x, uint32_t y, uint32_t index)
{
    return static_cast<uint8_t>((x * 37 + y * 11 + index * 90) ^ (x * y));
}

// The picture written with libtiff: 8-bit samples from sampleLevel, bilevel
// ones alternating in stripes; the file's bytes, or none when libtiff
// cannot write it.
std::string libtiffWritten(const std::string& path, const SLibtiffPicture& picture)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return "";
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, picture.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, picture.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, picture.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, picture.rowsPerStrip);
    if (picture.samples == 2) {
        const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    bool written = TIFFSetField(tiff, TIFFTAG_COMPRESSION, picture.compression) == 1;
    const auto rowBytes = static_cast<size_t>(TIFFScanlineSize(tiff));
    std::vector<uint8_t> row(rowBytes);
    for (uint32_t y = 0; written && y < picture.height; ++y) {
        for (size_t at = 0; at < rowBytes; ++at)
            row[at] = picture.bits == 1 ? static_cast<uint8_t>(y % 4 < 2 ? 0xF0 : 0x3C)
                                        : sampleLevel(static_cast<uint32_t>(at / picture.samples), y,
                                                      static_cast<uint32_t>(at % picture.samples));
        written = TIFFWriteScanline(tiff, row.data(), y, 0) == 1;
    }
    TIFFClose(tiff);
    return written ? testsupport::readText(path) : "";
}

// Where the first directory's entry of the tag is in the bytes of a
// little-endian classic TIFF; 0 when it has none.
size_t entryOf(const std::string& file, uint16_t tag)
{
    const auto number = [&](size_t at, int count) {
        uint32_t value = 0;
        for (int byte = count - 1; byte >= 0; --byte)
            value = (value << 8) | static_cast<uint8_t>(file[at + byte]);
        return value;
    };
    const size_t directory = number(4, 4);
    for (size_t entry = 0; entry < number(directory, 2); ++entry) {
        const size_t at = directory + 2 + 12 * entry;
        if (number(at, 2) == tag)
            return at;
    }
    return 0;
}

// The bytes with the tag's one SHORT or LONG value changed.
std::string withFieldValue(std::string file, uint16_t tag, uint32_t value)
{
    const size_t entry = entryOf(file, tag);
    EXPECT_NE(entry, 0u) << tag;
    const int byteCount = file[entry + 2] == shortField ? 2 : 4;
    for (int byte = 0; byte < byteCount; ++byte)
        file[entry + 8 + byte] = static_cast<char>(value >> (8 * byte));
    return file;
}

// Where the first strip's data starts, and how long it is, in a file of
// one strip.
std::pair<size_t, size_t> firstStripOf(const std::string& file)
{
    const auto valueOf = [&](uint16_t tag) {
        const size_t entry = entryOf(file, tag);
        EXPECT_NE(entry, 0u) << tag;
        uint32_t value = 0;
        for (int byte = 3; byte >= 0; --byte)
            value = (value << 8) | static_cast<uint8_t>(file[entry + 8 + byte]);
        return file[entry + 2] == shortField ? value & 0xFFFF : value;
    };
    return {valueOf(273), valueOf(279)};
}

// The bytes with libjpeg's end marker in the middle of the first strip's
// coded data, as in a picture whose coded data was cut.
std::string withEndMarkerInFirstStrip(std::string file)
{
    const auto [offset, length] = firstStripOf(file);
    file[offset + length / 2] = '\xFF';
    file[offset + length / 2 + 1] = '\xD9';
    return file;
}

// The bytes with the first strip's data edited: the edited strip is put
// at the file's end, in a file of one strip.
std::string withFirstStripEdited(std::string file, const std::function<std::string(std::string)>& edit)
{
    const auto [offset, length] = firstStripOf(file);
    const std::string strip = edit(file.substr(offset, length));
    const auto end = static_cast<uint32_t>(file.size());
    file = withFieldValue(withFieldValue(file, 273, end), 279, static_cast<uint32_t>(strip.size()));
    return file + strip;
}

// The bytes with the directory's JPEG tables edited: the edited tables are
// put at the file's end.
std::string withTablesEdited(std::string file, const std::function<std::string(std::string)>& edit)
{
    const size_t entry = entryOf(file, 347);
    EXPECT_NE(entry, 0u);
    const auto numberAt = [&](size_t at) {
        uint32_t value = 0;
        for (int byte = 3; byte >= 0; --byte)
            value = (value << 8) | static_cast<uint8_t>(file[at + byte]);
        return value;
    };
    const auto setNumberAt = [&](size_t at, uint32_t value) {
        for (int byte = 0; byte < 4; ++byte)
            file[at + byte] = static_cast<char>(value >> (8 * byte));
    };
    const std::string tables = edit(file.substr(numberAt(entry + 8), numberAt(entry + 4)));
    setNumberAt(entry + 4, static_cast<uint32_t>(tables.size()));
    setNumberAt(entry + 8, static_cast<uint32_t>(file.size()));
    return file + tables;
}

// A JPEG stream without its end marker.
std::string withoutEndMarker(std::string stream)
{
    return stream.substr(0, stream.size() - 2);
}

// A JPEG strip with two stray bytes after its start of image, which libjpeg
// skips with a warning that loses nothing.
std::string withStrayBytes(std::string strip)
{
    return strip.insert(2, 2, '\0');
}

// The same, and then an end marker in the middle of the coded data:
// libtiff passes on only the first warning libjpeg gives in a strip.
std::string withStrayBytesThenEndMarker(std::string strip)
{
    strip = withStrayBytes(strip);
    strip.replace(strip.size() / 2, 2, "\xFF\xD9");
    return strip;
}

// A JPEG strip of tif-jpeg-good.tif's 256 x 192 RGB pixels, with a restart
// every four blocks and four bytes of padding before each restart marker,
// as some writers leave. libjpeg reads the padding before the first three
// with the coded data, and warns first of the bytes before the fourth.
// With a restart out of turn, the ninth restart's marker is RST1, one
// ahead: libjpeg fills the blocks up to it.
std::string paddedRestartsStrip(bool restartOutOfTurn)
{
    const PixelFunction gradient = [](int32_t x, int32_t y) {
        return SPixel{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x + y), 255};
    };
    std::string restarts = libjpegFileOf(256, 192, gradient, {.restartBlocks = 4, .rgb = true});
    if (restartOutOfTurn)
        restarts[jpegMarkerAt(restarts, lvx::jpegFirstRestart, 2) + 1] = '\xD1';
    return withBytesBeforeEachRestart(restarts, "\x12\x34\x56\x78");
}

// The bytes with the second quarter of the first strip's data cleared.
std::string withFirstStripPartCleared(std::string file)
{
    const auto [offset, length] = firstStripOf(file);
    std::fill_n(file.begin() + static_cast<ptrdiff_t>(offset + length / 4), length / 4, '\0');
    return file;
}

// Regression: TIFF data that libtiff reported as damaged, with an error or
// with a warning that says pixels were lost, loaded as a picture whose
// pixels were wrong, black or grey: FreeImage hears none of libtiff's
// reports (libtiff printed them), and the TIFF reader logged them and went
// on. Such a picture is refused on both roads, picture and thumbnail, with
// libtiff's report in the log and nothing printed; the intact ones load
// with the pixels libtiff decodes.
TEST_F(FreeImageToolsTiffReports, refusesPicturesLibtiffReportsLosingPixelsOnBothRoads)
{
    const SLibtiffPicture greyWithAlphaJpeg{64, 48, 2, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_JPEG, 48};
    const SLibtiffPicture greyWithAlphaLzma{64, 48, 2, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZMA, 48};
    const SLibtiffPicture bilevelGroup3{16, 8, 1, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_CCITTFAX3, 8};
    const std::string jpeg = libtiffWritten(path("jpeg.tif"), greyWithAlphaJpeg);
    const std::string lzma = libtiffWritten(path("lzma.tif"), greyWithAlphaLzma);
    const std::string group3 = libtiffWritten(path("group3.tif"), bilevelGroup3);
    ASSERT_FALSE(jpeg.empty() || lzma.empty() || group3.empty());
    const struct {
        const char* name;
        std::string damaged;
        // libtiff's report: an error or a warning.
        const char* kind;
        const char* report;
        // The intact file, or none.
        std::string intact;
    } cases[] = {
        // FreeImage's road.
        {"16-bit grey with alpha, LZMA data corrupt", fixtureFile("grey16-alpha-lzma-corrupt.tif"), "error",
         "LZMADecode: Decoding error at scanline 8, data is corrupt", fixtureFile("grey16-alpha-lzma-good.tif")},
        {"bilevel, CCITT G4 cut", fixtureFile("bilevel-g4-cut.tif"), "error",
         "Fax4Decode: Bad code word at line 7 of strip 2", ""},
        {"8-bit RGB, JPEG cut", fixtureFile("tif-jpeg-damaged.tif"), "warning",
         "JPEGLib: Corrupt JPEG data: premature end of data segment", fixtureFile("tif-jpeg-good.tif")},
        {"8-bit RGB, JPEG scan byte changed", fixtureFile("tif-jpeg-scan-byte-changed.tif"), "warning",
         "JPEGLib: Corrupt JPEG data: 25 extraneous bytes before marker 0xd9", ""},
        {"8-bit RGB, JPEG cut after stray bytes",
         withFirstStripEdited(fixtureFile("tif-jpeg-good.tif"), withStrayBytesThenEndMarker), "error",
         "JPEG data of strip 0 is damaged", ""},
        // Padding before each restart marker, and a restart out of turn
        // after the padding libjpeg warns of first.
        {"8-bit RGB, JPEG padded before its restarts, a restart out of turn",
         withFirstStripEdited(fixtureFile("tif-jpeg-good.tif"),
                              [](std::string) { return paddedRestartsStrip(true); }),
         "error", "JPEG data of strip 0 is damaged", ""},
        // Zeros before each restart of a progressive strip, and data lost
        // in the last restart interval of its first scan, or a restart out
        // of turn.
        {"8-bit grey, progressive JPEG with zeros before each restart, a scan byte lost",
         withFirstStripEdited(fixtureFile("tif-jpeg-progressive-zeros-before-restarts.tif"),
                              [](const std::string& strip) { return withScanByteLost(strip, 130); }),
         "warning", "JPEGLib: Corrupt JPEG data: premature end of data segment", ""},
        {"8-bit grey, progressive JPEG with zeros before each restart, a restart one ahead",
         withFirstStripEdited(fixtureFile("tif-jpeg-progressive-zeros-before-restarts.tif"),
                              [](const std::string& strip) { return withRestartOutOfTurn(strip, 0xD1); }),
         "warning", "JPEGLib: Corrupt JPEG data: found marker 0xd1 instead of RST0", ""},
        {"8-bit grey, PackBits run past the strip", packBitsRunPastTheStrip(false), "warning",
         "PackBitsDecode: Discarding 2 bytes to avoid buffer overrun", packBitsTiff(false)},
        {"bilevel, CCITT G3 rows shorter than the picture", withFieldValue(group3, 256, 24), "warning",
         "Fax3Decode1D: Premature EOL at line 0 of strip 0 (got 16, expected 24)", group3},
        {"bilevel, CCITT G3 rows longer than the picture", withFieldValue(group3, 256, 8), "warning",
         "Fax3Decode1D: Line length mismatch at line 2 of strip 0 (got 10, expected 8)", ""},
        // The TIFF reader's.
        {"8-bit grey with alpha, PackBits run past the strip", packBitsRunPastTheStrip(true), "warning",
         "PackBitsDecode: Discarding 2 bytes to avoid buffer overrun", packBitsTiff(true)},
        {"8-bit grey with alpha, JPEG cut", withEndMarkerInFirstStrip(jpeg), "warning",
         "JPEGLib: Corrupt JPEG data: premature end of data segment", jpeg},
        {"8-bit grey with alpha, JPEG cut after stray bytes",
         withFirstStripEdited(jpeg, withStrayBytesThenEndMarker), "error", "JPEG data of strip 0 is damaged", ""},
        {"8-bit grey with alpha, LZMA data corrupt", withFirstStripPartCleared(lzma), "error",
         "LZMADecode: Decoding error at scanline 0, data is corrupt", lzma},
    };
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->entries.clear();
        expectRefused("a.tif", c.damaged);
        const std::string report = std::string("TIFF reader ") + c.kind + " on '" + path("a.tif") + "': " + c.report;
        EXPECT_TRUE(std::any_of(log->entries.begin(), log->entries.end(),
                                [&](const std::string& entry) { return entry.find(report) != std::string::npos; }))
            << report << "\n"
            << testing::PrintToString(log->entries);
        if (c.intact.empty())
            continue;
        log->entries.clear();
        testsupport::writeText(path("intact.tif"), c.intact);
        const SDecodedPicture picture = libtiffDecoded(path("intact.tif"));
        expectLoads("intact.tif", c.intact, picture.alphaBits, picture.pixels, picture.width);
        EXPECT_TRUE(log->entries.empty());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A JPEG strip whose warnings lose no pixel loads on both roads, its
// pixels as libtiff decodes them.
TEST_F(FreeImageToolsTiffReports, loadsJpegStripsWhoseWarningsLoseNothing)
{
    const SLibtiffPicture greyWithAlphaJpeg{64, 48, 2, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_JPEG, 48};
    const std::string jpeg = libtiffWritten(path("jpeg.tif"), greyWithAlphaJpeg);
    ASSERT_FALSE(jpeg.empty());
    const std::string rgb = fixtureFile("tif-jpeg-good.tif");
    const std::string strayBytes = "Corrupt JPEG data: 2 extraneous bytes before marker";
    const std::string fileEnd = "Premature end of JPEG file";
    const std::string padding = "Corrupt JPEG data: 16 extraneous bytes before marker 0xd3";
    // Zeros read ahead of a restart found in turn, reported before the next
    // scan.
    const std::string lateZeros = "Corrupt JPEG data: 2 extraneous bytes before marker 0xda";
    const auto withRestartInterval = [](std::string tables) {
        return tables.insert(2, bytesOf({0xFF, 0xDD, 0x00, 0x04, 0x00, 0x01}));
    };
    const auto withByteAfterEnd = [](std::string tables) { return tables + '\0'; };
    const struct {
        const char* name;
        std::string file;
        const std::string& warning;
    } cases[] = {
        {"8-bit RGB, stray bytes", withFirstStripEdited(rgb, withStrayBytes), strayBytes},
        {"8-bit grey with alpha, stray bytes", withFirstStripEdited(jpeg, withStrayBytes), strayBytes},
        // Padding before each restart marker, each restart found in turn
        // after it.
        {"8-bit RGB, padding before each restart",
         withFirstStripEdited(rgb, [](std::string) { return paddedRestartsStrip(false); }), padding},
        {"8-bit grey, progressive, zeros before each restart, as met",
         fixtureFile("tif-jpeg-progressive-zeros-before-restarts.tif"), lateZeros},
        // libtiff reads the tables apart, and a strip's start of image
        // resets a restart interval.
        {"8-bit grey with alpha, stray bytes, a byte after the tables' end",
         withTablesEdited(withFirstStripEdited(jpeg, withStrayBytes), withByteAfterEnd), strayBytes},
        {"8-bit grey with alpha, stray bytes, a restart interval in the tables",
         withTablesEdited(withFirstStripEdited(jpeg, withStrayBytes), withRestartInterval), strayBytes},
        // Nothing but the end marker is missing.
        {"8-bit RGB, a strip without its end marker", withFirstStripEdited(rgb, withoutEndMarker), fileEnd},
        {"8-bit grey with alpha, a strip without its end marker", withFirstStripEdited(jpeg, withoutEndMarker),
         fileEnd},
        {"8-bit grey with alpha, tables without their end marker", withTablesEdited(jpeg, withoutEndMarker),
         fileEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->entries.clear();
        testsupport::writeText(path("reference.tif"), c.file);
        testing::internal::CaptureStderr();
        const SDecodedPicture picture = libtiffDecoded(path("reference.tif"));
        testing::internal::GetCapturedStderr();
        if (picture.width <= thumbnailSize) {
            expectLoads("a.tif", c.file, picture.alphaBits, picture.pixels, picture.width);
        } else {
            // Its thumbnail is smaller than the picture.
            const auto height = static_cast<int32_t>(picture.pixels.size()) / picture.width;
            expectLoadsLarge(
                "a.tif", c.file, picture.alphaBits,
                [&](int32_t x, int32_t y) { return picture.pixels[static_cast<size_t>(y * picture.width + x)]; },
                {picture.width, height});
        }
        const std::string warning = "TIFF reader warning on '" + path("a.tif") + "': JPEGLib: " + c.warning;
        EXPECT_TRUE(std::any_of(log->entries.begin(), log->entries.end(), [&](const std::string& entry) {
            return entry.find(warning) != std::string::npos;
        })) << testing::PrintToString(log->entries);
    }
}

// A warning of reading the directory loses no pixel: the picture loads on
// both roads, the warning in the log.
TEST_F(FreeImageToolsTiffReports, loadsPicturesWithWarningsThatLoseNothing)
{
    const STiffField unknownTag{65000, 4, {1}};
    // "grey" with no null at its end.
    const STiffField unendedText{270, 2, {'g', 'r', 'e', 'y'}};
    const struct {
        const char* name;
        bool alpha;
        STiffField field;
        const char* report;
    } cases[] = {
        {"8-bit grey, an unknown tag", false, unknownTag, "Unknown field with tag 65000 (0xfde8) encountered"},
        {"8-bit grey, a text without its null", false, unendedText,
         "ASCII value for tag \"ImageDescription\" does not end in null byte"},
        {"8-bit grey with alpha, an unknown tag", true, unknownTag,
         "Unknown field with tag 65000 (0xfde8) encountered"},
        {"8-bit grey with alpha, a text without its null", true, unendedText,
         "ASCII value for tag \"ImageDescription\" does not end in null byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->entries.clear();
        expectLoads("a.tif", smallGreyTiff(c.alpha, 1, smallGreySamples(c.alpha), {c.field}), c.alpha ? 8 : 0,
                    smallGreyPixels(c.alpha), 4);
        const std::string warning = "TIFF reader warning on '" + path("a.tif") + "': ";
        EXPECT_TRUE(std::any_of(log->entries.begin(), log->entries.end(), [&](const std::string& entry) {
            return entry.find(warning) != std::string::npos && entry.find(c.report) != std::string::npos;
        })) << c.report;
    }
}

// libjpeg's warnings under libtiff's JPEG decoders, which no file here
// provokes alone: those of coded data that does not decode lose pixels, a
// stray byte before a marker or an unknown JFIF revision does not. The
// error FreeImage provokes on every load says nothing of the file.
TEST(TiffReports, tellsWhatEachReportMeansForThePicture)
{
    using lvx::ETiffReport;
    using lvx::ETiffReportMeaning;
    constexpr ETiffReportMeaning lost = ETiffReportMeaning::pixelsLost;
    constexpr ETiffReportMeaning kept = ETiffReportMeaning::pixelsKept;
    const struct {
        ETiffReport kind;
        const char* module;
        const char* message;
        ETiffReportMeaning meaning;
    } cases[] = {
        {ETiffReport::warning, "JPEGLib", "Corrupt JPEG data: premature end of data segment", lost},
        {ETiffReport::warning, "JPEGLib", "Corrupt JPEG data: bad Huffman code", lost},
        // The JPEG data is decoded again after it.
        {ETiffReport::warning, "JPEGLib", "Premature end of JPEG file", kept},
        {ETiffReport::warning, "LibJpeg", "Premature end of JPEG file", lost},
        {ETiffReport::warning, "LibJpeg", "Corrupt JPEG data: found marker 0xd9 instead of RST3", lost},
        // libjpeg takes a restart numbered 3 to 5 ahead for the one due.
        {ETiffReport::warning, "JPEGLib", "Corrupt JPEG data: found marker 0xd3 instead of RST0", kept},
        {ETiffReport::warning, "JPEGLib", "Corrupt JPEG data: found marker 0xd2 instead of RST7", kept},
        {ETiffReport::warning, "JPEGLib", "Corrupt JPEG data: found marker 0xd1 instead of RST0", lost},
        {ETiffReport::warning, "JPEGLib", "Corrupt JPEG data: found marker 0xd6 instead of RST0", lost},
        {ETiffReport::warning, "JPEGLib", "Corrupt JPEG data: 1 extraneous bytes before marker 0xd9", kept},
        {ETiffReport::warning, "LibJpeg", "Corrupt JPEG data: 2 extraneous bytes before marker 0xdb", kept},
        {ETiffReport::warning, "JPEGLib", "Corrupt JPEG data: 1 extraneous bytes before marker 0xd5", kept},
        {ETiffReport::warning, "JPEGLib", "Corrupt JPEG data: 2 extraneous bytes before marker 0xd9", lost},
        {ETiffReport::warning, "JPEGLib", "Corrupt JPEG data: 25 extraneous bytes before marker 0xd9", lost},
        // Before a restart marker, the strip is decoded again after it,
        // which tells padding before a restart found in turn from damage;
        // the old-style decoder's is not.
        {ETiffReport::warning, "JPEGLib", "Corrupt JPEG data: 4 extraneous bytes before marker 0xd3", kept},
        {ETiffReport::warning, "LibJpeg", "Corrupt JPEG data: 4 extraneous bytes before marker 0xd3", lost},
        {ETiffReport::warning, "LibJpeg", "Corrupt JPEG data: 40 extraneous bytes before marker 0xc4", kept},
        {ETiffReport::warning, "JPEGLib", "Warning: unknown JFIF revision number 2.01", kept},
        {ETiffReport::warning, "JPEGPreDecode", "Improper JPEG strip/tile size, expected 16x16, got 16x8", lost},
        {ETiffReport::warning, "JPEGPreDecode",
         "JPEG strip size exceeds expected dimensions, expected 16x8, got 16x16", kept},
        {ETiffReport::error, "TIFFFieldWithTag", "Internal error, unknown tag 0x829a",
         ETiffReportMeaning::notOfTheFile},
        {ETiffReport::error, "TIFFFetchNormalTag", "Internal error, unknown tag 0x829a", lost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(lvx::tiffReportMeaning(c.kind, c.module, c.message), c.meaning);
    }
}

}
