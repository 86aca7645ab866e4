/*
 * Walks the format list of a data object for COM callers. It copies no list: it holds a reference
 * to the data object, which keeps the list alive, and a position that advances up to the list's
 * size. Clones share the data object but move independently.
 */
#include "korvo/windows/MultiFormatDataToDataObject.h"

#include <new>
#include <utility>

namespace korvo::win32 {

CMultiFormatDataToDataObject::CFormatEnum::CFormatEnum(P<CMultiFormatDataToDataObject> dataObject, int32_t position)
    : m_dataObject(std::move(dataObject))
    , m_position(position)
{
}

HRESULT CMultiFormatDataToDataObject::CFormatEnum::QueryInterface(REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualGUID(interfaceId, IID_IUnknown) || IsEqualGUID(interfaceId, IID_IEnumFORMATETC)) {
        *object = static_cast<IEnumFORMATETC*>(this);
        retain();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CMultiFormatDataToDataObject::CFormatEnum::AddRef()
{
    retain();
    return 1;
}

ULONG CMultiFormatDataToDataObject::CFormatEnum::Release()
{
    release();
    return 1;
}

HRESULT CMultiFormatDataToDataObject::CFormatEnum::Next(ULONG count, FORMATETC* formatsOut, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    if (!formatsOut)
        return E_INVALIDARG;
    // With three formats, position 2 and count 5, one entry is copied, the position becomes 3 and
    // the result is S_FALSE.
    const TSimpleArray<FORMATETC*>& offered = m_dataObject->formats;
    ULONG copied = 0;
    while (copied < count && m_position < offered.m_nSize) {
        formatsOut[copied] = *offered.getAt(m_position);
        // COM callers free a non-null ptd themselves, so none is handed out.
        formatsOut[copied].ptd = nullptr;
        ++copied;
        ++m_position;
    }
    if (fetched)
        *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
}

HRESULT CMultiFormatDataToDataObject::CFormatEnum::Skip(ULONG count)
{
    const int64_t size = m_dataObject->formats.m_nSize;
    // Added in 64 bits because count can exceed the int32_t range. With three formats and position
    // 1, skipping 2 ends at 3 with S_OK; skipping 3 also stops at 3 but returns S_FALSE.
    if (m_position + int64_t{count} > size) {
        m_position = static_cast<int32_t>(size);
        return S_FALSE;
    }
    m_position += static_cast<int32_t>(count);
    return S_OK;
}

HRESULT CMultiFormatDataToDataObject::CFormatEnum::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT CMultiFormatDataToDataObject::CFormatEnum::Clone(IEnumFORMATETC** enumerator)
{
    if (!enumerator)
        return E_INVALIDARG;
    try {
        // The copy starts at the current position, not at the beginning.
        P<CFormatEnum> made = adopt(new CFormatEnum(m_dataObject, m_position));
        *enumerator = made.detach();
        return S_OK;
    } catch (const std::bad_alloc&) {
        *enumerator = nullptr;
        return E_OUTOFMEMORY;
    }
}

}
