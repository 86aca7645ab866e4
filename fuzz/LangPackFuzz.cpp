// Language packs from raw bytes: load the header alone and the whole pack.
// A pack that does not read must fail with an exception, never crash, and
// whatever the reader keeps must come from the input: no text longer than
// the input holds units, and no more table entries than the input holds
// entries of the smallest size (a value and four absent strings, 20 bytes).
// libFuzzer's malloc limit catches an allocation sized by a count alone.
#include "FuzzCheck.h"
#include "InputBaseStream.h"
#include "lumivex/shell/language/LangPackFile.h"

#include <exception>
#include <memory>

namespace {

struct SReleaser {
    void operator()(chf::CBaseStream* stream) const { stream->release(); }
};

void checkTextsFromInput(const lvx::CLangPackFile& pack, size_t size)
{
    const size_t mostUnits = size / 2;
    for (const langid::CText* text : {&pack.getTagText(), &pack.getNativeName(), &pack.getSecondNativeName(),
                                      &pack.getApplicationId(), &pack.getSecondApplicationId(), &pack.getComment()})
        FUZZ_CHECK(static_cast<size_t>(text->getLength()) <= mostUnits);
    FUZZ_CHECK(static_cast<size_t>(pack.getLanguage().getText().size()) <= mostUnits);
    FUZZ_CHECK(pack.getStringTable().getCount() <= size / 20);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<fuzz::CInputBaseStream, SReleaser> header(new fuzz::CInputBaseStream(data, size));
    lvx::CLangPackFile headerOnly;
    try {
        headerOnly.loadHeader(*header);
    } catch (const std::exception&) {
    }
    checkTextsFromInput(headerOnly, size);
    FUZZ_CHECK(headerOnly.getStringTable().getCount() == 0);

    const std::unique_ptr<fuzz::CInputBaseStream, SReleaser> whole(new fuzz::CInputBaseStream(data, size));
    lvx::CLangPackFile pack;
    try {
        pack.load(*whole);
    } catch (const std::exception&) {
    }
    checkTextsFromInput(pack, size);
    // The table grows before it holds more than 0.8 entries per bucket.
    const lvx::CLangPackStringTable& table = pack.getStringTable();
    FUZZ_CHECK(uint64_t{table.getCount()} * 5 <= uint64_t{table.getBucketCount()} * 4);
    return 0;
}
