// Ini history files of older installations from raw bytes: reading never
// raises, and whatever the file says, at most 40 quarter turns of at most
// 3600 degrees in all and at most 20 optimizations come of it.
#include "HistoryFuzzSupport.h"

#include <cstdlib>

namespace {

const fuzz::CHistoryFuzzServices& services()
{
    static const fuzz::CHistoryFuzzServices instance(".ini");
    return instance;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    services().writeInput(data, size);
    const korvo::P<lvx::CImageHistory> history = services().readHistory();
    fuzz::shapeOf(*history);
    FUZZ_CHECK(history->getOperationCount() <= 40 + lvx::CImageHistory::maxIniOptimizations);
    FUZZ_CHECK(std::abs(history->getRotationAngle()) <= lvx::CImageHistory::maxIniRotation);
    FUZZ_CHECK(history->isModified() == (history->getOperationCount() > 0));
    return 0;
}
