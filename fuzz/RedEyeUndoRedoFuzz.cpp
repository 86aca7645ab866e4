// Red-eye redo and undo streams from raw bytes, applied through
// CImageModifier::handleUndoRedo to a small picture: the first two bytes
// choose its width and height (1 to 16), the rest is the stream. The result
// is compared with a reading of the same bytes at their fixed places: a
// stream with another header changes nothing and raises nothing, a stream of
// another picture size or a damaged one raises CError and changes nothing,
// and a sound one writes exactly its words.
#include "FuzzCheck.h"
#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/corewin32/MutexFactory.h"
#include "redeye/CImageModifier.h"
#include "support/MemoryStreams.h"

#include <cstring>
#include <optional>
#include <vector>

using namespace korvo;

namespace {

constexpr size_t wordsStart = 88;

int32_t int32At(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes[at + size_t(i)];
    return static_cast<int32_t>(value);
}

bool hasRedEyeHeader(const std::vector<uint8_t>& stream)
{
    if (stream.size() < 32 || int32At(stream, 0) != 28)
        return false;
    return std::memcmp(stream.data() + 4, "Quillomar RedoStream RedEyes", 28) == 0
        || std::memcmp(stream.data() + 4, "Quillomar UndoStream RedEyes", 28) == 0;
}

// The pixels after applying a stream with a red-eye header, or nothing when
// it must be refused.
std::optional<std::vector<uint32_t>> expectedPixels(const std::vector<uint8_t>& stream, std::vector<uint32_t> pixels,
                                                    int32_t width, int32_t height)
{
    if (stream.size() < wordsStart || int32At(stream, 60) != width || int32At(stream, 64) != height)
        return std::nullopt;
    const int32_t y0 = int32At(stream, 76);
    const int32_t y1 = int32At(stream, 80);
    const int64_t wordCount = int32At(stream, 84);
    if (wordCount < 0 || int64_t(stream.size() - wordsStart) / 4 < wordCount)
        return std::nullopt;
    if (y0 <= y1 && (y0 < 0 || y1 >= height))
        return std::nullopt;
    int64_t at = 0;
    for (int64_t y = y0; y <= y1; ++y) {
        if (wordCount - at < 2)
            return std::nullopt;
        const int64_t xStart = int32At(stream, wordsStart + size_t(at) * 4);
        const int64_t count = int32At(stream, wordsStart + size_t(at + 1) * 4);
        at += 2;
        if (xStart < 0 || count < 0 || xStart + count > width || wordCount - at < count)
            return std::nullopt;
        for (int64_t i = 0; i < count; ++i)
            pixels[size_t(y * width + xStart + i)] = uint32_t(int32At(stream, wordsStart + size_t(at + i) * 4));
        at += count;
    }
    if (at != wordCount)
        return std::nullopt;
    return pixels;
}

std::vector<uint32_t> wordsOf(const std::vector<uint8_t>& picture)
{
    std::vector<uint32_t> words(picture.size() / 4);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint32_t(int32At(picture, i * 4));
    return words;
}

testsupport::CMemoryStreamFactory& files()
{
    static const P<testsupport::CMemoryStreamFactory> factory = [] {
        IMutexFactory::global = adopt<IMutexFactory>(new win32::CMutexFactory);
        IStreamManager::global = adopt<IStreamManager>(new CStreamManager);
        P<testsupport::CMemoryStreamFactory> memory = adopt(new testsupport::CMemoryStreamFactory);
        IStreamManager::global->addStreamFactory(memory);
        return memory;
    }();
    return *factory;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t width = 1 + data[0] % 16;
    const int32_t height = 1 + data[1] % 16;
    const std::vector<uint8_t> stream(data + 2, data + size);
    files().setFile("stream", stream);

    std::vector<uint8_t> picture(size_t(width) * height * 4);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(i * 7 + 1);
    const std::vector<uint32_t> before = wordsOf(picture);

    bool refused = false;
    try {
        imgu::CImageModifier::handleUndoRedo(imgu::planeOf(picture.data(), width, height),
                                             files().uriOf("stream").get());
    } catch (const CError&) {
        refused = true;
    }
    const std::vector<uint32_t> after = wordsOf(picture);
    if (!hasRedEyeHeader(stream)) {
        FUZZ_CHECK(!refused);
        FUZZ_CHECK(after == before);
        return 0;
    }
    const std::optional<std::vector<uint32_t>> expected = expectedPixels(stream, before, width, height);
    FUZZ_CHECK(refused == !expected);
    FUZZ_CHECK(after == (expected ? *expected : before));
    return 0;
}
