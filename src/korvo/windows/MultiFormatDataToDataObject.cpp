/*
 * Presents an IMultiFormatData as an OLE data object. The constructor maps the source formats to
 * clipboard formats once, keeping a list of FORMATETC blocks and a list of associations that lead
 * back to the source format. GetData and GetDataHere look up the association and let fill read the
 * data at that moment into global memory. Besides file lists and URL text, the source formats are
 * offered as object pointers: a block with a process ID and a token, which findOfferedObject
 * resolves through the offer table.
 */
#include "korvo/windows/MultiFormatDataToDataObject.h"
#include "korvo/windows/WideText.h"

#include "OfferTable.h"

#include "korvo/CURI.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/System.h"
#include "korvo/URI.h"
#include "winapi/shell32.h"
#include "winapi/user32.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace korvo::win32 {

namespace {

// Compares the target device by content: the same pointer matches, a single null does not, and
// otherwise the blocks are compared byte by byte. The sizes must agree first, so that memcmp stays
// within both blocks.
bool sameFormatEtc(const FORMATETC& a, const FORMATETC& b)
{
    if (a.cfFormat != b.cfFormat || a.dwAspect != b.dwAspect || a.lindex != b.lindex || a.tymed != b.tymed)
        return false;
    if (a.ptd == b.ptd)
        return true;
    if (!a.ptd || !b.ptd || a.ptd->tdSize != b.ptd->tdSize)
        return false;
    return std::memcmp(a.ptd, b.ptd, a.ptd->tdSize) == 0;
}

bool isText(const String& text, const char* latin1)
{
    return text->equalsLatin1(latin1, 0, -1);
}

// The native path of a URI text; empty when it has none or cannot be had.
std::u16string nativePathOf(const String& uriText)
{
    // A korvo error becomes an empty path, so one unusable URI drops out of a file list instead of
    // failing the whole request.
    try {
        const P<IURI> uri = createURI(uriText);
        std::u16string path = wideTextOf(uriToNativePath(uri.get(), false));
        // A NUL inside a path would end the file list early.
        if (path.find(u'\0') != std::u16string::npos)
            return std::u16string();
        return path;
    } catch (const CException&) {
        return std::u16string();
    }
}

void appendUnits(std::vector<BYTE>& bytes, const std::u16string& units)
{
    const size_t at = bytes.size();
    // The added unit is left at zero by resize and ends the text: "ab" grows the block by 6 bytes,
    // of which 4 are copied.
    bytes.resize(at + (units.size() + 1) * sizeof(char16_t));
    std::memcpy(bytes.data() + at, units.data(), units.size() * sizeof(char16_t));
}

std::vector<BYTE> textBlock(const String& text)
{
    std::vector<BYTE> bytes;
    appendUnits(bytes, wideTextOf(text));
    return bytes;
}

// Lays out a CF_HDROP block: the header, each path with its own terminator, and one more zero unit
// that ends the list. The single path C:\a takes 10 bytes with its terminator, followed by 2 for
// the end. An empty path would look like the end of the list, so callers filter those out.
std::vector<BYTE> dropFilesBlock(const std::vector<std::u16string>& paths)
{
    std::vector<BYTE> bytes(sizeof(DROPFILES));
    DROPFILES header{};
    // The paths start right behind the header, at this byte offset from the start of the block;
    // fWide marks them as UTF-16.
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(bytes.data(), &header, sizeof header);
    for (const std::u16string& path : paths)
        appendUnits(bytes, path);
    bytes.resize(bytes.size() + sizeof(char16_t));
    return bytes;
}

// Copies the bytes into the block, zero-filled first; a null handle gets a
// new block, freed again when it cannot be written.
HRESULT writeBlock(const std::vector<BYTE>& bytes, HGLOBAL& memory)
{
    const bool fresh = memory == nullptr;
    if (fresh) {
        memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!memory)
            return E_OUTOFMEMORY;
    } else {
        // GlobalSize returns 0 for an invalid handle and also for a discarded block. Clearing the
        // last error first lets the next test tell the two apart.
        SetLastError(NO_ERROR);
        const SIZE_T size = GlobalSize(memory);
        if (size == 0 && GetLastError() == ERROR_INVALID_HANDLE)
            return E_INVALIDARG;
        // The caller's block is not resized, since the caller goes on using the same handle.
        if (size < bytes.size())
            return STG_E_MEDIUMFULL;
    }
    auto* target = static_cast<BYTE*>(GlobalLock(memory));
    if (!target) {
        if (fresh) {
            GlobalFree(memory);
            memory = nullptr;
        }
        return E_OUTOFMEMORY;
    }
    // The allocation can be larger than the data, so the whole of it is cleared to leave no old
    // bytes behind the new ones.
    std::memset(target, 0, GlobalSize(memory));
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    return S_OK;
}

// Null is reported as a cast error, which lets fill treat a missing object as data that no longer
// matches the offer.
IString* mustBeString(IBase* object)
{
    if (!object)
        throwCastError(typeid(IString), nullptr);
    return mustCast<IString>(object);
}

}

CMultiFormatDataToDataObject::CMultiFormatDataToDataObject(P<IMultiFormatData> offered) : data(std::move(offered))
{
    if (!data)
        throw CInvalidArgError(String("null data"), String("CMultiFormatDataToDataObject"));
    // Needed before offerFormats runs and again in fill to recognise URL requests. A failed
    // registration gives 0, which offer ignores.
    m_urlFormat = RegisterClipboardFormatW(urlFormatName);
    try {
        offerFormats();
        // Tokens are handed out last, so a failure above leaves none behind.
        for (int32_t i = 0; i < associations.m_nSize; ++i) {
            FormatAssoc& assoc = associations.getAt(i);
            if (assoc.objectPointer)
                assoc.token = offerTable().add(data.get(), assoc.format);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the FORMATETC
        // blocks and any tokens already handed out are taken back here.
        withdrawOffers();
        throw;
    }
}

CMultiFormatDataToDataObject::~CMultiFormatDataToDataObject()
{
    withdrawOffers();
}

// A "uri" content with format "string" gives URL text, plus a file list when the scheme is file. A
// "multipleURIs" content with format "stringEnum" gives a file list when its entries are all file
// URIs, and URL text when there is exactly one entry. In addition, each format gets an
// object-pointer offer. This is decided from the data as it is at construction, and errors in
// reading it reach the constructor.
void CMultiFormatDataToDataObject::offerFormats()
{
    const String contentType = data->getContentType();
    const P<IConstEnum> names = data->getFormats();
    while (names->hasMoreElements()) {
        const PC<IBase> element = names->next();
        const String format(mustBeString(const_cast<IBase*>(element.get())));
        if (isText(format, "string") && isText(contentType, "uri")) {
            const P<IBase> object = data->getData(format);
            const P<IURI> uri = createURI(String(mustBeString(object.get())));
            if (uri->hasScheme("file"))
                offer(CF_HDROP, contentType, format, false);
            offer(m_urlFormat, contentType, format, false);
        } else if (isText(format, "stringEnum") && isText(contentType, "multipleURIs")) {
            const P<IBase> object = data->getData(format);
            if (!object)
                throwCastError(typeid(IConstEnum), nullptr);
            const P<IConstEnum> uris(mustCast<IConstEnum>(object.get()));
            uris->reset();
            bool allFiles = true;
            while (allFiles && uris->hasMoreElements()) {
                const PC<IBase> uriElement = uris->next();
                IString* text = cast<IString>(const_cast<IBase*>(uriElement.get()));
                // An entry that is not a string counts as "not a file" and only withholds the file
                // list, whereas mustBeString would abandon the whole construction.
                allFiles = text && createURI(String(text))->hasScheme("file");
            }
            uris->reset();
            if (allFiles)
                offer(CF_HDROP, contentType, format, false);
            if (uris->getCount() == 1)
                offer(m_urlFormat, contentType, format, false);
        }
        const std::u16string name = wideTextOf(objectPointerFormatName(contentType, format));
        offer(RegisterClipboardFormatW(name.c_str()), contentType, format, true);
    }
}

void CMultiFormatDataToDataObject::offer(UINT clipFormat, const String& contentType, const String& format,
                                         bool objectPointer)
{
    if (clipFormat == 0)
        return;
    const FORMATETC wanted{static_cast<CLIPFORMAT>(clipFormat), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    FORMATETC* formatEtc = nullptr;
    // Two source formats can map to the same clipboard format. They then share one FORMATETC, so
    // the enumerator lists it once, while each keeps its own association.
    for (int32_t i = formats.m_nSize - 1; i >= 0 && !formatEtc; --i) {
        if (sameFormatEtc(*formats.getAt(i), wanted))
            formatEtc = formats.getAt(i);
    }
    if (!formatEtc) {
        // The unique_ptr owns the block until the array has taken the pointer, so an add that
        // throws leaks nothing.
        auto made = std::make_unique<FORMATETC>(wanted);
        formats.add(made.get());
        formatEtc = made.release();
    }
    // The token starts at 0, meaning none; the constructor fills it in once the offers are
    // complete.
    associations.add(FormatAssoc{contentType, format, formatEtc, objectPointer, 0});
}

// Runs from the destructor and from the constructor's failure path, so it copes with a half-built
// object: entries with token 0 are skipped. Resetting the tokens and the size makes a second call
// do nothing. The associations still point at the deleted blocks afterwards, so no lookup may
// follow.
void CMultiFormatDataToDataObject::withdrawOffers()
{
    for (int32_t i = 0; i < associations.m_nSize; ++i) {
        FormatAssoc& assoc = associations.getAt(i);
        if (assoc.token != 0)
            offerTable().remove(std::exchange(assoc.token, 0u));
    }
    for (int32_t i = 0; i < formats.m_nSize; ++i)
        delete formats.getAt(i);
    formats.m_nSize = 0;
}

// Content type "uri" with format "string" gives the prefix followed by
// contentType=uri&format=string. Both names are encoded before they are joined.
String CMultiFormatDataToDataObject::objectPointerFormatName(const String& contentType, const String& format)
{
    String name(objectPointerPrefix);
    name.appendLatin1("contentType=");
    name.append(CURI::encode(contentType));
    name.appendLatin1("&format=");
    name.append(CURI::encode(format));
    return name;
}

// Resolves a token that fill has written, and gives null once the offer is withdrawn. A token has
// meaning only in the process that issued it, which is why the block carries the process ID as
// well. The source is read after find has returned, so the table's lock is not held during
// getData.
P<IBase> CMultiFormatDataToDataObject::findOfferedObject(uint32_t token)
{
    String format;
    const P<IMultiFormatData> offered = offerTable().find(token, format);
    return offered ? offered->getData(format) : nullptr;
}

const CMultiFormatDataToDataObject::FormatAssoc* CMultiFormatDataToDataObject::findAssoc(
    const FORMATETC& request) const
{
    // Searched from the end, so where several associations share a clipboard format the one
    // offered last answers.
    for (int32_t i = associations.m_nSize - 1; i >= 0; --i) {
        const FormatAssoc& assoc = associations.getAt(i);
        if (sameFormatEtc(*assoc.formatEtc, request))
            return &assoc;
    }
    return nullptr;
}

// Builds the bytes from the current data, then writes them to the caller's block or, when memory
// is null, to a new one returned through it. Exceptions are turned into HRESULTs here because none
// may cross a COM call.
HRESULT CMultiFormatDataToDataObject::fill(const FormatAssoc& assoc, HGLOBAL& memory)
{
    try {
        std::vector<BYTE> bytes;
        const UINT clipFormat = assoc.formatEtc->cfFormat;
        if (assoc.objectPointer) {
            // The process id and the token: an address never leaves the object.
            const uint32_t words[2] = {requireSystem()->getProcessId(), assoc.token};
            // Eight bytes in all: the process ID at offset 0 and the token at offset 4.
            bytes.resize(sizeof words);
            std::memcpy(bytes.data(), words, sizeof words);
        } else if (isText(assoc.contentType, "uri") && isText(assoc.format, "string")) {
            const P<IBase> object = data->getData(assoc.format);
            const String text(mustBeString(object.get()));
            if (clipFormat == CF_HDROP) {
                const std::u16string path = nativePathOf(text);
                // The URI may have changed since the offer was made and have no native path now.
                if (path.empty())
                    return DV_E_FORMATETC;
                bytes = dropFilesBlock({path});
            } else if (clipFormat == m_urlFormat) {
                bytes = textBlock(text);
            } else {
                return DV_E_FORMATETC;
            }
        } else if (isText(assoc.contentType, "multipleURIs") && isText(assoc.format, "stringEnum")) {
            const P<IBase> object = data->getData(assoc.format);
            if (!object)
                return DV_E_FORMATETC;
            const P<IConstEnum> uris(mustCast<IConstEnum>(object.get()));
            // An earlier reader may have left the enumerator part-way, so it is rewound before
            // use.
            uris->reset();
            if (clipFormat == CF_HDROP) {
                std::vector<std::u16string> paths;
                while (uris->hasMoreElements()) {
                    const PC<IBase> element = uris->next();
                    std::u16string path = nativePathOf(String(mustBeString(const_cast<IBase*>(element.get()))));
                    // Entries without a usable path are skipped, so the list can be shorter than
                    // the enumeration.
                    if (!path.empty())
                        paths.push_back(std::move(path));
                }
                bytes = dropFilesBlock(paths);
            } else if (clipFormat == m_urlFormat && uris->getCount() == 1) {
                // The count is tested again because the data may hold a different number of URIs
                // than when it was offered.
                const PC<IBase> element = uris->next();
                bytes = textBlock(String(mustBeString(const_cast<IBase*>(element.get()))));
            } else {
                return DV_E_FORMATETC;
            }
        } else {
            return DV_E_FORMATETC;
        }
        return writeBlock(bytes, memory);
    } catch (const CCastError&) {
        // The data no longer holds what was offered.
        return DV_E_FORMATETC;
    } catch (const CException&) {
        return E_FAIL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CMultiFormatDataToDataObject::QueryInterface(REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    // Both interfaces yield the same pointer, and the caller receives its own reference to
    // release.
    if (IsEqualGUID(interfaceId, IID_IUnknown) || IsEqualGUID(interfaceId, IID_IDataObject)) {
        *object = static_cast<IDataObject*>(this);
        retain();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// COM callers may use the returned count for diagnostics only, so a constant is enough; the real
// count is kept by retain and release.
ULONG CMultiFormatDataToDataObject::AddRef()
{
    retain();
    return 1;
}

ULONG CMultiFormatDataToDataObject::Release()
{
    // This can destroy the object, so no member may be touched afterwards.
    release();
    return 1;
}

HRESULT CMultiFormatDataToDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    // tymed is a set of flags, and global memory is the only medium supplied here.
    if ((format->tymed & TYMED_HGLOBAL) == 0)
        return DV_E_TYMED;
    const FormatAssoc* assoc = findAssoc(*format);
    if (!assoc)
        return DV_E_FORMATETC;
    HGLOBAL memory = nullptr;
    const HRESULT result = fill(*assoc, memory);
    if (FAILED(result))
        return result;
    // The medium is written only after success. With a null pUnkForRelease the block belongs to
    // the caller, and ReleaseStgMedium frees it.
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT CMultiFormatDataToDataObject::GetDataHere(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    // An empty medium gets a new block; any other kind cannot hold ours.
    if (format->tymed != TYMED_HGLOBAL || (medium->tymed != TYMED_HGLOBAL && medium->tymed != TYMED_NULL))
        return DV_E_TYMED;
    const FormatAssoc* assoc = findAssoc(*format);
    if (!assoc)
        return DV_E_FORMATETC;
    HGLOBAL memory = medium->tymed == TYMED_HGLOBAL ? medium->hGlobal : nullptr;
    // Noted before the call, because fill replaces a null handle with the new block. A block the
    // caller brought keeps its medium fields as they were.
    const bool fresh = memory == nullptr;
    const HRESULT result = fill(*assoc, memory);
    if (SUCCEEDED(result) && fresh) {
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        medium->pUnkForRelease = nullptr;
    }
    return result;
}

HRESULT CMultiFormatDataToDataObject::QueryGetData(FORMATETC* format)
{
    if (!format)
        return E_INVALIDARG;
    if ((format->tymed & TYMED_HGLOBAL) == 0)
        return DV_E_TYMED;
    // Answers from the offers without reading the data, so a later GetData can still fail.
    return findAssoc(*format) ? S_OK : DV_E_FORMATETC;
}

HRESULT CMultiFormatDataToDataObject::GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical)
{
    if (!format || !canonical)
        return E_INVALIDARG;
    *canonical = *format;
    // The output does not depend on a target device, so the canonical form is the request with
    // that field cleared.
    canonical->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT CMultiFormatDataToDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT CMultiFormatDataToDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator)
{
    if (!enumerator)
        return E_INVALIDARG;
    *enumerator = nullptr;
    // Only the formats that can be read are listed, which matches SetData not being implemented.
    if (direction == DATADIR_SET)
        return E_NOTIMPL;
    try {
        // The enumerator holds a reference to this object, so the list it walks outlives the
        // caller's own pointer. detach passes the enumerator's first reference to the caller.
        P<CFormatEnum> made = adopt(new CFormatEnum(P<CMultiFormatDataToDataObject>(this), 0));
        *enumerator = made.detach();
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CMultiFormatDataToDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT CMultiFormatDataToDataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT CMultiFormatDataToDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

}
