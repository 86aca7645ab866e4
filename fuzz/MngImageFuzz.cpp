// The MNG loader over the input, once as a ".png" image and once as a ".mng"
// animation played for a few frames with a rewind. Every answer must be null,
// a picture or animation no larger than the limit whose frames keep its size,
// or CMNGError; nothing else may leave the loader, and no sanitizer may
// complain about libmng's callbacks or the buffers they share.
#include "FuzzCheck.h"
#include "korvo/gui/image/PictureLimits.h"
#include "korvo/gui/mng/MNGError.h"
#include "korvo/gui/mng/MNGLoader.h"
#include "support/ByteInStream.h"

#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::format::mng;

namespace {

constexpr int maxSteps = 24;

P<IInStream> streamOf(const uint8_t* data, size_t size, const char* uri)
{
    return adopt<IInStream>(new testsupport::CByteInStream(std::vector<uint8_t>(data, data + size),
                                                           createURI(String::fromLatin1Literal(uri))));
}

void checkSize(CSize size)
{
    FUZZ_CHECK(size.width >= 1 && size.width <= maxPictureSide);
    FUZZ_CHECK(size.height >= 1 && size.height <= maxPictureSide);
}

void loadImage(CMNGLoader& loader, const uint8_t* data, size_t size)
{
    try {
        if (const P<IImage> image = loader.loadImage(streamOf(data, size, "file:///fuzz.png").get(), nullptr, false))
            checkSize(image->getSize());
    } catch (const CMNGError&) {
    }
}

void playAnimation(CMNGLoader& loader, const uint8_t* data, size_t size)
{
    const P<IAnimation> animation =
        loader.loadAnimation(streamOf(data, size, "file:///fuzz.mng").get(), nullptr, false);
    if (!animation)
        return;
    checkSize(animation->getSize());
    try {
        const P<IAnimationState> state = animation->createState();
        for (int step = 0; step < maxSteps; ++step) {
            if (const P<IImage> image = state->getImage())
                FUZZ_CHECK(image->getSize() == animation->getSize());
            const int64_t wait = state->getTimeToNextFrame();
            const bool changed = state->advance();
            FUZZ_CHECK(changed || wait == -1);
            if (step == maxSteps / 2)
                state->rewind();
        }
    } catch (const CMNGError&) {
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    loadImage(*loader, data, size);
    playAnimation(*loader, data, size);
    return 0;
}
