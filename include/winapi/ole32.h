// ole32: the root COM interface and the current time as a FILETIME.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32.h"

// The interface every COM object answers. Objects of our layer are used
// only within the process; the destructor is virtual for our own C++ use.
struct IUnknown {
    virtual ~IUnknown() = default;
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
};

extern const IID IID_IUnknown;

// CLOCK_REALTIME as 100-nanosecond intervals since 1601-01-01 (UTC).
HRESULT WINAPI CoFileTimeNow(FILETIME* fileTime);

// ---- Task memory and the shell allocator ----

// Blocks of CoTaskMemAlloc; a zero-byte request still gets a block of its
// own. Freeing null does nothing.
LPVOID WINAPI CoTaskMemAlloc(SIZE_T bytes);
void WINAPI CoTaskMemFree(LPVOID block);

// The task allocator as a COM object (SHGetMalloc): the same blocks as
// CoTaskMemAlloc.
struct IMalloc : IUnknown {
    virtual LPVOID STDMETHODCALLTYPE Alloc(SIZE_T bytes) = 0;
    virtual LPVOID STDMETHODCALLTYPE Realloc(LPVOID block, SIZE_T bytes) = 0;
    virtual void STDMETHODCALLTYPE Free(LPVOID block) = 0;
};
using LPMALLOC = IMalloc*;

extern const IID IID_IMalloc;

// ---- Data objects: formats, storage media, IDataObject ----

using CLIPFORMAT = WORD;

// A target device of a FORMATETC: tdSize bytes in all, offsets into them.
struct DVTARGETDEVICE {
    DWORD tdSize;
    WORD tdDriverNameOffset;
    WORD tdDeviceNameOffset;
    WORD tdPortNameOffset;
    WORD tdExtDevmodeOffset;
    BYTE tdData[1];
};

struct FORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};
using LPFORMATETC = FORMATETC*;

#define DVASPECT_CONTENT 1u
#define DVASPECT_THUMBNAIL 2u
#define DVASPECT_ICON 4u
#define DVASPECT_DOCPRINT 8u

#define TYMED_NULL 0u
#define TYMED_HGLOBAL 1u
#define TYMED_FILE 2u
#define TYMED_ISTREAM 4u
#define TYMED_ISTORAGE 8u
#define TYMED_GDI 16u
#define TYMED_MFPICT 32u
#define TYMED_ENHMF 64u

#define DATADIR_GET 1u
#define DATADIR_SET 2u

// Only HGLOBAL media are carried: file, stream and storage media are not.
struct STGMEDIUM {
    DWORD tymed;
    union {
        HGLOBAL hGlobal;
    };
    IUnknown* pUnkForRelease;
};
using LPSTGMEDIUM = STGMEDIUM*;

#define DATA_S_SAMEFORMATETC (static_cast<HRESULT>(0x00040130u))
#define OLE_E_ADVISENOTSUPPORTED (static_cast<HRESULT>(0x80040003u))
#define DV_E_FORMATETC (static_cast<HRESULT>(0x80040064u))
#define DV_E_DVTARGETDEVICE (static_cast<HRESULT>(0x80040065u))
#define DV_E_STGMEDIUM (static_cast<HRESULT>(0x80040066u))
#define DV_E_LINDEX (static_cast<HRESULT>(0x80040068u))
#define DV_E_TYMED (static_cast<HRESULT>(0x80040069u))
#define DV_E_CLIPFORMAT (static_cast<HRESULT>(0x8004006Au))
#define DV_E_DVASPECT (static_cast<HRESULT>(0x8004006Bu))
#define STG_E_MEDIUMFULL (static_cast<HRESULT>(0x80030070u))

struct IAdviseSink;
struct IEnumSTATDATA;

struct IEnumFORMATETC : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** enumerator) = 0;
};

struct IDataObject : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) = 0;
    virtual HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD adviseFlags, IAdviseSink* sink,
                                              DWORD* connection) = 0;
    virtual HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** enumerator) = 0;
};
using LPDATAOBJECT = IDataObject*;

extern const IID IID_IDataObject;
extern const IID IID_IEnumFORMATETC;

// Frees an HGLOBAL medium with GlobalFree, unless pUnkForRelease is set,
// which is released instead. The medium is left as TYMED_NULL.
void WINAPI ReleaseStgMedium(LPSTGMEDIUM medium);

// ---- Drag and drop between windows ----

#define DRAGDROP_E_NOTREGISTERED (static_cast<HRESULT>(0x80040100u))
#define DRAGDROP_E_INVALIDHWND (static_cast<HRESULT>(0x80040102u))

struct HWND__;

struct POINTL {
    LONG x;
    LONG y;
};

struct IDropTarget : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT STDMETHODCALLTYPE DragLeave() = 0;
    virtual HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
};
using LPDROPTARGET = IDropTarget*;
extern const IID IID_IDropTarget;

#include "winapi/ole32/dragdrop.h"
