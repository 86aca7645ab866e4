#include "lumivex/hdx4/PixelStatistics.h"

#include <algorithm>

namespace hdx4 {

SPixelStatistics gatherPixelStatistics(const uint8_t* pixels, int64_t pixelCount)
{
    SPixelStatistics statistics;
    uint64_t blueSum = 0;
    uint64_t greenSum = 0;
    uint64_t redSum = 0;
    uint64_t chromaSum = 0;
    uint64_t count = 0;
    for (const uint8_t* pixel = pixels; pixel != pixels + pixelCount * 4; pixel += 4) {
        if (pixel[alphaByte] == 0)
            continue;
        const int32_t blue = pixel[blueByte];
        const int32_t green = pixel[greenByte];
        const int32_t red = pixel[redByte];
        ++statistics.luminance[static_cast<size_t>(luminanceOf(blue, green, red))];
        blueSum += static_cast<uint32_t>(blue);
        greenSum += static_cast<uint32_t>(green);
        redSum += static_cast<uint32_t>(red);
        chromaSum += static_cast<uint32_t>(std::max({blue, green, red}) - std::min({blue, green, red}));
        ++count;
    }
    statistics.channelSum = {blueSum, greenSum, redSum};
    statistics.chromaSum = chromaSum;
    statistics.count = count;
    return statistics;
}

}
