// PNG streams decoded with FreeImage. Kept apart from the layer's headers,
// which define the same Windows types as FreeImage.h.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace winapi {

struct DecodedPng {
    int width = 0;
    int height = 0;
    // Rows top-down, bytes B, G, R, A with straight alpha.
    std::vector<uint8_t> pixels;
};

// Nothing for bytes that are no PNG stream, or for an image with a side
// above `largestSide`.
std::optional<DecodedPng> decodePng(const std::vector<uint8_t>& bytes, int largestSide);

}
