// XML history files from raw bytes: reading never raises and never nests
// deeper than the reader allows; a history read is written back and read
// again to the same operations and colour-tune values, and counts as not
// modified.
#include "HistoryFuzzSupport.h"
#include "lumivex/util/XmlNumbers.h"

#include <cmath>

namespace {

const fuzz::CHistoryFuzzServices& services()
{
    static const fuzz::CHistoryFuzzServices instance(".xml");
    return instance;
}

std::string valuesOf(lvx::CImageHistory& history)
{
    std::string text;
    for (double value : {history.brightness, history.contrast, history.gamma})
        text += (std::isfinite(value) ? lvx::doubleToText(value).ToStdString() : std::string("-")) + " ";
    return text;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    services().writeInput(data, size);
    const korvo::P<lvx::CImageHistory> history = services().readHistory();
    const std::string shape = fuzz::shapeOf(*history);
    FUZZ_CHECK(!history->isModified());

    history->writeHistoryFile();
    const korvo::P<lvx::CImageHistory> again = services().readHistory();
    FUZZ_CHECK(fuzz::shapeOf(*again) == shape);
    FUZZ_CHECK(valuesOf(*again) == valuesOf(*history));
    FUZZ_CHECK(!again->isModified());
    return 0;
}
