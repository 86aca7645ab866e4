// The most picture that the stored bytes of each coding the readers take
// can stand for. A screen takes a picture only when the bytes its file
// holds, at this ratio, can fill the area it declares: a file of a few
// bytes that declares 16000 x 16000 pixels would otherwise cost gigabytes
// (the decoders allocate the picture, or its coefficients, first) for a
// picture that is not in it. Each ratio is the best its coding can reach,
// so no file that holds its picture is refused; a coding with no such bound
// has 0 units, and its pictures are refused (but for arithmetic JPEG whose
// decoder keeps the whole picture, see its row). The canvas of an MNG skin
// is no coding: a background colour or a magnified image fills a canvas of
// any size from a few bytes; the skin check bounds its sides and holds each
// image drawn on it to the row of the image's coding.
//
// What a unit is depends on the coding: bytes of decoded samples, pixels,
// 8 x 8 blocks of one component, or rows of the picture.
//
// Header only, for every library: the picture tools' screens and the skin
// check read the same rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace codingratios {

enum class ECoding {
    tiffUncompressed,
    tiffUncompressedSubsampled,
    tiffPackBits,
    tiffLzw,
    tiffDeflate,
    tiffCcittRunLength,
    tiffCcittGroup3,
    tiffCcittGroup4,
    tiffJpeg,
    tiffZstd,
    tiffLzma,
    tiffWebp,
    tiffLerc,
    tiffOther,
    jpegHuffmanSequential,
    jpegHuffmanProgressive,
    jpegArithmeticRowByRow,
    jpegArithmeticWholePicture,
    jpegOther,
    bmpUncompressed,
    bmpRunLength,
    pngDeflate,
    tgaRaw,
    tgaRunLength,
    skinPngDeflate,
    skinJngJpeg,
};

enum class ECodingUnit { sampleBytes, pixels, blocks, rows };

struct SCodingRatio {
    ECoding coding;
    ECodingUnit unit;
    // At most `units` for every `bytes` stored bytes; 0 units: refused.
    uint64_t units;
    uint64_t bytes;
    const char* reason;
};

// clang-format off
inline constexpr std::array codingRatios = {
    SCodingRatio{ECoding::tiffUncompressed, ECodingUnit::sampleBytes, 1, 1,
        "every sample is stored"},
    SCodingRatio{ECoding::tiffUncompressedSubsampled, ECodingUnit::sampleBytes, 8, 3,
        "YCbCr subsampled: at most 4 x 4 luma samples share one sample of each chroma, 18 stored "
        "bytes for 48 bytes of samples"},
    SCodingRatio{ECoding::tiffPackBits, ECodingUnit::sampleBytes, 128, 2,
        "a run of two bytes repeats one byte 128 times"},
    SCodingRatio{ECoding::tiffLzw, ECodingUnit::sampleBytes, 1628, 1,
        "libtiff's decoder: a strip starts with a clear code, and the k-th code after a clear "
        "stands for at most k bytes (each new string is one byte longer than one before it), and "
        "for at most 3,839 (the longest string a 12-bit code names); it takes at most 4,862 codes "
        "of 9 to 12 bits before the next clear. That is at most 11,298,177 bytes from 55,531 "
        "bits, 1,627.4 bytes a byte, whatever follows; a long strip of one colour reaches 1,300"},
    SCodingRatio{ECoding::tiffDeflate, ECodingUnit::sampleBytes, 1032, 1,
        "deflate and Adobe deflate: a match of at most 258 bytes costs at least 2 bits"},
    SCodingRatio{ECoding::tiffCcittRunLength, ECodingUnit::rows, 1, 1,
        "CCITT RLE and RLEW, bilevel pictures only: each row starts on a byte (RLEW on a 16-bit "
        "word), so a row costs at least a byte"},
    SCodingRatio{ECoding::tiffCcittGroup3, ECodingUnit::rows, 2, 3,
        "CCITT G3, one- and two-dimensional, bilevel pictures only: libtiff's decoder looks for an "
        "end of line of 12 bits before each row, so a row costs at least 12 bits"},
    SCodingRatio{ECoding::tiffCcittGroup4, ECodingUnit::rows, 8, 1,
        "CCITT G4, bilevel pictures only: a row as the one above it costs one bit"},
    SCodingRatio{ECoding::tiffJpeg, ECodingUnit::pixels, 512, 1,
        "JPEG and old JPEG: every 8 x 8 block of the first component costs at least one bit when "
        "Huffman-coded (in a progressive strip's first DC scan; a sequential one spends two). "
        "Arithmetic-coded strips, which may cost less, are held to the same and refused when "
        "packed tighter"},
    SCodingRatio{ECoding::tiffZstd, ECodingUnit::sampleBytes, 131072, 4,
        "a block stands for at most 128 KB and costs at least 4 bytes (a 3-byte head and a byte "
        "repeated)"},
    SCodingRatio{ECoding::tiffLzma, ECodingUnit::sampleBytes, 7100, 1,
        "a match of at most 273 bytes takes at least 14 binary decisions, and the coder's "
        "probabilities stop at 2017/2048 (0.022 bits a decision): at most 7,090 bytes a byte"},
    SCodingRatio{ECoding::tiffWebp, ECodingUnit::sampleBytes, 0, 1,
        "a prefix code of one symbol costs no bits: a picture of one colour takes a few bytes at "
        "any size"},
    SCodingRatio{ECoding::tiffLerc, ECodingUnit::sampleBytes, 0, 1,
        "a block of one value is stored as that value, at any size"},
    SCodingRatio{ECoding::tiffOther, ECodingUnit::sampleBytes, 0, 1,
        "a coding not listed here has no known bound"},
    SCodingRatio{ECoding::jpegHuffmanSequential, ECodingUnit::blocks, 4, 1,
        "baseline and extended Huffman: a block costs at least two bits, a code of its DC difference "
        "and one of its AC coefficients (an end of block at the least), each of a bit or more. A file "
        "whose first scan holds every component is decoded row by row, and a cut one shows its "
        "missing rows grey: its first scan is held to a sixteenth of the picture, so that a file cut "
        "after a sixteenth of its blocks shows and one that could show only a sliver of its picture "
        "is refused; a first scan without every component makes the decoder keep the coefficients of "
        "the whole picture, and the whole picture is held to it"},
    SCodingRatio{ECoding::jpegHuffmanProgressive, ECodingUnit::blocks, 8, 1,
        "every block of every component costs at least the one-bit code of its DC difference in the "
        "first DC scan; the decoder keeps the coefficients of the whole picture, so the whole picture "
        "is held to it"},
    SCodingRatio{ECoding::jpegArithmeticRowByRow, ECodingUnit::blocks, 262144, 1,
        "sequential, its first scan holding every component, decoded as pixels row by row: at the "
        "coder's most skewed estimate (1 against an interval kept at 32768 or more) a decision costs "
        "at least 1/32768 bit, and a block takes at least two. Held over the whole picture, as the "
        "decoder reads past the data's end as zeros without a warning. The writer leaves out the zero "
        "bytes that end a scan, which the decoder supplies: a picture of one colour takes the same "
        "few bytes at any size, and is refused past this ratio (about 100 megapixels, chroma halved, "
        "from the 9 bytes cjpeg writes). So may a sliver of another picture: a file packed tighter than "
        "the row of the whole picture is decoded a sixteenth of its rows first, and taken when each row "
        "decoded from zeros is of one colour and no data is lost there (JpegPictureScreen.h). Such a "
        "file is taken only up to the picture of those 9 bytes, whatever bytes it holds: more bytes "
        "that cannot fill the picture at the row of the whole picture are no more of one colour, and "
        "would let a few hundred bytes stand for billions of pixels decoded from zeros"},
    SCodingRatio{ECoding::jpegArithmeticWholePicture, ECodingUnit::blocks, 8, 1,
        "progressive, or sequential with a first scan that leaves out a component, or read as "
        "coefficients: the decoder keeps 128 bytes of coefficients for every block of the picture. "
        "The coder's own bound would let a file of 50 bytes cost 1.5 GB of them, so it is held to "
        "Huffman progressive's bound, which the writers' progressive files stay within (7.97 to 7.99 "
        "blocks a byte of one colour); a file packed tighter by a scan script of its own is refused"},
    SCodingRatio{ECoding::jpegOther, ECodingUnit::blocks, 0, 1,
        "lossless and hierarchical frames, which the decoder does not take"},
    SCodingRatio{ECoding::bmpUncompressed, ECodingUnit::sampleBytes, 1, 1,
        "every row is stored, bitfields too"},
    SCodingRatio{ECoding::bmpRunLength, ECodingUnit::pixels, 1024, 1,
        "RLE4 and RLE8: a run paints at most 255 pixels in 2 bytes, but a move, an end of row and "
        "an end of picture skip pixels no code paints, up to the whole picture, so no ratio of the "
        "coding bounds them. A code counts a byte for each 64 pixels it paints or skips (a move "
        "across a row skips at most 255 in 4 bytes), up to its own bytes, so that codes that move "
        "nothing count nothing. The counted bytes of the codes up to the end are held to 1024 "
        "pixels a byte, 8 times what runs reach (ImageMagick's files of one colour reach 124 to "
        "127), for pictures that skip their blank areas with moves reach 500 to 800"},
    SCodingRatio{ECoding::pngDeflate, ECodingUnit::sampleBytes, 1032, 1,
        "a match of at most 258 bytes costs at least 2 bits"},
    SCodingRatio{ECoding::tgaRaw, ECodingUnit::pixels, 1, 1,
        "every pixel is stored, of at least a byte"},
    SCodingRatio{ECoding::tgaRunLength, ECodingUnit::pixels, 128, 2,
        "a packet of a head byte and one pixel repeats the pixel at most 128 times: 128 pixels in "
        "2 bytes at 8 bits a pixel (the program's and the skins' TGA screens count each packet's "
        "pixel bytes)"},
    SCodingRatio{ECoding::skinPngDeflate, ECodingUnit::sampleBytes, 1032, 1,
        "PNG images of skins and the PNG images inside MNG skins, read by libmng: a match of at "
        "most 258 bytes costs at least 2 bits"},
    SCodingRatio{ECoding::skinJngJpeg, ECodingUnit::blocks, 8, 1,
        "JNG images of skins, read by libmng, counting 8 x 8 blocks of luma over the whole picture: "
        "a Huffman-coded block costs at least one bit (in a progressive image's first DC scan); "
        "arithmetic-coded data, which may cost less, is held to the same"},
};
// clang-format on

// The scan bytes cjpeg writes for a picture of one colour, arithmetic-coded
// sequential: the most a jpegArithmeticRowByRow file packed tighter than
// the row of the whole picture is weighed at (see that row).
inline constexpr uint64_t jpegArithmeticOneColourScanBytes = 9;

constexpr bool codingRatiosInOrder()
{
    for (size_t index = 0; index < codingRatios.size(); ++index) {
        if (codingRatios[index].coding != static_cast<ECoding>(index) || codingRatios[index].bytes == 0)
            return false;
    }
    return codingRatios.size() == static_cast<size_t>(ECoding::skinJngJpeg) + 1;
}
static_assert(codingRatiosInOrder(), "one row for each coding, in the enumeration's order");

constexpr const SCodingRatio& codingRatio(ECoding coding)
{
    return codingRatios[static_cast<size_t>(coding)];
}

// Whether `storedBytes` of the coding can stand for `units` of it; false
// for a coding without a bound. No step overflows.
constexpr bool codingCanHold(ECoding coding, uint64_t storedBytes, uint64_t units)
{
    const SCodingRatio& ratio = codingRatio(coding);
    if (ratio.units == 0)
        return false;
    // units <= storedBytes * ratio.units / ratio.bytes, without the product.
    const uint64_t wholeGroups = storedBytes / ratio.bytes;
    const uint64_t rest = storedBytes % ratio.bytes;
    const uint64_t restUnits = rest * ratio.units / ratio.bytes;
    if (wholeGroups != 0 && ratio.units > (UINT64_MAX - restUnits) / wholeGroups)
        return true;
    return units <= wholeGroups * ratio.units + restUnits;
}

}
