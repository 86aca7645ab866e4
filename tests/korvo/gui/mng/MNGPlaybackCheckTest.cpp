// Playback that libmng would never end, refused before libmng plays it:
// walks over object ids that wrap round, and repetitions whose passes need
// not wait for a frame. And the walks and repetitions that end or wait,
// played.
#include "MNGTestFiles.h"

#include "korvo/Errors.h"
#include "korvo/gui/mng/MNGLoader.h"

#include "support/ByteInStream.h"
#include "support/CaseName.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::format::mng;
using mngtest::Bytes;
using mngtest::chunkBytes;
using mngtest::mngOfChunks;

namespace {

// The largest value of 31 bits, 2147483647, used both as the pass count of a LOOP and as the
// repeat count of a TERM.
constexpr uint32_t loopForEver = 0x7FFFFFFF;

Bytes idBytes(uint32_t value)
{
    // High byte first: 40000 is 0x9C40 and gives 0x9C, 0x40. Only the low 16 bits are kept, so ids
    // must not exceed 65535.
    return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

Bytes joinedBytes(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

Bytes wordBytes(uint32_t value)
{
    Bytes bytes;
    mngtest::appendBigEndian(bytes, value);
    return bytes;
}

// Objects first to last, walked with the rest of the chunk's data after them.
Bytes walkChunk(const std::string& type, uint32_t first, uint32_t last, const Bytes& rest)
{
    return chunkBytes(type, joinedBytes({idBytes(first), idBytes(last), rest}));
}

// Move to 0, 0; clip to 0, 2, 0, 2; show mode; magnify by method 1 at the
// default factors.
Bytes moveChunk(uint32_t first, uint32_t last)
{
    return walkChunk("MOVE", first, last, Bytes(9, 0));
}

Bytes clipChunk(uint32_t first, uint32_t last)
{
    return walkChunk("CLIP", first, last,
                     joinedBytes({{0}, wordBytes(0), wordBytes(2), wordBytes(0), wordBytes(2)}));
}

Bytes showChunk(uint32_t first, uint32_t last, uint8_t mode)
{
    return walkChunk("SHOW", first, last, {mode});
}

Bytes magnifyChunk(uint32_t first, uint32_t last)
{
    return walkChunk("MAGN", first, last, {1});
}

Bytes loopChunk(uint8_t level, uint32_t count)
{
    // The level comes before the pass count; the ENDL that closes the loop has to carry the same
    // level.
    return chunkBytes("LOOP", joinedBytes({{level}, wordBytes(count)}));
}

Bytes endLoopChunk(uint8_t level)
{
    return chunkBytes("ENDL", {level});
}

// Repeat the file after the TERM, count times, then show its last frame.
Bytes repeatChunk(uint32_t count)
{
    return chunkBytes("TERM", joinedBytes({{3, 0}, wordBytes(0), wordBytes(count)}));
}

// A FRAM of the framing mode, without name; with a delay, that delay from
// here on.
Bytes framChunk(uint8_t mode)
{
    return chunkBytes("FRAM", {mode});
}

Bytes framChunk(uint8_t mode, uint32_t delay)
{
    // The 2 marks the delay as changed for all that follows. Delays count in the 1000 ticks a
    // second of the MHDR, so 10 means 10 ms.
    return chunkBytes("FRAM", joinedBytes({{mode, 0, 2, 0, 0, 0}, wordBytes(delay)}));
}

// Object 1, made visible or hidden.
Bytes defineChunk(uint8_t doNotShow)
{
    return chunkBytes("DEFI", joinedBytes({idBytes(1), {doNotShow}}));
}

Bytes plainTwoByTwo()
{
    return mngtest::pictureChunks(mngtest::plainPicture(2, 2, {10, 20, 30, 255}));
}

// A picture, objects 1 to the count, each defined, then moved by each of
// the walks.
Bytes objectsMoved(uint32_t objects, uint32_t walks, uint32_t lastId)
{
    std::vector<Bytes> chunks{plainTwoByTwo()};
    // A DEFI takes 14 bytes and a MOVE 25, so 500 objects and 200 walks make 7000 + 5000 bytes,
    // the 12 KB in the case's name.
    for (uint32_t id = 1; id <= objects; ++id)
        chunks.push_back(chunkBytes("DEFI", idBytes(id)));
    // The work grows with the ids walked: 200 walks over 1 to 65534 visit 13,106,800 ids, 1000
    // walks over 1 to 50 only 50,000.
    for (uint32_t walk = 0; walk < walks; ++walk)
        chunks.push_back(moveChunk(1, lastId));
    return mngOfChunks(2, 2, chunks);
}

struct SPlaybackCase {
    const char* name;
    Bytes file;
};

P<IAnimation> loadedAnimation(const Bytes& file)
{
    // The loader is called directly, without a manager, so a refusal reaches the test as a null
    // pointer. The bytes come from memory; the URI only names them.
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    return loader->loadAnimation(
        adopt(new testsupport::CByteInStream(file, testsupport::uriOf("file:///a.mng"))).get(), nullptr, false);
}

// Kept apart from MNGEndingPlayback, though both are empty, because gtest ties a TEST_P and its
// tables to the fixture's name.
class MNGEndlessPlayback : public testing::TestWithParam<SPlaybackCase> {};

// Regression: a 77-byte file whose MAGN names objects 1 to 65535 held the
// loader for ever in libmng's walk over them.
TEST_P(MNGEndlessPlayback, isRefusedBeforeLibmngPlaysIt)
{
    // The loader must return null and not throw. If such a file got through to libmng, this call
    // might not return, so a regression can show as a hanging test.
    EXPECT_FALSE(loadedAnimation(GetParam().file));
}

// Ids have 16 bits, so a walk up to 65535 steps from there to 0 and never passes its end. SHOW
// meets the limit at the signed ends instead: going up, 32767 is followed by 32768, which reads as
// -32768; going down, 32768 is followed by 32767. A single id at the limit is enough. The first
// file's 77 bytes are 8 of signature, 40 of MHDR, 17 of MAGN and 12 of MEND. The last case has
// only walks that end, but too many of them.
INSTANTIATE_TEST_SUITE_P(
    IdWalks, MNGEndlessPlayback,
    testing::Values(SPlaybackCase{"magnifiesObjects1To65535In77Bytes", mngOfChunks(2, 2, {magnifyChunk(1, 65535)})},
                    SPlaybackCase{"magnifiesObject65535Alone",
                                  mngOfChunks(2, 2, {chunkBytes("MAGN", idBytes(65535))})},
                    SPlaybackCase{"movesObjects1To65535",
                                  mngOfChunks(2, 2, {defineChunk(0), plainTwoByTwo(), moveChunk(1, 65535)})},
                    SPlaybackCase{"clipsObjects0To65535", mngOfChunks(2, 2, {clipChunk(0, 65535)})},
                    SPlaybackCase{"showsObjects1To32767",
                                  mngOfChunks(2, 2, {defineChunk(0), plainTwoByTwo(), showChunk(1, 32767, 0)})},
                    SPlaybackCase{"cyclesObjects1To32767",
                                  mngOfChunks(2, 2, {defineChunk(0), plainTwoByTwo(), showChunk(1, 32767, 6)})},
                    SPlaybackCase{"showsObjectsDown40000To32768",
                                  mngOfChunks(2, 2, {defineChunk(0), plainTwoByTwo(), showChunk(40000, 32768, 0)})},
                    SPlaybackCase{"showsObject32767Alone", mngOfChunks(2, 2, {chunkBytes("SHOW", idBytes(32767))})},
                    SPlaybackCase{"walksAllIdsOver500ObjectsIn12KB", objectsMoved(500, 200, 65534)}),
    testsupport::SCaseName());

// In each case a pass can finish without waiting: it holds no image, a hidden one, images at delay
// 0, or only further layers of one frame, since framing mode 2 is set before the loop and no FRAM
// inside starts a new frame. The count need not be endless: two nested loops of 100000 make
// 10,000,000,000 passes. The TERM cases repeat the whole file instead of a loop.
INSTANTIATE_TEST_SUITE_P(
    Repetitions, MNGEndlessPlayback,
    testing::Values(
        SPlaybackCase{"loopsForEverOverNothing", mngOfChunks(2, 2, {loopChunk(0, loopForEver), endLoopChunk(0)})},
        SPlaybackCase{
            "loopsForEverOverAFrameWithoutImage",
            mngOfChunks(2, 2, {plainTwoByTwo(), loopChunk(0, loopForEver), framChunk(1, 10), endLoopChunk(0)})},
        SPlaybackCase{"loopsOverImagesWithoutDelay",
                      mngOfChunks(2, 2,
                                  {framChunk(1, 0), loopChunk(0, loopForEver), plainTwoByTwo(), plainTwoByTwo(),
                                   endLoopChunk(0)})},
        SPlaybackCase{
            "loopsOverAHiddenImage",
            mngOfChunks(2, 2, {loopChunk(0, loopForEver), defineChunk(1), plainTwoByTwo(), endLoopChunk(0)})},
        SPlaybackCase{
            "loopsOverLayersOfOneFrame",
            mngOfChunks(2, 2, {framChunk(2, 10), loopChunk(0, loopForEver), plainTwoByTwo(), endLoopChunk(0)})},
        SPlaybackCase{
            "nestsLoopsOfTenBillionPasses",
            mngOfChunks(2, 2, {loopChunk(0, 100000), loopChunk(1, 100000), endLoopChunk(1), endLoopChunk(0)})},
        SPlaybackCase{"repeatsAFileWithoutImage", mngOfChunks(2, 2, {repeatChunk(loopForEver), framChunk(1, 10)})},
        SPlaybackCase{"repeatsAFileWithoutDelay",
                      mngOfChunks(2, 2, {repeatChunk(loopForEver), framChunk(1, 0), plainTwoByTwo()})}),
    testsupport::SCaseName());

class MNGEndingPlayback : public testing::TestWithParam<SPlaybackCase> {};

// Walks that end and repetitions that wait on each pass are played; each
// step of the playback returns.
TEST_P(MNGEndingPlayback, isPlayed)
{
    const P<IAnimation> animation = loadedAnimation(GetParam().file);
    // This has to be an ASSERT, because the next lines dereference the animation.
    ASSERT_TRUE(animation);
    const P<IAnimationState> state = animation->createState();
    // Five steps are more than the pictures in any file of the table, which has two at most, so
    // playback is also driven beyond a single run through them.
    for (int step = 0; step < 5; ++step)
        state->advance();
    EXPECT_TRUE(state->getImage());
}

// Several cases are the nearest neighbours of refused ones. Walks end at 65534, or at 32769 for a
// SHOW going down, one id before the wrap. The loop without a FRAM differs from the refused one by
// lacking the delay of 0. In the layered case the FRAM inside the loop starts a new frame on each
// pass, so the delay of 10 applies every time. A loop over nothing is accepted when it runs once.
INSTANTIATE_TEST_SUITE_P(
    Table, MNGEndingPlayback,
    testing::Values(
        SPlaybackCase{"magnifiesObjects1To65534", mngOfChunks(2, 2, {plainTwoByTwo(), magnifyChunk(1, 65534)})},
        SPlaybackCase{"showsEveryObjectWithAnEmptyShow",
                      mngOfChunks(2, 2, {defineChunk(0), plainTwoByTwo(), chunkBytes("SHOW", {})})},
        SPlaybackCase{"showsObjectsDown40000To32769",
                      mngOfChunks(2, 2, {defineChunk(0), plainTwoByTwo(), showChunk(40000, 32769, 0)})},
        SPlaybackCase{"movesAndClipsObjects0To65534",
                      mngOfChunks(2, 2, {plainTwoByTwo(), moveChunk(0, 65534), clipChunk(0, 65534)})},
        SPlaybackCase{"moves50ObjectsAThousandTimes", objectsMoved(50, 1000, 50)},
        SPlaybackCase{
            "loopsForEverOverImagesAtTheFirstDelay",
            mngOfChunks(2, 2, {loopChunk(0, loopForEver), plainTwoByTwo(), plainTwoByTwo(), endLoopChunk(0)})},
        SPlaybackCase{"loopsForEverOverFramesWithTheirDelays",
                      mngOfChunks(2, 2,
                                  {loopChunk(0, loopForEver), framChunk(1, 40), plainTwoByTwo(), framChunk(1, 60),
                                   plainTwoByTwo(), endLoopChunk(0)})},
        SPlaybackCase{"loopsForEverOverLayeredFrames",
                      mngOfChunks(2, 2,
                                  {framChunk(4, 10), loopChunk(0, loopForEver), framChunk(0), plainTwoByTwo(),
                                   endLoopChunk(0)})},
        SPlaybackCase{"loopsOnceOverNothing",
                      mngOfChunks(2, 2, {plainTwoByTwo(), loopChunk(0, 1), endLoopChunk(0)})},
        SPlaybackCase{
            "repeatsAnAnimationForEver",
            mngOfChunks(2, 2, {repeatChunk(loopForEver), framChunk(1, 10), plainTwoByTwo(), plainTwoByTwo()})}),
    testsupport::SCaseName());

}
