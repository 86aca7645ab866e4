#include "OfferTable.h"

namespace korvo::win32 {

uint32_t COfferTable::add(IMultiFormatData* offered, const String& format)
{
    std::lock_guard lock(m_mutex);
    // Tokens are not reused while their entry lives; 0 is never one.
    while (m_nextToken == 0 || m_offers.count(m_nextToken) != 0)
        ++m_nextToken;
    const uint32_t token = m_nextToken++;
    m_offers.emplace(token, SOffer{offered, format});
    return token;
}

void COfferTable::remove(uint32_t token)
{
    std::lock_guard lock(m_mutex);
    m_offers.erase(token);
}

P<IMultiFormatData> COfferTable::find(uint32_t token, String& format)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_offers.find(token);
    if (found == m_offers.end())
        return nullptr;
    format = found->second.format;
    return P<IMultiFormatData>(found->second.data);
}

// Never destroyed: entries may still be withdrawn while statics go down.
COfferTable& offerTable()
{
    static COfferTable* const table = new COfferTable;
    return *table;
}

}
