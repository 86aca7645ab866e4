/*
 * Reads what an OLE data object offers once, during construction, and then answers queries from
 * the objects gathered. Each format offered in global memory is copied out and, by its name or
 * number, read as an object token, a URL or a list of dropped files. All three ways end in
 * addData, which holds the whole to one content type and keeps the first object for each format,
 * so the order in which the source lists its formats decides what is kept. The source stays
 * referenced until destruction.
 */
#include "korvo/windows/DataObjectToMultiFormatData.h"
#include "korvo/windows/WideText.h"

#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "korvo/ScopeExit.h"
#include "korvo/System.h"
#include "korvo/URI.h"
#include "korvo/windows/MultiFormatDataToDataObject.h"
#include "winapi/shell32.h"
#include "winapi/user32.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace korvo::win32 {

namespace {

constexpr const char16_t* objectPointerPrefix = CMultiFormatDataToDataObject::objectPointerPrefix;
// After the prefix, a format name must hold these two keys in this order, joined by "&";
// readObjectPointer gives up on any other layout.
constexpr char16_t contentTypeKey[] = u"contentType=";
constexpr char16_t formatKey[] = u"format=";

// The registered name of the format; empty for a standard format.
std::u16string formatNameOf(UINT clipFormat)
{
    std::u16string buffer(1000, u'\0');
    for (;;) {
        const int size = static_cast<int>(buffer.size());
        // The returned length leaves out the closing NUL, so 999 in a buffer of 1000 means full,
        // and the next round tries 2000. The INT_MAX / 2 limit ends the doubling before the size
        // overflows an int.
        const int length = GetClipboardFormatNameW(clipFormat, buffer.data(), size);
        // A name that filled the buffer may have been cut.
        if (length < size - 1 || size > INT_MAX / 2) {
            // The call returns 0 for a predefined format, which becomes the empty name.
            buffer.resize(static_cast<size_t>(length > 0 ? length : 0));
            return buffer;
        }
        buffer.assign(buffer.size() * 2, u'\0');
    }
}

// The block's bytes; false when the medium holds no readable block.
bool copyBlock(const STGMEDIUM& medium, std::vector<BYTE>& bytes)
{
    if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal)
        return false;
    const SIZE_T size = GlobalSize(medium.hGlobal);
    const auto* block = static_cast<const BYTE*>(GlobalLock(medium.hGlobal));
    if (!block)
        return false;
    const TScopeExit unlock([&] { GlobalUnlock(medium.hGlobal); });
    // A copy lets the caller release the medium before the bytes are interpreted; the guard
    // unlocks the block even if this allocation throws.
    bytes.assign(block, block + size);
    return true;
}

// Copies the unit because the offset may be odd, for instance when a drop list starts at one. The
// caller makes sure that two bytes are left.
char16_t unitAt(const std::vector<BYTE>& bytes, size_t offset)
{
    char16_t unit = 0;
    std::memcpy(&unit, bytes.data() + offset, sizeof unit);
    return unit;
}

// UTF-16 units from the offset up to a NUL or the block's end; `offset`
// moves past the NUL.
std::u16string wideTextAt(const std::vector<BYTE>& bytes, size_t& offset)
{
    std::u16string text;
    while (offset + sizeof(char16_t) <= bytes.size()) {
        const char16_t unit = unitAt(bytes, offset);
        offset += sizeof(char16_t);
        if (unit == 0)
            return text;
        text += unit;
    }
    // Reached when no NUL was found. A single byte left over is skipped, so the next call returns
    // an empty text, which ends a list.
    offset = bytes.size();
    return text;
}

// Narrow characters from the offset up to a NUL or the block's end, as
// Latin-1 (the code page of the layer); `offset` moves past the NUL.
String narrowTextAt(const std::vector<BYTE>& bytes, size_t& offset)
{
    size_t end = offset;
    while (end < bytes.size() && bytes[end] != 0)
        ++end;
    const String text = String::fromLatin1Count(reinterpret_cast<const char*>(bytes.data() + offset),
                                                static_cast<int32_t>(end - offset));
    offset = end < bytes.size() ? end + 1 : end;
    return text;
}

bool startsWith(const std::u16string& text, size_t at, const char16_t* prefix)
{
    // `at` must not exceed the text's length, or compare throws std::out_of_range; a remainder
    // shorter than the prefix simply does not match.
    return text.compare(at, std::char_traits<char16_t>::length(prefix), prefix) == 0;
}

P<IBase> stringObject(const String& text)
{
    return P<IBase>(text.get());
}

}

CDataObjectToMultiFormatData::CDataObjectToMultiFormatData(IDataObject* dataSource)
    : contentType(String::emptyUTF8())
    , formatNames(newConstArrayObject())
    , source(dataSource)
{
    if (!source)
        return;
    source->AddRef();
    // A destructor does not run for an object whose constructor throws, so the reference taken
    // above has to be given back here.
    try {
        readSource();
    } catch (...) {
        source->Release();
        throw;
    }
}

CDataObjectToMultiFormatData::~CDataObjectToMultiFormatData()
{
    if (source)
        source->Release();
}

void CDataObjectToMultiFormatData::readSource()
{
    IEnumFORMATETC* enumerator = nullptr;
    if (FAILED(source->EnumFormatEtc(DATADIR_GET, &enumerator)) || !enumerator)
        return;
    const TScopeExit releaseEnumerator([&] { enumerator->Release(); });
    // Registering a name that already exists returns its existing number, so this can be compared
    // with the numbers the source lists. 0 means failure, which readFormat checks for.
    const UINT urlFormat = RegisterClipboardFormatW(CMultiFormatDataToDataObject::urlFormatName);
    for (;;) {
        FORMATETC format{};
        ULONG fetched = 0;
        if (enumerator->Next(1, &format, &fetched) != S_OK)
            break;
        // The target device, if any, is ours to free.
        const std::unique_ptr<DVTARGETDEVICE, void (*)(DVTARGETDEVICE*)> device(
            format.ptd, [](DVTARGETDEVICE* ptd) { CoTaskMemFree(ptd); });
        // `tymed` is a set of bits, and the comparison is for equality: a format that also lists
        // another medium is passed over.
        if (fetched == 1 && format.tymed == TYMED_HGLOBAL)
            readFormat(format, urlFormat);
    }
}

void CDataObjectToMultiFormatData::readFormat(const FORMATETC& format, UINT urlFormat)
{
    const std::u16string name = formatNameOf(format.cfFormat);
    FORMATETC request = format;
    STGMEDIUM medium{};
    if (FAILED(source->GetData(&request, &medium)))
        return;
    std::vector<BYTE> bytes;
    {
        // The inner block releases the medium before any reader runs; from there on only the
        // copied bytes are used.
        const TScopeExit releaseMedium([&] { ReleaseStgMedium(&medium); });
        if (!copyBlock(medium, bytes))
            return;
    }
    if (startsWith(name, 0, objectPointerPrefix)) {
        readObjectPointer(stringOfWideText(name), bytes);
    } else if (urlFormat != 0 && format.cfFormat == urlFormat) {
        size_t offset = 0;
        addData(String("string"), String("uri"), stringObject(stringOfWideText(wideTextAt(bytes, offset))));
    } else if (format.cfFormat == CF_HDROP) {
        readFileList(bytes);
    }
}

void CDataObjectToMultiFormatData::readFileList(const std::vector<BYTE>& bytes)
{
    DROPFILES header{};
    if (bytes.size() < sizeof header)
        return;
    std::memcpy(&header, bytes.data(), sizeof header);
    // Keeps the starting offset within the block, as both text readers require.
    if (header.pFiles > bytes.size())
        return;
    const P<CConstArray> uriTexts = newConstArrayObject();
    size_t offset = header.pFiles;
    for (;;) {
        // A narrow list is read as narrow text, not as UTF-16.
        const String path = header.fWide ? stringOfWideText(wideTextAt(bytes, offset)) : narrowTextAt(bytes, offset);
        // An empty text marks the end of the list: "a", NUL, "b", NUL, NUL gives "a", "b" and then
        // "". Running out of bytes ends it the same way.
        if (path.isEmpty())
            break;
        try {
            const P<IURI> uri = nativePathToURI(path);
            uriTexts->add(PC<IBase>(uri->toString().get()));
        } catch (const CException&) {
            // A path that makes no URI is left out.
        }
    }
    const int32_t count = uriTexts->getCount();
    addData(String("stringEnum"), String("multipleURIs"), P<IBase>(uriTexts->getConstEnum()));
    // One usable path is also offered as a plain string; with two or more there is only the
    // enumeration.
    if (count == 1)
        addData(String("string"), String("multipleURIs"), P<IBase>(const_cast<IBase*>(uriTexts->getAt(0))));
}

// The block holds a process id and a token, while the format name carries the types: after the
// prefix, "contentType=uri&format=string" means content type "uri" and format "string".
void CDataObjectToMultiFormatData::readObjectPointer(const String& name, const std::vector<BYTE>& bytes)
{
    uint32_t words[2] = {0, 0};
    if (bytes.size() != sizeof words)
        return;
    std::memcpy(words, bytes.data(), sizeof words);
    // Tokens mean something only to the process that wrote them.
    if (words[0] != requireSystem()->getProcessId())
        return;
    const std::u16string text = wideTextOf(name);
    size_t at = std::char_traits<char16_t>::length(objectPointerPrefix);
    if (!startsWith(text, at, contentTypeKey))
        return;
    at += std::char_traits<char16_t>::length(contentTypeKey);
    const size_t ampersand = text.find(u'&', at);
    if (ampersand == std::u16string::npos)
        return;
    const std::u16string rawContentType = text.substr(at, ampersand - at);
    at = ampersand + 1;
    if (!startsWith(text, at, formatKey))
        return;
    at += std::char_traits<char16_t>::length(formatKey);
    // A further "&" ends the format and the rest is ignored; without one the format runs to the
    // end of the name.
    const size_t formatEnd = text.find(u'&', at);
    const std::u16string rawFormat =
        text.substr(at, formatEnd == std::u16string::npos ? std::u16string::npos : formatEnd - at);
    // The token is looked up among the objects on offer, not used as an address; when nothing is
    // found, the format is skipped.
    P<IBase> object = CMultiFormatDataToDataObject::findOfferedObject(words[1]);
    if (!object)
        return;
    // Decoding comes after the split, so an escaped "&" ("%26") inside a value does not end it.
    addData(CURI::decode(stringOfWideText(rawFormat)), CURI::decode(stringOfWideText(rawContentType)),
            std::move(object));
}

void CDataObjectToMultiFormatData::addData(const String& format, const String& dataContentType, P<IBase> object)
{
    // The first data added fixes the content type. If a URL came first with "uri", a later file
    // list with "multipleURIs" is dropped.
    if (!contentType.isEmpty() && !(contentType == dataContentType))
        return;
    contentType = dataContentType;
    if (values.findNode(format))
        return;
    // The map and the name list grow together, so getFormats names exactly the formats getData can
    // find, in the order they were added.
    values.put(format, object);
    formatNames->add(PC<IBase>(format.get()));
}

String CDataObjectToMultiFormatData::getContentType() const
{
    return contentType;
}

bool CDataObjectToMultiFormatData::hasFormat(const String& format) const
{
    return values.findNode(format) != nullptr;
}

P<IConstEnum> CDataObjectToMultiFormatData::getFormats() const
{
    return formatNames->getConstEnum();
}

// Returns null for an unknown format. Repeated calls hand out the same stored object, so callers
// asking for "stringEnum" share one enumeration.
P<IBase> CDataObjectToMultiFormatData::getData(const String& format)
{
    const auto* node = values.findNode(format);
    return node ? node->value : nullptr;
}

PC<IBase> CDataObjectToMultiFormatData::getData(const String& format) const
{
    const auto* node = values.findNode(format);
    return node ? PC<IBase>(node->value) : nullptr;
}

}
