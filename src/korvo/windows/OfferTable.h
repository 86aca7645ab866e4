// The process-wide table behind CMultiFormatDataToDataObject's object-pointer
// tokens. An entry names the data (not retained: its data object holds it and
// withdraws the entry before letting it go) and the format to read from it.
// Any thread may call it; it is locked.
#pragma once

#include "korvo/MultiFormatData.h"
#include "korvo/P.h"
#include "korvo/String.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace korvo::win32 {

class COfferTable {
public:
    uint32_t add(IMultiFormatData* offered, const String& format);
    void remove(uint32_t token);
    P<IMultiFormatData> find(uint32_t token, String& format);

private:
    struct SOffer {
        IMultiFormatData* data;
        String format;
    };

    std::mutex m_mutex;
    std::unordered_map<uint32_t, SOffer> m_offers;
    uint32_t m_nextToken = 1;
};

COfferTable& offerTable();

}
