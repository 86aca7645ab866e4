// djpeg's pictures of JPEG files, for the tests that compare what the
// picture tools decode with what libjpeg's own program decodes (djpeg and
// libturbojpeg are one library). djpeg comes with libjpeg-turbo-progs
// (scripts/install-deps).
#pragma once

#include "korvo/gui/image/Image.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/wait.h>

namespace picturetest {

// Whether a shell command ran and ended with one of the statuses.
inline bool ranJpegTool(const std::string& command, std::initializer_list<int> statuses = {0})
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && std::find(statuses.begin(), statuses.end(), WEXITSTATUS(status)) != statuses.end();
}

// How far the decoded picture is from djpeg's: the pixels that differ and
// the largest difference of a sample.
struct SPixelDistance {
    int64_t pixels = 0;
    int largest = 0;
};

// Against a binary PPM (P6) or PGM (P5) of 8-bit samples, as djpeg writes
// them, read a row at a time; none when the file is not one of the image's
// size.
inline std::optional<SPixelDistance> distanceFromPnm(korvo::gui::IImage& image, const std::string& pnmPath)
{
    std::ifstream in(pnmPath, std::ios::binary);
    std::string kind;
    int32_t width = 0;
    int32_t height = 0;
    int maximum = 0;
    in >> kind >> width >> height >> maximum;
    in.get();
    if (!in || (kind != "P5" && kind != "P6") || maximum != 255 || image.getSize() != korvo::CSize{width, height})
        return std::nullopt;
    const int32_t channels = kind == "P6" ? 3 : 1;
    auto& decoded = dynamic_cast<korvo::gui::IRGBAImage&>(image);
    std::string row(static_cast<size_t>(width) * channels, '\0');
    SPixelDistance distance;
    for (int32_t y = 0; y < height; ++y) {
        if (!in.read(row.data(), static_cast<std::streamsize>(row.size())))
            return std::nullopt;
        // Blue, green, red, then the X byte.
        const uint8_t* pixel = decoded.getFirstRow() + int64_t{y} * decoded.getStride();
        const auto* samples = reinterpret_cast<const uint8_t*>(row.data());
        for (int32_t x = 0; x < width; ++x, pixel += 4, samples += channels) {
            const uint8_t red = samples[0];
            const uint8_t green = channels == 3 ? samples[1] : red;
            const uint8_t blue = channels == 3 ? samples[2] : red;
            if (pixel[2] == red && pixel[1] == green && pixel[0] == blue)
                continue;
            ++distance.pixels;
            distance.largest = std::max(
                {distance.largest, std::abs(pixel[2] - red), std::abs(pixel[1] - green), std::abs(pixel[0] - blue)});
        }
    }
    if (in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    return distance;
}

}
