// The lossless quarter turn of a JPEG, which reads the file's coefficients
// itself: the input's first byte picks the turn (clockwise, half, counter-
// clockwise, as the byte modulo 3), the rest is the file. A turned file must
// decode whole to the picture's size turned, libjpeg warning of no damage
// (whether arithmetic data ended early may be judged otherwise of a
// picture and its turn: see JpegDecoder.cpp).
#include "FuzzCheck.h"
#include "lumivex/image/formats/JpegCodec.h"
#include "lumivex/image/formats/JpegDecoder.h"
#include "lumivex/image/formats/JpegWarnings.h"

#include <array>
#include <span>
#include <utility>

namespace {

constexpr std::array<lvx::EQuarterTurn, 3> turns = {lvx::EQuarterTurn::clockwise, lvx::EQuarterTurn::half,
                                                    lvx::EQuarterTurn::counterClockwise};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const lvx::EQuarterTurn turn = turns[data[0] % turns.size()];
    const std::span<const uint8_t> file(data + 1, size - 1);
    const lvx::CJpegBytes turned = lvx::turnJpeg(file, turn);
    if (turned.isEmpty())
        return 0;
    lvx::CJpegDecoder original(file);
    FUZZ_CHECK(original.readHeader());
    korvo::CSize expected = original.pictureSize();
    if (turn != lvx::EQuarterTurn::half)
        std::swap(expected.width, expected.height);
    lvx::CJpegDecoder decoder({turned.data(), turned.size()});
    FUZZ_CHECK(decoder.readHeader());
    FUZZ_CHECK(decoder.pictureSize() == expected);
    FUZZ_CHECK(decoder.decodeToHearEveryWarning());
    for (const int warning : decoder.heardWarnings())
        FUZZ_CHECK(lvx::jpegWarningMeaningOf(warning) != lvx::EJpegWarningMeaning::damage);
    return 0;
}
