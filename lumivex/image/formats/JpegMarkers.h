// The markers of a JPEG file that its readers here look for. A marker is
// an FF byte (any number of them) and a code; a segment follows every code
// but the few that stand alone, its length two bytes, big-endian, counting
// themselves.
#pragma once

#include <cstdint>

namespace lvx {

constexpr uint8_t jpegMarkerByte = 0xFF;
constexpr uint8_t jpegStartOfImage = 0xD8;
constexpr uint8_t jpegEndOfImage = 0xD9;
constexpr uint8_t jpegStartOfScan = 0xDA;

// TEM and RST0 .. RST7: no segment follows.
constexpr bool isStandAloneJpegMarker(uint8_t code)
{
    return code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// The start of a frame of any coding: SOF0 .. SOF15 but DHT (C4), JPG (C8)
// and DAC (CC).
constexpr bool isJpegFrameMarker(uint8_t code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

// APP0 .. APP15 and COM: segments the decoder skips or keeps, never reads
// for the picture.
constexpr bool isSkippedJpegSegment(uint8_t code)
{
    return (code >= 0xE0 && code <= 0xEF) || code == 0xFE;
}

}
