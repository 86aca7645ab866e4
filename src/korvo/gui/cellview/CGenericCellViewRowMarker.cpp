/*
 * Ties a row index to a CGenericCellViewData for as long as m_data is set. Destruction or
 * invalidate, whichever comes first, has the data remove the marker; invalidate leaves index -1
 * and no data behind.
 */
#include "korvo/gui/cellview/CGenericCellViewRowMarker.h"

#include "korvo/gui/cellview/CGenericCellViewData.h"

#include <utility>

namespace korvo::gui {

CGenericCellViewRowMarker::CGenericCellViewRowMarker(CGenericCellViewData* data, int32_t index)
    : m_data(data)
    , m_index(index)
{
}

CGenericCellViewRowMarker::~CGenericCellViewRowMarker()
{
    if (m_data)
        m_data->removeRowMarker(this);
}

bool CGenericCellViewRowMarker::isValid() const
{
    return m_data != nullptr;
}

P<CGenericCellViewData> CGenericCellViewRowMarker::getData() const
{
    return P<CGenericCellViewData>(m_data);
}

void CGenericCellViewRowMarker::setIndex(int32_t index)
{
    m_index = index;
}

int32_t CGenericCellViewRowMarker::getIndex() const
{
    return m_index;
}

void CGenericCellViewRowMarker::invalidate()
{
    m_index = -1;
    // m_data is cleared before the call, so the marker already counts as invalid while the data
    // removes it, and the destructor does not remove it again.
    if (CGenericCellViewData* data = std::exchange(m_data, nullptr))
        data->removeRowMarker(this);
}

}
