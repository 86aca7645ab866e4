/*
 * Checks the object that offers multi-format data to other programs as an OLE IDataObject. It
 * works out its clipboard formats when it is built: a file list, the text of a single URI and one
 * registered format for each object in the data. The bytes are made when GetData or GetDataHere
 * asks for them, from the data as it is then, so a change in between can alter or refuse a
 * request. Building throws CCastError for objects of the wrong kind, while requests answer with
 * HRESULT codes.
 */
#include "korvo/windows/MultiFormatDataToDataObject.h"

#include "korvo/ConstArray.h"
#include "korvo/Errors.h"
#include "korvo/LiveObjectCounter.h"
#include "korvo/MultiFormatData.h"
#include "support/TestSystem.h"
#include "winapi/linux.h"
#include "winapi/shell32.h"
#include "winapi/user32.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace korvo;
using korvo::win32::CMultiFormatDataToDataObject;

namespace {

class CPidTestSystem : public testsupport::CTestSystem {
public:
    // A fixed number, so that the process id written into an object-pointer block can be compared
    // with a known value.
    uint32_t getProcessId() override { return 4242; }
};

// Installs the test system for the test's lifetime.
class MultiFormatDataToDataObject : public testing::Test {
protected:
    testsupport::ScopedGlobalSystem m_system{adopt<ISystem>(new CPidTestSystem)};
};

// Registering a name again gives the number it already has, so this finds the data object's own
// format. The number is not a constant and has to be asked for.
UINT urlClipboardFormat()
{
    return RegisterClipboardFormatW(u"UniformResourceLocatorW");
}

UINT objectPointerFormat(const char* contentType, const char* format)
{
    // The name is held in a local because getData() points into it, and it must last until the
    // registration is done.
    const String name =
        CMultiFormatDataToDataObject::objectPointerFormatName(String(contentType), String(format)).toWChar();
    return RegisterClipboardFormatW(reinterpret_cast<const char16_t*>(name->getData()));
}

// Describes exactly what the data object offers: global memory, content aspect, the whole data
// (-1) and no target device. Tests of refusals change one of these fields.
FORMATETC request(UINT format, DWORD tymed = TYMED_HGLOBAL)
{
    return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, tymed};
}

P<CMultiFormatDataToDataObject> dataObjectOf(P<IMultiFormatData> data)
{
    return adopt(new CMultiFormatDataToDataObject(std::move(data)));
}

// Content type "multipleURIs" with only the format "stringEnum" over the
// array's live elements.
P<CMultiFormatData> multipleURIs(const P<CConstArray>& uris)
{
    P<CMultiFormatData> data = adopt(new CMultiFormatData(String("multipleURIs")));
    data->setData(String("stringEnum"), P<IBase>(uris->getConstEnum()));
    return data;
}

P<CConstArray> textArray(std::initializer_list<const char*> texts)
{
    P<CConstArray> array = newConstArrayObject();
    for (const char* text : texts)
        array->add(PC<IBase>(String(text).get()));
    return array;
}

std::vector<UINT> offeredFormats(IDataObject* dataObject)
{
    IEnumFORMATETC* formats = nullptr;
    EXPECT_EQ(dataObject->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    std::vector<UINT> result;
    if (!formats)
        return result;
    FORMATETC format{};
    ULONG fetched = 0;
    // Asks for one format at a time; S_OK means that one was delivered, and the first other answer
    // ends the list.
    while (formats->Next(1, &format, &fetched) == S_OK) {
        EXPECT_EQ(fetched, 1u);
        EXPECT_EQ(format.ptd, nullptr);
        EXPECT_EQ(format.dwAspect, DVASPECT_CONTENT);
        EXPECT_EQ(format.lindex, -1);
        EXPECT_EQ(format.tymed, TYMED_HGLOBAL);
        result.push_back(format.cfFormat);
    }
    // The caller owns the enumerator, and the enumerator keeps the data object alive, so leaving
    // this out would leak both.
    formats->Release();
    return result;
}

// Copies the bytes out, so the result stays valid after the block is unlocked and freed.
std::vector<BYTE> blockOf(HGLOBAL memory)
{
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(memory));
    EXPECT_NE(bytes, nullptr);
    if (!bytes)
        return {};
    std::vector<BYTE> result(bytes, bytes + GlobalSize(memory));
    GlobalUnlock(memory);
    return result;
}

// The bytes GetData gives for the format; empty when it fails.
std::vector<BYTE> dataOf(IDataObject* dataObject, UINT format)
{
    FORMATETC wanted = request(format);
    STGMEDIUM medium{};
    const HRESULT result = dataObject->GetData(&wanted, &medium);
    // EXPECT and not ASSERT, because ASSERT can be used only in functions that return nothing. The
    // test goes on with an empty result.
    EXPECT_EQ(result, S_OK);
    if (result != S_OK)
        return {};
    EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
    // Null here means that the receiver frees the block, which ReleaseStgMedium does below. The
    // bytes are copied before that.
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    std::vector<BYTE> bytes = blockOf(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return bytes;
}

// The text as UTF-16 units and a closing zero unit, which the zero-filled vector already holds:
// "ab" gives (2 + 1) * 2 = 6 bytes.
std::vector<BYTE> terminatedWideBytes(const std::u16string& text)
{
    std::vector<BYTE> bytes((text.size() + 1) * 2);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
}

// Builds the expected file list: a header of 20 bytes, each path with its own zero unit, and one
// more zero unit to end the list. The single path "/a" gives 20 + 6 + 2 = 28 bytes.
std::vector<BYTE> dropFiles(const std::vector<std::u16string>& paths)
{
    std::vector<BYTE> bytes(20);
    // The fields of DROPFILES: the offset of the first path, which is the header's own 20 bytes,
    // the drop point 0, 0, the flag for non-client coordinates, and 1 for wide characters.
    const DWORD header[5] = {20, 0, 0, 0, 1};
    std::memcpy(bytes.data(), header, sizeof header);
    for (const std::u16string& path : paths) {
        const std::vector<BYTE> text = terminatedWideBytes(path);
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// An object that is neither a string nor an enumeration.
P<IBase> plainObject()
{
    // A counted type, so that a test can follow the object's lifetime through CCounted::alive.
    return adopt<IBase>(new korvotest::CCounted);
}

// Data whose format list is given as it is, values from other data.
class CListedData : public CObject, public IMultiFormatData {
public:
    CListedData(P<IMultiFormatData> values, P<CConstArray> names)
        : m_values(std::move(values))
        , m_names(std::move(names))
    {
    }

    String getContentType() const override { return m_values->getContentType(); }
    bool hasFormat(const String& format) const override { return m_values->hasFormat(format); }
    // The one answer that does not come from m_values. It lets the list name a format twice or
    // hold an object that is no string.
    P<IConstEnum> getFormats() const override { return m_names->getConstEnum(); }
    P<IBase> getData(const String& format) override { return m_values->getData(format); }
    PC<IBase> getData(const String& format) const override
    {
        // The cast picks the const overload. m_values points to a non-const object, so a plain
        // call would go to the other one.
        return static_cast<const IMultiFormatData&>(*m_values).getData(format);
    }

private:
    P<IMultiFormatData> m_values;
    P<CConstArray> m_names;
};

}

TEST_F(MultiFormatDataToDataObject, offersFormatsByContentTypeInOrder)
{
    const UINT url = urlClipboardFormat();
    const UINT uriString = objectPointerFormat("uri", "string");
    const UINT multiple = objectPointerFormat("multipleURIs", "stringEnum");
    const UINT picture = objectPointerFormat("picture", "rgba");
    // 0 is the answer of a failed registration, and two failures would compare as equal formats.
    ASSERT_NE(url, 0u);

    struct Case {
        const char* what;
        P<IMultiFormatData> data;
        std::vector<UINT> formats;
    };
    P<CMultiFormatData> pictureData = adopt(new CMultiFormatData(String("picture")));
    pictureData->setData(String("rgba"), plainObject());
    // The rows show the rules. The file list comes with file URIs, their scheme read in any case
    // as in "FILE:", and also with an empty list. The URL text needs exactly one URI, so two files
    // go without it. The object-pointer format comes last in each row, and other content has
    // nothing but that.
    const Case cases[] = {
        {"file URI", createURIData(String("file:///home/a/b.jpg")), {CF_HDROP, url, uriString}},
        {"web URI", createURIData(String("http://example.com/b.jpg")), {url, uriString}},
        {"two files", multipleURIs(textArray({"file:///a.jpg", "FILE:///b.jpg"})), {CF_HDROP, multiple}},
        {"one file", multipleURIs(textArray({"file:///a.jpg"})), {CF_HDROP, url, multiple}},
        {"one web URI", multipleURIs(textArray({"http://example.com/"})), {url, multiple}},
        {"no URI", multipleURIs(textArray({})), {CF_HDROP, multiple}},
        {"other content", pictureData, {picture}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(c.data);
        EXPECT_EQ(offeredFormats(dataObject.get()), c.formats);
    }
}

TEST_F(MultiFormatDataToDataObject, formatOfferedTwiceIsListedOnce)
{
    const P<CMultiFormatData> values = createURIData(String("file:///a.jpg"));
    // The list names "string" twice, so adding a format for each name without a check would offer
    // it twice.
    const P<IMultiFormatData> data =
        adopt<IMultiFormatData>(new CListedData(values, textArray({"string", "string"})));
    const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(data);
    EXPECT_EQ(offeredFormats(dataObject.get()),
              (std::vector<UINT>{CF_HDROP, urlClipboardFormat(), objectPointerFormat("uri", "string")}));
    EXPECT_EQ(dataOf(dataObject.get(), urlClipboardFormat()), terminatedWideBytes(u"file:///a.jpg"));
}

TEST_F(MultiFormatDataToDataObject, formatNameThatIsNoStringIsACastError)
{
    const P<CConstArray> names = textArray({"string"});
    // The wrong element comes second, after a good name, so the constructor must look at each name
    // and not just the first.
    names->add(PC<IBase>(plainObject()));
    const P<IMultiFormatData> data =
        adopt<IMultiFormatData>(new CListedData(createURIData(String("file:///a.jpg")), names));
    EXPECT_THROW(dataObjectOf(data), CCastError);
}

TEST_F(MultiFormatDataToDataObject, uriGivesItsTextAndItsPath)
{
    const P<CMultiFormatDataToDataObject> dataObject =
        dataObjectOf(createURIData(String(u"file:///home/me/caf\u00e9.jpg")));
    // One URI in two shapes: the URL text keeps the scheme, while the file list carries the native
    // path alone.
    EXPECT_EQ(dataOf(dataObject.get(), urlClipboardFormat()), terminatedWideBytes(u"file:///home/me/caf\u00e9.jpg"));
    EXPECT_EQ(dataOf(dataObject.get(), CF_HDROP), dropFiles({u"/home/me/caf\u00e9.jpg"}));
}

TEST_F(MultiFormatDataToDataObject, fileListLeavesOutElementsWithoutPath)
{
    // In the file list %20 is a blank again, as paths there are native and not escaped.
    const P<CConstArray> uris = textArray({"file:///a%20b.jpg", "file:///c/d.png"});
    const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(multipleURIs(uris));
    // The objects are read again at each request.
    uris->add(PC<IBase>(String("http://example.com/").get()));
    // The web URI was added after the data object was built, so the file list is still on offer.
    // That URI has no path and is left out, and the request does not fail for it.
    EXPECT_EQ(dataOf(dataObject.get(), CF_HDROP), dropFiles({u"/a b.jpg", u"/c/d.png"}));
}

TEST_F(MultiFormatDataToDataObject, singleURIOfAListGivesItsText)
{
    const P<CConstArray> uris = textArray({"file:///a.jpg"});
    const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(multipleURIs(uris));
    EXPECT_EQ(dataOf(dataObject.get(), urlClipboardFormat()), terminatedWideBytes(u"file:///a.jpg"));
    // A second URI arriving later takes the text away.
    uris->add(PC<IBase>(String("file:///b.jpg").get()));
    FORMATETC wanted = request(urlClipboardFormat());
    STGMEDIUM medium{};
    // The format was on offer while the list held one URI. With two there is no single text to
    // give, so the answer is the same as for a format that is not offered.
    EXPECT_EQ(dataObject->GetData(&wanted, &medium), DV_E_FORMATETC);
}

TEST_F(MultiFormatDataToDataObject, requestsMustMatchExactly)
{
    const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(createURIData(String("file:///a.jpg")));
    DVTARGETDEVICE device{};
    device.tdSize = sizeof device;

    struct Case {
        const char* what;
        FORMATETC format;
        HRESULT result;
    };
    // Tells two refusals apart. DV_E_TYMED answers a request that does not include global memory
    // at all. Any other difference from the offer is DV_E_FORMATETC, even global memory together
    // with a stream. CF_UNICODETEXT is refused too, although the URL format holds text of the same
    // kind.
    const Case cases[] = {
        {"exact", request(CF_HDROP), S_OK},
        {"stream only", request(CF_HDROP, TYMED_ISTREAM), DV_E_TYMED},
        {"global or stream", request(CF_HDROP, TYMED_HGLOBAL | TYMED_ISTREAM), DV_E_FORMATETC},
        {"icon aspect", FORMATETC{CF_HDROP, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
        {"page index", FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL}, DV_E_FORMATETC},
        {"target device", FORMATETC{CF_HDROP, &device, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
        {"not offered", request(CF_UNICODETEXT), DV_E_FORMATETC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because the methods take a pointer to non-const and the table is const.
        FORMATETC format = c.format;
        // QueryGetData must give the same answer as GetData below, so a caller can rely on asking
        // first.
        EXPECT_EQ(dataObject->QueryGetData(&format), c.result);
        STGMEDIUM medium{};
        EXPECT_EQ(dataObject->GetData(&format, &medium), c.result);
        if (c.result == S_OK)
            ReleaseStgMedium(&medium);
    }
}

TEST_F(MultiFormatDataToDataObject, getDataHereFillsTheCallersBlock)
{
    const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(createURIData(String("file:///a.jpg")));
    const std::vector<BYTE> text = terminatedWideBytes(u"file:///a.jpg");

    FORMATETC wanted = request(urlClipboardFormat());
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    // More than needed: the text has 13 characters, which makes (13 + 1) * 2 = 28 bytes with its
    // closing zero.
    medium.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 100);
    ASSERT_NE(medium.hGlobal, nullptr);
    const HGLOBAL given = medium.hGlobal;
    ASSERT_EQ(dataObject->GetDataHere(&wanted, &medium), S_OK);
    // The same handle, so the data was written into the caller's block and the block was not
    // exchanged for another.
    EXPECT_EQ(medium.hGlobal, given);
    std::vector<BYTE> bytes = blockOf(given);
    // The block keeps its size. Only the first 28 bytes are compared, as nothing is said about the
    // rest.
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(text.size())), text);
    ReleaseStgMedium(&medium);

    // Too small a block stays as it was.
    medium.tymed = TYMED_HGLOBAL;
    // 27 bytes, one short. The closing zero counts as part of the data, so the text is refused and
    // not cut.
    medium.hGlobal = GlobalAlloc(GMEM_MOVEABLE, text.size() - 1);
    EXPECT_EQ(dataObject->GetDataHere(&wanted, &medium), STG_E_MEDIUMFULL);
    // The medium is empty after this, which the next step builds on.
    ReleaseStgMedium(&medium);

    // An empty medium gets a block of its own.
    ASSERT_EQ(dataObject->GetDataHere(&wanted, &medium), S_OK);
    EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
    EXPECT_EQ(blockOf(medium.hGlobal), text);
    ReleaseStgMedium(&medium);
}

TEST_F(MultiFormatDataToDataObject, getDataHereRefusesOtherMediaAndSmallBlocks)
{
    const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(createURIData(String("file:///a.jpg")));
    FORMATETC objectPointer = request(objectPointerFormat("uri", "string"));
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    // An object-pointer block is 8 bytes long, a process id and a token, so 4 bytes are too few.
    medium.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 4);
    EXPECT_EQ(dataObject->GetDataHere(&objectPointer, &medium), STG_E_MEDIUMFULL);
    ReleaseStgMedium(&medium);

    FORMATETC twoMedia = request(CF_HDROP, TYMED_HGLOBAL | TYMED_ISTREAM);
    // GetData answers DV_E_FORMATETC to the same request; GetDataHere reports the medium instead.
    EXPECT_EQ(dataObject->GetDataHere(&twoMedia, &medium), DV_E_TYMED);
    medium.tymed = TYMED_ISTREAM;
    FORMATETC exact = request(CF_HDROP);
    // Here the request is right and the medium passed in is not, which gives the same code.
    EXPECT_EQ(dataObject->GetDataHere(&exact, &medium), DV_E_TYMED);

    medium.tymed = TYMED_HGLOBAL;
    // A number that did not come from GlobalAlloc. It must be refused before anything is written
    // through it.
    medium.hGlobal = reinterpret_cast<HGLOBAL>(uintptr_t{0x7770});
    EXPECT_EQ(dataObject->GetDataHere(&exact, &medium), E_INVALIDARG);
}

TEST_F(MultiFormatDataToDataObject, unsupportedOperationsAnswerTheirCodes)
{
    const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(createURIData(String("file:///a.jpg")));
    // Starts as something other than null, so the check below shows that the method itself clears
    // it when it fails.
    IEnumFORMATETC* formats = reinterpret_cast<IEnumFORMATETC*>(uintptr_t{1});
    EXPECT_EQ(dataObject->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    EXPECT_EQ(formats, nullptr);
    FORMATETC format = request(CF_HDROP);
    STGMEDIUM medium{};
    EXPECT_EQ(dataObject->SetData(&format, &medium, TRUE), E_NOTIMPL);
    DWORD connection = 0;
    EXPECT_EQ(dataObject->DAdvise(&format, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(dataObject->DUnadvise(1), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(dataObject->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);

    DVTARGETDEVICE device{};
    FORMATETC withDevice{CF_TEXT, &device, DVASPECT_ICON, 3, TYMED_ISTREAM};
    FORMATETC canonical{};
    // Everything but the target device is copied, even though this format is not one of those on
    // offer. The code says that the device makes no difference to the data.
    EXPECT_EQ(dataObject->GetCanonicalFormatEtc(&withDevice, &canonical), DATA_S_SAMEFORMATETC);
    EXPECT_EQ(canonical.cfFormat, CF_TEXT);
    EXPECT_EQ(canonical.ptd, nullptr);
    EXPECT_EQ(canonical.dwAspect, DVASPECT_ICON);
    EXPECT_EQ(canonical.lindex, 3);
    EXPECT_EQ(canonical.tymed, TYMED_ISTREAM);
}

TEST_F(MultiFormatDataToDataObject, answersOnlyItsOwnInterfaces)
{
    const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(createURIData(String("file:///a.jpg")));
    // The starting point for the checks below, which look at changes and not at fixed counts.
    const int32_t count = dataObject->getReferenceCount();
    for (const IID* id : {&IID_IUnknown, &IID_IDataObject}) {
        void* object = nullptr;
        ASSERT_EQ(dataObject->QueryInterface(*id, &object), S_OK);
        // Both ids must give the same pointer, since COM tells objects apart by comparing their
        // IUnknown pointers.
        EXPECT_EQ(object, static_cast<IDataObject*>(dataObject.get()));
        EXPECT_EQ(dataObject->getReferenceCount(), count + 1);
        EXPECT_EQ(static_cast<IDataObject*>(object)->Release(), 1u);
    }
    // Not null beforehand, so the check shows that a refused request clears the caller's pointer.
    void* object = dataObject.get();
    EXPECT_EQ(dataObject->QueryInterface(IID_IEnumFORMATETC, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // AddRef and Release both answer 1 here, on the way up and on the way down, so the real count
    // has to be read with getReferenceCount().
    EXPECT_EQ(dataObject->AddRef(), 1u);
    EXPECT_EQ(dataObject->getReferenceCount(), count + 1);
    EXPECT_EQ(dataObject->Release(), 1u);
    EXPECT_EQ(dataObject->getReferenceCount(), count);
}

TEST_F(MultiFormatDataToDataObject, enumeratorWalksSkipsAndClones)
{
    const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(createURIData(String("file:///a.jpg")));
    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(dataObject->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    void* same = nullptr;
    ASSERT_EQ(formats->QueryInterface(IID_IEnumFORMATETC, &same), S_OK);
    EXPECT_EQ(same, formats);
    // Gives back the reference that QueryInterface added. The one from EnumFormatEtc remains and
    // is released at the end.
    formats->Release();

    FORMATETC got[4] = {};
    // A value that no call here would give, so a count that is not written shows up.
    ULONG fetched = 9;
    EXPECT_EQ(formats->Next(2, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].cfFormat, CF_HDROP);
    EXPECT_EQ(got[1].cfFormat, urlClipboardFormat());

    // The clone starts where the original stands, after two of the three formats, and then moves
    // on its own: both still deliver the third.
    IEnumFORMATETC* clone = nullptr;
    ASSERT_EQ(formats->Clone(&clone), S_OK);
    // Four are wanted and one is left, so the answer is S_FALSE with a count of 1, and the one
    // format is delivered.
    EXPECT_EQ(formats->Next(4, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got[0].cfFormat, objectPointerFormat("uri", "string"));
    // The count may be null when a single element is asked for.
    EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].cfFormat, objectPointerFormat("uri", "string"));

    EXPECT_EQ(formats->Reset(), S_OK);
    // Skipping all three formats succeeds and ends exactly behind the last one. Skipping four is
    // one too many and answers S_FALSE, and again nothing is left to read.
    EXPECT_EQ(formats->Skip(3), S_OK);
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Skip(4), S_FALSE);
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
    clone->Release();
    formats->Release();
}

TEST_F(MultiFormatDataToDataObject, enumeratorKeepsTheDataObject)
{
    // Counts are compared with this value and not with 0, as other objects of the type may be
    // alive.
    const int before = korvotest::CCounted::alive;
    IEnumFORMATETC* formats = nullptr;
    {
        P<CMultiFormatData> data = adopt(new CMultiFormatData(String("picture")));
        data->setData(String("rgba"), plainObject());
        const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(data);
        ASSERT_EQ(dataObject->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    }
    // data and dataObject are gone, so only the enumerator can still hold the object, through the
    // data object and its data.
    EXPECT_EQ(korvotest::CCounted::alive, before + 1);
    FORMATETC got{};
    EXPECT_EQ(formats->Next(1, &got, nullptr), S_OK);
    EXPECT_EQ(got.cfFormat, objectPointerFormat("picture", "rgba"));
    // The last reference: this release must take the whole chain with it.
    formats->Release();
    EXPECT_EQ(korvotest::CCounted::alive, before);
}

TEST_F(MultiFormatDataToDataObject, objectsOfTheWrongKindAreCastErrors)
{
    P<CMultiFormatData> uriData = adopt(new CMultiFormatData(String("uri")));
    // For this content type and format a string is expected, and the object is none.
    uriData->setData(String("string"), plainObject());
    EXPECT_THROW(dataObjectOf(uriData), CCastError);

    P<CMultiFormatData> listData = adopt(new CMultiFormatData(String("multipleURIs")));
    // The other way round: a string where an enumeration is expected.
    listData->setData(String("stringEnum"), P<IBase>(String("file:///a").get()));
    EXPECT_THROW(dataObjectOf(listData), CCastError);
}

TEST_F(MultiFormatDataToDataObject, dataChangedToTheWrongKindFailsTheRequest)
{
    // A request never throws into its caller: the changed object is refused.
    P<CMultiFormatData> data = createURIData(String("file:///a.jpg"));
    const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(data);
    // Replaces the string after the data object was built, so the check made while building cannot
    // catch it.
    data->setData(String("string"), plainObject());
    // Both formats are made from the URI string, so both must refuse. The braces give the two list
    // elements one type.
    for (const UINT format : {UINT{CF_HDROP}, urlClipboardFormat()}) {
        FORMATETC wanted = request(format);
        STGMEDIUM medium{};
        EXPECT_EQ(dataObject->GetData(&wanted, &medium), DV_E_FORMATETC);
    }
}

TEST_F(MultiFormatDataToDataObject, memoryFailuresAnswerOutOfMemory)
{
    const P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(createURIData(String("file:///a.jpg")));
    FORMATETC wanted = request(urlClipboardFormat());
    STGMEDIUM medium{};
    // Only the next allocation fails, so each step tests one failure and the calls after it work
    // again.
    winapi::failNextGlobalAllocs(1);
    EXPECT_EQ(dataObject->GetData(&wanted, &medium), E_OUTOFMEMORY);
    // Now the block is allocated but cannot be locked, which is a separate way out of the method.
    winapi::failNextGlobalLocks(1);
    EXPECT_EQ(dataObject->GetData(&wanted, &medium), E_OUTOFMEMORY);
    // The block from the failed attempt must not be handed out, as the caller has no data to free.
    EXPECT_EQ(medium.hGlobal, nullptr);

    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 100);
    winapi::failNextGlobalLocks(1);
    EXPECT_EQ(dataObject->GetDataHere(&wanted, &medium), E_OUTOFMEMORY);
    // The block was allocated by the caller and remains the caller's to free after a failed
    // request.
    ReleaseStgMedium(&medium);

    // Afterwards the data comes again.
    EXPECT_EQ(dataOf(dataObject.get(), urlClipboardFormat()), terminatedWideBytes(u"file:///a.jpg"));
}

TEST_F(MultiFormatDataToDataObject, objectPointerCarriesProcessIdAndTokenNotAddress)
{
    const P<IBase> picture = plainObject();
    P<CMultiFormatData> data = adopt(new CMultiFormatData(String("picture")));
    data->setData(String("rgba"), picture);
    P<CMultiFormatDataToDataObject> dataObject = dataObjectOf(data);

    const std::vector<BYTE> bytes = dataOf(dataObject.get(), objectPointerFormat("picture", "rgba"));
    // Two 32-bit words: the process id and then the token.
    ASSERT_EQ(bytes.size(), 8u);
    uint32_t words[2] = {};
    std::memcpy(words, bytes.data(), sizeof words);
    EXPECT_EQ(words[0], 4242u);
    // 0 is kept to mean no token: findOfferedObject(0) finds nothing.
    EXPECT_NE(words[1], 0u);
    // Compared with the low 32 bits of the address, which is all of an address that would fit into
    // the word.
    EXPECT_NE(words[1], static_cast<uint32_t>(reinterpret_cast<uintptr_t>(picture.get())));
    EXPECT_EQ(CMultiFormatDataToDataObject::findOfferedObject(words[1]).get(), picture.get());

    // Once the data object is gone the token names nothing.
    dataObject = nullptr;
    EXPECT_EQ(CMultiFormatDataToDataObject::findOfferedObject(words[1]), nullptr);
    EXPECT_EQ(CMultiFormatDataToDataObject::findOfferedObject(0), nullptr);
}

TEST_F(MultiFormatDataToDataObject, tokensDifferPerOffer)
{
    P<CMultiFormatData> data = adopt(new CMultiFormatData(String("picture")));
    data->setData(String("rgba"), plainObject());
    data->setData(String("thumbnail"), plainObject());
    const P<CMultiFormatDataToDataObject> first = dataObjectOf(data);
    // Wraps the same data as first, so each object is offered twice.
    const P<CMultiFormatDataToDataObject> second = dataObjectOf(data);
    std::vector<uint32_t> tokens;
    for (IDataObject* dataObject : {static_cast<IDataObject*>(first.get()), static_cast<IDataObject*>(second.get())})
        for (const char* format : {"rgba", "thumbnail"}) {
            const std::vector<BYTE> bytes = dataOf(dataObject, objectPointerFormat("picture", format));
            ASSERT_EQ(bytes.size(), 8u);
            uint32_t token = 0;
            // The token is the second word, behind the 4 bytes of the process id.
            std::memcpy(&token, bytes.data() + 4, 4);
            EXPECT_EQ(CMultiFormatDataToDataObject::findOfferedObject(token).get(),
                      data->getData(String(format)).get());
            // Two data objects with two formats each make four tokens, and each is compared with
            // those before it. The same object offered through first and second must still get two
            // different tokens.
            for (const uint32_t seen : tokens)
                EXPECT_NE(token, seen);
            tokens.push_back(token);
        }
}

TEST_F(MultiFormatDataToDataObject, objectPointerNameEscapesBothParts)
{
    // "&" and "=" divide the fields of the name, so inside a value they must be escaped; left
    // bare, the content type "a&b=c" would read like a further field. The hex digits are small
    // letters, as in %3d and %2f, and matter because the name as a whole identifies the format.
    EXPECT_TRUE(CMultiFormatDataToDataObject::objectPointerFormatName(String("a&b=c"), String("x y/z"))
                == String("korvo.objectPtr:contentType=a%26b%3dc&format=x%20y%2fz"));
}
