#include "MNGPlaybackCheck.h"

#include "byteorder/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace korvo::gui::format::mng {

namespace {

constexpr int64_t playbackSignatureBytes = 8;
// Length and type before the data, the checksum after it.
constexpr int64_t playbackChunkFrame = 12;

struct SPlaybackChunk {
    const uint8_t* type;
    const uint8_t* data;
    uint32_t length;

    bool is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
    uint32_t id(uint32_t at) const { return byteorder::bigEndian16(data + at); }
};

// The first and last object ids of a walk.
struct SIdWalk {
    uint32_t first;
    uint32_t last;
};

// MAGN's last id defaults to its first, and its first to 0; SHOW's last
// defaults to its first, and a SHOW without data walks 1 to 65535.
SIdWalk idWalkOf(const SPlaybackChunk& chunk, uint32_t firstWhenEmpty, uint32_t lastWhenEmpty)
{
    if (chunk.length < 2)
        return {firstWhenEmpty, lastWhenEmpty};
    if (chunk.length < 4)
        return {chunk.id(0), chunk.id(0)};
    return {chunk.id(0), chunk.id(2)};
}

constexpr uint64_t endlessWalk = UINT64_MAX;

// The ids a chunk walks over, or endlessWalk. MAGN walks its ids twice, and
// a SHOW that cycles up to twice.
uint64_t idWalkSteps(const SPlaybackChunk& chunk)
{
    if (chunk.is("MAGN") || ((chunk.is("MOVE") || chunk.is("CLIP")) && chunk.length >= 4)) {
        // An unsigned 16-bit id is never above 65535.
        const SIdWalk walk = idWalkOf(chunk, 0, 0);
        if (walk.first > walk.last)
            return 0;
        return walk.last == 65535 ? endlessWalk : (walk.last - walk.first + 1) * (chunk.is("MAGN") ? 2 : 1);
    }
    if (chunk.is("SHOW")) {
        // A signed 16-bit id is never above 32767 nor below -32768 (32768);
        // the walk goes up when the unsigned ids do, and takes one step at
        // least.
        const SIdWalk walk = idWalkOf(chunk, 1, 65535);
        const bool upwards = walk.first <= walk.last;
        if (walk.last == (upwards ? 32767u : 32768u))
            return endlessWalk;
        const int32_t from = static_cast<int16_t>(walk.first);
        const int32_t to = static_cast<int16_t>(walk.last);
        const int32_t steps = upwards ? to - from + 1 : from - to + 1;
        return uint64_t(std::max(steps, 1)) * 2;
    }
    return 0;
}

// Whether the chunk adds an object that every later id walk looks through.
bool addsObject(const SPlaybackChunk& chunk)
{
    return (chunk.is("DEFI") && chunk.length >= 2 && chunk.id(0) != 0) || chunk.is("CLON");
}

// The most object look-ups the id walks of a file may take: libmng looks
// each id of a walk up in its list of objects (tenths of a second).
constexpr uint64_t maxObjectLookUps = uint64_t{1} << 26;

// Whether the chunk may leave an object hidden, so that an image stored in
// it is not shown.
bool mayHideObjects(const SPlaybackChunk& chunk)
{
    if (chunk.is("DEFI"))
        return chunk.length >= 3 && chunk.data[2] != 0;
    if (chunk.is("CLON"))
        return chunk.length >= 6 && chunk.data[5] != 0;
    if (chunk.is("SHOW")) {
        // Modes 0, 2 and 3 show or leave alone; the others hide, toggle or cycle.
        const uint8_t mode = chunk.length >= 5 ? chunk.data[4] : 0;
        return mode != 0 && mode != 2 && mode != 3;
    }
    return false;
}

// A FRAM's framing mode (0: unchanged) and whether it sets a delay of 0.
struct SFraming {
    uint8_t mode;
    bool zeroDelay;
};

SFraming framingOf(const SPlaybackChunk& fram)
{
    const uint8_t mode = fram.length >= 1 ? fram.data[0] : 0;
    const uint8_t* end = fram.data + fram.length;
    // The name from byte 1, ended by a zero byte; then whether the delay,
    // the timeout, the clipping and the sync ids change; then the delay.
    const uint8_t* nameEnd = fram.length > 1 ? std::find(fram.data + 1, end, 0) : end;
    if (nameEnd == end || end - (nameEnd + 1) < 4 || nameEnd[1] == 0)
        return {mode, false};
    const uint8_t* delay = nameEnd + 5;
    return {mode, end - delay < 4 || byteorder::bigEndian32(delay) == 0};
}

// The framing modes 1 to 4, and one place for any other value.
constexpr size_t framingModeCount = 5;

size_t modeIndex(uint8_t mode)
{
    return mode >= 1 && mode <= 4 ? mode - 1u : framingModeCount - 1;
}

bool framEndsFrame(size_t from, uint8_t to)
{
    const bool leavesLayers = (from == modeIndex(2) || from == modeIndex(4)) && to != 1 && to != 3;
    const bool entersMode4 = (from == modeIndex(1) || from == modeIndex(3)) && to == 4;
    return leavesLayers || entersMode4;
}

bool imageEndsFrame(size_t mode)
{
    return mode == modeIndex(1) || mode == modeIndex(3);
}

// The chunks that make, end or repeat frames, in file order.
struct SFrameChunk {
    enum class EKind { image, fram, loop, endLoop, repeatAll } kind;
    uint8_t value; // a FRAM's mode, a LOOP's or ENDL's nest level
    bool repeats; // a LOOP of more than one pass
};

constexpr size_t never = SIZE_MAX;
using SFirstWaits = std::array<size_t, framingModeCount>;

// For each chunk and framing mode: the first chunk from there on where a pass
// entering in that mode surely waits, or never.
std::vector<SFirstWaits> firstWaitsOf(const std::vector<SFrameChunk>& chunks, bool imagesShown)
{
    std::vector<SFirstWaits> waits(chunks.size() + 1);
    waits.back().fill(never);
    for (size_t at = chunks.size(); at-- > 0;) {
        const SFrameChunk& chunk = chunks[at];
        for (size_t mode = 0; mode < framingModeCount; ++mode) {
            if (chunk.kind == SFrameChunk::EKind::fram) {
                const size_t after = chunk.value == 0 ? mode : modeIndex(chunk.value);
                waits[at][mode] = framEndsFrame(mode, chunk.value) ? at : waits[at + 1][after];
            } else if (chunk.kind == SFrameChunk::EKind::image && imagesShown && imageEndsFrame(mode)) {
                waits[at][mode] = at;
            } else {
                waits[at][mode] = waits[at + 1][mode];
            }
        }
    }
    return waits;
}

// The repetitions, each as the chunks of its body: its first and the one
// after its last.
struct SBody {
    size_t first;
    size_t end;
};

std::vector<SBody> repeatedBodiesOf(const std::vector<SFrameChunk>& chunks)
{
    std::vector<SBody> bodies;
    // An ENDL closes the latest LOOP of its nest level.
    std::array<size_t, 256> latestLoop;
    latestLoop.fill(never);
    for (size_t at = 0; at < chunks.size(); ++at) {
        const SFrameChunk& chunk = chunks[at];
        if (chunk.kind == SFrameChunk::EKind::loop)
            latestLoop[chunk.value] = at;
        else if (chunk.kind == SFrameChunk::EKind::endLoop && latestLoop[chunk.value] != never
                 && chunks[latestLoop[chunk.value]].repeats)
            bodies.push_back({latestLoop[chunk.value] + 1, at});
        else if (chunk.kind == SFrameChunk::EKind::repeatAll)
            bodies.push_back({at + 1, chunks.size()});
    }
    return bodies;
}

}

bool playbackReturns(const uint8_t* bytes, int32_t size)
{
    std::vector<SFrameChunk> frameChunks;
    uint64_t objects = 0;
    uint64_t lookUps = 0;
    bool zeroDelay = false;
    bool imagesShown = true;
    for (int64_t offset = playbackSignatureBytes; offset + playbackChunkFrame <= size;) {
        const uint32_t length = byteorder::bigEndian32(bytes + offset);
        if (length > size - offset - playbackChunkFrame)
            break;
        const SPlaybackChunk chunk{bytes + offset + 4, bytes + offset + 8, length};
        offset += playbackChunkFrame + length;
        const uint64_t steps = idWalkSteps(chunk);
        if (steps == endlessWalk)
            return false;
        // At most 65536 x 2 steps times objects in a file of 2^31 bytes: no overflow.
        lookUps += steps * (objects + 1);
        if (lookUps > maxObjectLookUps)
            return false;
        objects += addsObject(chunk) ? 1 : 0;
        imagesShown = imagesShown && !mayHideObjects(chunk);
        using EKind = SFrameChunk::EKind;
        if (chunk.is("IHDR") || chunk.is("JHDR")) {
            frameChunks.push_back({EKind::image, 0, false});
        } else if (chunk.is("FRAM")) {
            const SFraming framing = framingOf(chunk);
            zeroDelay = zeroDelay || framing.zeroDelay;
            frameChunks.push_back({EKind::fram, framing.mode, false});
        } else if (chunk.is("LOOP") && length >= 5) {
            frameChunks.push_back({EKind::loop, chunk.data[0], byteorder::bigEndian32(chunk.data + 1) >= 2});
        } else if (chunk.is("ENDL") && length >= 1) {
            frameChunks.push_back({EKind::endLoop, chunk.data[0], false});
        } else if (chunk.is("TERM") && length >= 10 && chunk.data[0] == 3
                   && byteorder::bigEndian32(chunk.data + 6) >= 2) {
            frameChunks.push_back({EKind::repeatAll, 0, false});
        }
    }
    const std::vector<SBody> bodies = repeatedBodiesOf(frameChunks);
    if (bodies.empty())
        return true;
    if (zeroDelay)
        return false;
    const std::vector<SFirstWaits> waits = firstWaitsOf(frameChunks, imagesShown);
    // The framing modes that may stand when each chunk is reached: mode 1
    // and every mode a FRAM set before it.
    std::vector<std::array<bool, framingModeCount>> modesBefore(frameChunks.size() + 1);
    modesBefore[0].fill(false);
    modesBefore[0][modeIndex(1)] = true;
    for (size_t at = 0; at < frameChunks.size(); ++at) {
        modesBefore[at + 1] = modesBefore[at];
        if (frameChunks[at].kind == SFrameChunk::EKind::fram && frameChunks[at].value != 0)
            modesBefore[at + 1][modeIndex(frameChunks[at].value)] = true;
    }
    return std::all_of(bodies.begin(), bodies.end(), [&](const SBody& body) {
        for (size_t mode = 0; mode < framingModeCount; ++mode) {
            if (modesBefore[body.end][mode] && waits[body.first][mode] >= body.end)
                return false;
        }
        return true;
    });
}

}
