// CMultiFormatDataToDataObject: framework data (IMultiFormatData) presented
// to OLE as an IDataObject, for drag sources and the clipboard.
//
// The offered formats are fixed when the object is made:
// - content type "uri", format "string": CF_HDROP (for a "file" URI) and
//   "UniformResourceLocatorW";
// - content type "multipleURIs", format "stringEnum": CF_HDROP (when every
//   element is a "file" URI, or there is none) and "UniformResourceLocatorW"
//   (when there is exactly one element);
// - every format: the in-process object-pointer format, registered as
//   "korvo.objectPtr:contentType=" + content type + "&format=" + format
//   (both escaped as URI components).
// Every FORMATETC offered is (cfFormat, no target device, DVASPECT_CONTENT,
// lindex -1, TYMED_HGLOBAL); a request must match it exactly. The data's
// objects are read again at each GetData.
//
// The object-pointer block holds 8 bytes: the writing process's id and a
// token, never an address. The token names the (data, format) pair in a
// process-wide table for as long as this object lives; readers resolve it
// with findOfferedObject, which answers null once the object is gone.
//
// AddRef and Release use the framework count and answer 1. Meant for the GUI
// thread; not locked (the token table is).
#pragma once

#include "korvo/MultiFormatData.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleArray.h"
#include "korvo/String.h"
#include "winapi/ole32.h"

#include <cstdint>

namespace korvo::win32 {

class CMultiFormatDataToDataObject : public CObject, public IDataObject {
public:
    static constexpr const char16_t* urlFormatName = u"UniformResourceLocatorW";
    static constexpr const char16_t* objectPointerPrefix = u"korvo.objectPtr:";

    // One offer of a (content type, format) pair under a FORMATETC; several
    // offers may share one FORMATETC.
    struct FormatAssoc {
        String contentType;
        String format;
        // Points into `formats`.
        FORMATETC* formatEtc = nullptr;
        bool objectPointer = false;
        // The object-pointer token, 0 for other offers.
        uint32_t token = 0;
    };

    // Walks the offered FORMATETCs from a position (0 first).
    class CFormatEnum : public CObject, public IEnumFORMATETC {
    public:
        CFormatEnum(P<CMultiFormatDataToDataObject> dataObject, int32_t position);

        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
        ULONG STDMETHODCALLTYPE AddRef() override;
        ULONG STDMETHODCALLTYPE Release() override;
        HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formatsOut, ULONG* fetched) override;
        HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
        HRESULT STDMETHODCALLTYPE Reset() override;
        HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** enumerator) override;

    private:
        P<CMultiFormatDataToDataObject> m_dataObject;
        int32_t m_position;
    };

    // Keeps one reference to the data. A format name or an object of the
    // wrong kind throws CCastError.
    explicit CMultiFormatDataToDataObject(P<IMultiFormatData> data);
    ~CMultiFormatDataToDataObject() override;
    CMultiFormatDataToDataObject(const CMultiFormatDataToDataObject&) = delete;
    CMultiFormatDataToDataObject& operator=(const CMultiFormatDataToDataObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD adviseFlags, IAdviseSink* sink,
                                      DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** enumerator) override;

    // The registered name of the object-pointer format of the pair.
    static String objectPointerFormatName(const String& contentType, const String& format);
    // The object offered under the token while its data object lives, read
    // from the data now; null for an unknown or withdrawn token.
    static P<IBase> findOfferedObject(uint32_t token);

private:
    void offerFormats();
    void offer(UINT clipFormat, const String& contentType, const String& format, bool objectPointer);
    void withdrawOffers();
    // The last offer whose FORMATETC matches the request, or null.
    const FormatAssoc* findAssoc(const FORMATETC& request) const;
    // Fills the block (a null handle gets a new one) for the offer.
    HRESULT fill(const FormatAssoc& assoc, HGLOBAL& memory);

    TSimpleArray<FormatAssoc> associations;
    TSimpleArray<FORMATETC*> formats;
    P<IMultiFormatData> data;
    // The registered "UniformResourceLocatorW" (0 when it could not be had).
    UINT m_urlFormat = 0;
};

}
