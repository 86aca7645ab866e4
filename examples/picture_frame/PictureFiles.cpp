// The example's files: the picture as an 8-bit RGB PNG (deflated with zlib)
// and the layout file.
#include "PictureFrame.h"

#include <zlib.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace example {

namespace {

// Each entry is 0xRRGGBB. The order runs clockwise from the top left, so entry 2 is the bottom
// right quadrant and entry 3 the bottom left.
constexpr std::array<uint32_t, 4> quadrantColours{0xE03030u, 0x30C040u, 0xF0D020u, 0x3050E0u};

// The names in here are repeated as constants elsewhere and must change together with them: "main"
// is the ID buildPictureFrame asks for, "picture" equals pictureDisplayID and "picture.png" equals
// pictureFileName.
constexpr const char* layoutText = R"(<root>
  <frame id="main" text="Picture frame" layout="growvert" closeaction="exit">
    <scrollpanel id="scroller" scroll="both" layout="growvert" horzgrow="1" vertgrow="1">
      <imagedisplay id="picture" image="picture.png" horzgrow="1" vertgrow="1"/>
    </scrollpanel>
  </frame>
</root>
)";

void appendBigEndian(std::vector<uint8_t>& bytes, uint32_t value)
{
    // PNG stores its integers with the highest byte first: the width 96 goes out as 00 00 00 60.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Appends one PNG chunk: data length, type, data, checksum. The type must have at least four
// characters, as exactly four are read.
void appendChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data)
{
    appendBigEndian(file, static_cast<uint32_t>(data.size()));
    // The checksum covers type and data but not the length, so its start is noted after the
    // length. An offset stays valid when the inserts below reallocate the buffer, where a pointer
    // would not.
    const size_t typeAt = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    const uLong crc = crc32(crc32(0, nullptr, 0), file.data() + typeAt, static_cast<uInt>(file.size() - typeAt));
    appendBigEndian(file, static_cast<uint32_t>(crc));
}

// Rows of filter type 0 (none) followed by red, green and blue.
std::vector<uint8_t> pictureRows()
{
    std::vector<uint8_t> rows;
    // One filter byte and three bytes per pixel for each row: 64 * (1 + 3 * 96) = 18496 bytes.
    rows.reserve(static_cast<size_t>(pictureHeight) * (1 + 3 * static_cast<size_t>(pictureWidth)));
    for (int y = 0; y < pictureHeight; ++y) {
        rows.push_back(0);
        for (int x = 0; x < pictureWidth; ++x) {
            const uint32_t colour = pictureColour(x, y);
            rows.push_back(static_cast<uint8_t>(colour >> 16));
            rows.push_back(static_cast<uint8_t>(colour >> 8));
            rows.push_back(static_cast<uint8_t>(colour));
        }
    }
    return rows;
}

void writeFile(const std::string& path, const char* bytes, size_t count)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes, static_cast<std::streamsize>(count));
    // Closing flushes what is still buffered, so the one test below catches a failed open, write
    // or flush.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

}

uint32_t pictureColour(int x, int y)
{
    // Halves split at x = 48 and y = 32: pixel (48, 31) is right but not bottom, so it takes entry
    // 1, green.
    const bool right = x >= pictureWidth / 2;
    const bool bottom = y >= pictureHeight / 2;
    // Clockwise from the top left.
    return quadrantColours[bottom ? (right ? 2 : 3) : (right ? 1 : 0)];
}

void writePicture(const std::string& folder)
{
    const std::vector<uint8_t> rows = pictureRows();
    // The worst-case size at first; compress2 replaces it with the size really used, and the
    // buffer is then cut to that, or stray bytes would end up in IDAT.
    uLongf deflatedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> deflated(deflatedSize);
    if (compress2(deflated.data(), &deflatedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        throw std::runtime_error("cannot deflate the picture");
    deflated.resize(deflatedSize);

    std::vector<uint8_t> header;
    appendBigEndian(header, pictureWidth);
    appendBigEndian(header, pictureHeight);
    // 8 bits per sample, RGB, deflate, adaptive filters, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});

    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // IHDR has to come first and the empty IEND last.
    appendChunk(file, "IHDR", header);
    appendChunk(file, "IDAT", deflated);
    appendChunk(file, "IEND", {});
    writeFile(folder + "/" + pictureFileName, reinterpret_cast<const char*>(file.data()), file.size());
}

void writeLayout(const std::string& folder)
{
    // The length leaves out the terminating null, which doesn't belong in the file.
    writeFile(folder + "/" + layoutFileName, layoutText, std::char_traits<char>::length(layoutText));
}

}
