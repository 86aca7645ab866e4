// The markers of a JPEG file by name, for every reader and writer of JPEG
// bytes here. A marker is an FF byte (any number of them) and a code; a
// segment follows every code but the few that stand alone, its length two
// bytes, big-endian, counting themselves.
#pragma once

#include <cstdint>

namespace lvx {

constexpr uint8_t jpegMarkerByte = 0xFF;

// The frames of the codings the decoder reads: Huffman-coded baseline,
// extended and progressive, arithmetic-coded sequential and progressive.
constexpr uint8_t jpegBaselineFrame = 0xC0;
constexpr uint8_t jpegExtendedFrame = 0xC1;
constexpr uint8_t jpegProgressiveFrame = 0xC2;
constexpr uint8_t jpegArithmeticFrame = 0xC9;
constexpr uint8_t jpegArithmeticProgressiveFrame = 0xCA;
constexpr uint8_t jpegLastFrame = 0xCF;
// Codes among the frames' that start no frame.
constexpr uint8_t jpegHuffmanTables = 0xC4;
constexpr uint8_t jpegExtensions = 0xC8;
constexpr uint8_t jpegArithmeticConditioning = 0xCC;

constexpr uint8_t jpegFirstRestart = 0xD0;
constexpr uint8_t jpegLastRestart = 0xD7;
constexpr uint8_t jpegStartOfImage = 0xD8;
constexpr uint8_t jpegEndOfImage = 0xD9;
constexpr uint8_t jpegStartOfScan = 0xDA;
constexpr uint8_t jpegQuantizationTables = 0xDB;
constexpr uint8_t jpegNumberOfLines = 0xDC;
constexpr uint8_t jpegRestartInterval = 0xDD;
constexpr uint8_t jpegFirstApplication = 0xE0;
constexpr uint8_t jpegExifApplication = 0xE1;
constexpr uint8_t jpegAdobeApplication = 0xEE;
constexpr uint8_t jpegLastApplication = 0xEF;
constexpr uint8_t jpegComment = 0xFE;
// The temporary marker of arithmetic coding.
constexpr uint8_t jpegTemporary = 0x01;

// RST0 .. RST7: the restarts of a scan's data.
constexpr bool isJpegRestartMarker(int code)
{
    return code >= jpegFirstRestart && code <= jpegLastRestart;
}

// TEM and the restarts: no segment follows.
constexpr bool isStandAloneJpegMarker(uint8_t code)
{
    return code == jpegTemporary || isJpegRestartMarker(code);
}

// The start of a frame of any coding: SOF0 .. SOF15 but DHT, JPG and DAC.
constexpr bool isJpegFrameMarker(uint8_t code)
{
    return code >= jpegBaselineFrame && code <= jpegLastFrame && code != jpegHuffmanTables && code != jpegExtensions
        && code != jpegArithmeticConditioning;
}

// APP0 .. APP15 and COM: segments the decoder skips or keeps, never reads
// for the picture.
constexpr bool isSkippedJpegSegment(uint8_t code)
{
    return (code >= jpegFirstApplication && code <= jpegLastApplication) || code == jpegComment;
}

// APPn, COM and DNL: segments libjpeg's decoder passes over by their
// length, taking one whose length is too short to count itself as empty
// (it reads nothing of it and goes on after the length).
constexpr bool isJpegSegmentPassedByLength(uint8_t code)
{
    return isSkippedJpegSegment(code) || code == jpegNumberOfLines;
}

// Whether libjpeg's decoder knows the code as a marker when it meets it
// after a scan's data: every other code stops it ("unsupported marker").
constexpr bool isJpegMarkerTheDecoderKnows(int code)
{
    return code == jpegTemporary || (code >= jpegBaselineFrame && code <= jpegRestartInterval)
        || (code >= jpegFirstApplication && code <= jpegLastApplication) || code == jpegComment;
}

// Whether libjpeg's decoder reads on past the code when it meets it among
// the markers of a file it has started: an unknown code, JPG or a second
// start of image stops it for good.
constexpr bool isJpegMarkerTheDecoderReadsOn(int code)
{
    return isJpegMarkerTheDecoderKnows(code) && code != jpegExtensions && code != jpegStartOfImage;
}

}
