/*
 * Checks what CDataObjectToMultiFormatData makes of a COM data object: a content type and a set of
 * named formats. Sources are of two kinds, the library's own CMultiFormatDataToDataObject for
 * round trips and the hand-made CBlockSource, which can serve malformed, refused or replayed
 * blocks. Small builders lay out those blocks byte by byte, as file lists, wide texts or object
 * pointers made of a process id and a token. The reader fetches everything while it is
 * constructed, so a source must be fully set up before read() is called. Process id and path
 * conversion come from a test system that the fixture installs.
 */
#include "korvo/windows/DataObjectToMultiFormatData.h"

#include "korvo/ConstArray.h"
#include "korvo/Errors.h"
#include "korvo/LiveObjectCounter.h"
#include "korvo/MultiFormatData.h"
#include "korvo/windows/MultiFormatDataToDataObject.h"
#include "support/TestSystem.h"
#include "winapi/shell32.h"
#include "winapi/user32.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace korvo;
using korvo::win32::CDataObjectToMultiFormatData;
using korvo::win32::CMultiFormatDataToDataObject;

namespace {

// Object pointers carry the id of the process that wrote them. With a known value a test can build
// a block of its own process or, by adding one, of another.
constexpr uint32_t testProcessId = 4242;

// Process 4242; paths beginning with "//" make no URI.
class CDropTestSystem : public testsupport::CTestSystem {
public:
    uint32_t getProcessId() override { return testProcessId; }
    P<IURI> nativePathToURI(const String& path) override
    {
        // The length is tested first so that charAt(1) stays within the text. The error stands for
        // a path that cannot be converted; the reader is expected to leave out that path and keep
        // the rest of the list.
        if (path.length() > 1 && path->charAt(0) == '/' && path->charAt(1) == '/')
            throw CError(String("network path"));
        return CTestSystem::nativePathToURI(path);
    }
};

class DataObjectToMultiFormatData : public testing::Test {
protected:
    // As a member it is constructed before each test body and destroyed after it, so sources and
    // readers made in a test use this system.
    testsupport::ScopedGlobalSystem m_system{adopt<ISystem>(new CDropTestSystem)};
};

// One format a fake source offers.
struct SBlock {
    // The clipboard format under which the block is listed and requested. GetData serves the first
    // block with a matching format, so a second one with the same format would be listed but not
    // served.
    UINT format;
    std::vector<BYTE> bytes;
    // Only what the enumerator announces. GetData hands out global memory whatever stands here, so
    // a test can offer a stream that the reader should not even request.
    DWORD tymed = TYMED_HGLOBAL;
    // A failure code is returned in place of the bytes, for a source that lists a format but
    // cannot deliver it.
    HRESULT getDataResult = S_OK;
};

// A foreign data object: serves fixed blocks, counts its references and
// GetData calls. Its enumerator hands out target devices, as foreign ones
// may.
class CBlockSource : public IDataObject {
public:
    explicit CBlockSource(std::vector<SBlock> blocks) : m_blocks(std::move(blocks)) {}

    // Refuses every interface, so a reader has to manage with the IDataObject pointer it was
    // given. COM wants the out pointer cleared on failure.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Counts without deleting, because the tests keep this object on the stack.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        // Counted before the lookup, so refused and failing requests are included.
        ++getDataCalls;
        for (const SBlock& block : m_blocks) {
            if (block.format != format->cfFormat)
                continue;
            if (FAILED(block.getDataResult))
                return block.getDataResult;
            medium->tymed = TYMED_HGLOBAL;
            // With no release object set, the receiver owns the memory and has to free it through
            // ReleaseStgMedium.
            medium->pUnkForRelease = nullptr;
            // Movable memory gives a handle and not an address, hence the lock around the copy. A
            // size of zero gives a block that cannot be locked, so the copy is skipped for empty
            // bytes.
            medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, block.bytes.size());
            if (!block.bytes.empty()) {
                std::memcpy(GlobalLock(medium->hGlobal), block.bytes.data(), block.bytes.size());
                GlobalUnlock(medium->hGlobal);
            }
            return S_OK;
        }
        return DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override
    {
        *enumerator = nullptr;
        // Only the direction for reading is served. The out pointer is already null here, as a
        // caller may look at it after a failure.
        if (failEnumeration || direction != DATADIR_GET)
            return E_FAIL;
        *enumerator = new CEnum(m_blocks);
        // The enumerator starts with one reference, which passes to the caller; it deletes itself
        // when that is released.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    // Starts at 1 for the test that owns the object. A reader holding the source therefore shows
    // as 2.
    ULONG references = 1;
    int getDataCalls = 0;
    // Set before read() to make the source refuse to list its formats.
    bool failEnumeration = false;

private:
    class CEnum : public IEnumFORMATETC {
    public:
        // Works on a copy of the blocks, so it does not depend on the source while it is in use.
        explicit CEnum(const std::vector<SBlock>& blocks) : m_blocks(blocks) {}

        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
        ULONG STDMETHODCALLTYPE Release() override
        {
            // The count is kept in a local variable because no member may be touched after delete
            // this.
            const ULONG left = --m_references;
            if (left == 0)
                delete this;
            return left;
        }
        // Follows the COM rule for enumerators: S_OK only when the full count was delivered. Asked
        // for three with two blocks left, it hands out two, reports 2 and returns S_FALSE, so
        // those two must still be used.
        HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override
        {
            ULONG copied = 0;
            while (copied < count && m_position < m_blocks.size()) {
                const SBlock& block = m_blocks[m_position++];
                // Allocated for each entry from the COM task allocator. The pointer goes out in
                // the FORMATETC, and the receiver has to free it with CoTaskMemFree.
                auto* device = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(sizeof(DVTARGETDEVICE)));
                *device = DVTARGETDEVICE{sizeof(DVTARGETDEVICE), 0, 0, 0, 0, {0}};
                formats[copied++] =
                    FORMATETC{static_cast<CLIPFORMAT>(block.format), device, DVASPECT_CONTENT, -1, block.tymed};
            }
            // A caller may pass null when the return value tells it enough.
            if (fetched)
                *fetched = copied;
            return copied == count ? S_OK : S_FALSE;
        }
        HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC**) override { return E_NOTIMPL; }

    private:
        std::vector<SBlock> m_blocks;
        size_t m_position = 0;
        ULONG m_references = 1;
    };

    std::vector<SBlock> m_blocks;
};

UINT urlFormat()
{
    // Registering the same name again returns the same id, so tests and reader agree on the format
    // without sharing a constant.
    return RegisterClipboardFormatW(u"UniformResourceLocatorW");
}

UINT registered(const std::u16string& name)
{
    return RegisterClipboardFormatW(name.c_str());
}

UINT objectPointerFormat(const String& contentType, const String& format)
{
    // The writer's own function makes the name, including its escaping, so the id is the one under
    // which the source offers the object. The local String keeps the characters alive for the call
    // below.
    const String name = CMultiFormatDataToDataObject::objectPointerFormatName(contentType, format).toWChar();
    return RegisterClipboardFormatW(reinterpret_cast<const char16_t*>(name->getData()));
}

std::u16string wide(const String& text)
{
    const String units = text.toWChar();
    // toWChar gives 16-bit units, so half the byte length is the number of units.
    return std::u16string(reinterpret_cast<const char16_t*>(units->getData()),
                          static_cast<size_t>(units->byteLength()) / 2);
}

std::vector<std::u16string> namesOf(P<IConstEnum> names)
{
    std::vector<std::u16string> result;
    // Starts from the beginning, since the list may have been walked before. The enumeration is
    // shared and not copied: afterwards it stands at its end.
    names->reset();
    while (names->hasMoreElements())
        result.push_back(wide(String(nextAs<IString>(names))));
    return result;
}

std::u16string textOf(const P<IBase>& object)
{
    auto* text = dynamic_cast<IString*>(object.get());
    // This expectation does not stop the test, so a wrong type is reported here and the null
    // pointer is then answered with an empty text instead of being dereferenced.
    EXPECT_NE(text, nullptr);
    return text ? wide(String(text)) : std::u16string();
}

std::vector<std::u16string> textsOf(const P<IBase>& object)
{
    auto* texts = dynamic_cast<IConstEnum*>(object.get());
    EXPECT_NE(texts, nullptr);
    return texts ? namesOf(P<IConstEnum>(texts)) : std::vector<std::u16string>();
}

P<CDataObjectToMultiFormatData> read(IDataObject* source)
{
    // The constructor does the reading: GetData calls are already counted when this returns. The
    // reader also takes its own reference on the source.
    return adopt(new CDataObjectToMultiFormatData(source));
}

std::vector<BYTE> wideBytes(const std::u16string& text)
{
    // The vector starts out zeroed and has room for one unit more than the text, so the last two
    // bytes form the terminator: u"x" gives 4 bytes.
    std::vector<BYTE> bytes((text.size() + 1) * 2);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
}

// The DROPFILES header of five 32-bit fields: the offset of the list from the start of the block,
// the drop point, a flag for the non-client area and the flag for wide names.
std::vector<BYTE> dropHeader(DWORD pFiles, BOOL wideNames)
{
    std::vector<BYTE> bytes(20);
    const DWORD header[5] = {pFiles, 0, 0, 0, static_cast<DWORD>(wideNames)};
    std::memcpy(bytes.data(), header, sizeof header);
    return bytes;
}

std::vector<BYTE> wideDropFiles(const std::vector<std::u16string>& paths)
{
    // Twenty bytes of header, then each path with its terminator, then an empty string that ends
    // the list. For "/a.jpg" that makes 20 + 14 + 2 = 36 bytes.
    std::vector<BYTE> bytes = dropHeader(20, TRUE);
    for (const std::u16string& path : paths) {
        const std::vector<BYTE> text = wideBytes(path);
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// The layout of an object pointer: 4 bytes of process id followed by 4 bytes of token, both in
// native byte order.
std::vector<BYTE> objectPointerBytes(uint32_t processId, uint32_t token)
{
    std::vector<BYTE> bytes(8);
    std::memcpy(bytes.data(), &processId, 4);
    std::memcpy(bytes.data() + 4, &token, 4);
    return bytes;
}

// The bytes of the object-pointer format as the data object writes them.
std::vector<BYTE> writtenBytes(IDataObject* dataObject, UINT format)
{
    FORMATETC wanted{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    EXPECT_EQ(dataObject->GetData(&wanted, &medium), S_OK);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(medium.hGlobal));
    // The bytes are copied while the memory is locked; after unlocking and ReleaseStgMedium the
    // pointer no longer refers to anything.
    std::vector<BYTE> result(bytes, bytes + GlobalSize(medium.hGlobal));
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return result;
}

P<CMultiFormatData> pictureData(const char* contentType, const char* format, P<IBase> object)
{
    // Data with a single format. The object may be of any class, since only its identity matters
    // to the tests that use it.
    P<CMultiFormatData> data = adopt(new CMultiFormatData(String(contentType)));
    data->setData(String(format), std::move(object));
    return data;
}

}

TEST_F(DataObjectToMultiFormatData, fileURIComesBackAsAFileList)
{
    const P<CMultiFormatDataToDataObject> source =
        adopt(new CMultiFormatDataToDataObject(createURIData(String("file:///home/me/a%20b.jpg"))));
    const P<CDataObjectToMultiFormatData> data = read(source.get());
    // CF_HDROP comes first; the text and the object pointer are of "uri".
    EXPECT_EQ(wide(data->getContentType()), u"multipleURIs");
    EXPECT_EQ(namesOf(data->getFormats()), (std::vector<std::u16string>{u"stringEnum", u"string"}));
    // The expected text comes from the system itself, because the reader gets a native path and
    // converts it back. The escape %20 has become a blank in that path.
    const std::u16string expected = wide(CDropTestSystem().nativePathToURI(String("/home/me/a b.jpg"))->toString());
    EXPECT_EQ(textsOf(data->getData(String("stringEnum"))), std::vector<std::u16string>{expected});
    EXPECT_EQ(textOf(data->getData(String("string"))), expected);
}

TEST_F(DataObjectToMultiFormatData, otherURIComesBackAsItsText)
{
    // Not a file URI, so the content type stays "uri" and no file list takes part.
    const P<CMultiFormatData> written = createURIData(String("http://example.com/a.jpg"));
    const P<CMultiFormatDataToDataObject> source = adopt(new CMultiFormatDataToDataObject(written));
    const P<CDataObjectToMultiFormatData> data = read(source.get());
    EXPECT_EQ(wide(data->getContentType()), u"uri");
    EXPECT_EQ(namesOf(data->getFormats()), std::vector<std::u16string>{u"string"});
    EXPECT_EQ(textOf(data->getData(String("string"))), u"http://example.com/a.jpg");
    // The first value of a format wins: the text, not the object pointer.
    EXPECT_NE(data->getData(String("string")).get(), written->getData(String("string")).get());
}

TEST_F(DataObjectToMultiFormatData, twoFilesComeBackAsAList)
{
    TSimpleArray<String> uris;
    uris.add(String("file:///a.jpg"));
    uris.add(String("file:///b/c.png"));
    const P<CMultiFormatDataToDataObject> source =
        adopt(new CMultiFormatDataToDataObject(createMultipleURIsData(uris)));
    const P<CDataObjectToMultiFormatData> data = read(source.get());
    EXPECT_EQ(wide(data->getContentType()), u"multipleURIs");
    // The format "string" is missing because it is offered only when the list holds exactly one
    // URI.
    EXPECT_EQ(namesOf(data->getFormats()), std::vector<std::u16string>{u"stringEnum"});
    EXPECT_EQ(textsOf(data->getData(String("stringEnum"))),
              (std::vector<std::u16string>{u"file:///a.jpg", u"file:///b/c.png"}));
}

TEST_F(DataObjectToMultiFormatData, inProcessObjectTravelsByToken)
{
    const P<IBase> picture = adopt<IBase>(new korvotest::CCounted);
    // Content type and format contain "&", "=", "%" and a blank. The first three have a meaning in
    // the clipboard format name that carries both, so they must be escaped when written and
    // restored when read.
    const P<CMultiFormatDataToDataObject> source =
        adopt(new CMultiFormatDataToDataObject(pictureData("image/x&y=z", "rgba 32%", picture)));
    const P<CDataObjectToMultiFormatData> data = read(source.get());
    EXPECT_EQ(wide(data->getContentType()), u"image/x&y=z");
    EXPECT_EQ(namesOf(data->getFormats()), std::vector<std::u16string>{u"rgba 32%"});
    EXPECT_EQ(data->getData(String("rgba 32%")).get(), picture.get());
    const CDataObjectToMultiFormatData& constant = *data;
    EXPECT_EQ(constant.getData(String("rgba 32%")).get(), picture.get());
    EXPECT_TRUE(data->hasFormat(String("rgba 32%")));
    // A format name has to match as a whole; the beginning of one is not enough.
    EXPECT_FALSE(data->hasFormat(String("rgba")));
}

TEST_F(DataObjectToMultiFormatData, tokenOfAReleasedSourceOrAnotherProcessFindsNothing)
{
    const P<IBase> picture = adopt<IBase>(new korvotest::CCounted);
    P<CMultiFormatDataToDataObject> source =
        adopt(new CMultiFormatDataToDataObject(pictureData("picture", "rgba", picture)));
    const UINT format = objectPointerFormat(String("picture"), String("rgba"));
    const std::vector<BYTE> bytes = writtenBytes(source.get(), format);
    ASSERT_EQ(bytes.size(), 8u);
    uint32_t token = 0;
    // The token follows the 4 bytes of process id. It is taken from a genuine block, so that only
    // the process id is wrong in the block built below.
    std::memcpy(&token, bytes.data() + 4, 4);

    // Replayed by a foreign object while the source lives, the token works.
    CBlockSource replay({{format, bytes}});
    EXPECT_EQ(read(&replay)->getData(String("rgba")).get(), picture.get());

    // The same token under another process id must find nothing, because a token has meaning only
    // within the process that issued it.
    CBlockSource otherProcess({{format, objectPointerBytes(testProcessId + 1, token)}});
    const P<CDataObjectToMultiFormatData> fromOtherProcess = read(&otherProcess);
    EXPECT_TRUE(fromOtherProcess->getContentType().isEmpty());
    EXPECT_FALSE(fromOtherProcess->getFormats()->hasMoreElements());

    // Drops the last reference to the source, which ends the validity of its token. The replayed
    // bytes are unchanged and the picture is still held by the test, so the empty result can come
    // only from the source being gone.
    source = nullptr;
    const P<CDataObjectToMultiFormatData> afterRelease = read(&replay);
    EXPECT_TRUE(afterRelease->getContentType().isEmpty());
    EXPECT_EQ(afterRelease->getData(String("rgba")), nullptr);
}

TEST_F(DataObjectToMultiFormatData, malformedObjectPointersAreIgnored)
{
    const P<IBase> picture = adopt<IBase>(new korvotest::CCounted);
    const P<CMultiFormatDataToDataObject> source =
        adopt(new CMultiFormatDataToDataObject(pictureData("picture", "rgba", picture)));
    const std::vector<BYTE> bytes =
        writtenBytes(source.get(), objectPointerFormat(String("picture"), String("rgba")));
    std::vector<BYTE> longer = bytes;
    // The first 8 bytes stay valid and only the length is wrong. The block must be refused for its
    // size and not because its token is unknown.
    longer.resize(12);

    struct Case {
        std::u16string name;
        std::vector<BYTE> bytes;
        bool accepted;
    };
    // Accepted names start with the exact prefix and give contentType first and format second;
    // more text after a further "&" does no harm. Refused are a missing "&", the reverse order, a
    // different key and a different prefix. The bytes hold a live token except in the 4-byte row,
    // so the name or the size alone decides.
    const Case cases[] = {
        {u"korvo.objectPtr:contentType=pic&format=rgba", bytes, true},
        {u"korvo.objectPtr:contentType=pic&format=rgba&more", bytes, true},
        {u"korvo.objectPtr:contentType=pic%26x&format=r%3dgba", bytes, true},
        {u"korvo.objectPtr:contentType=pic.long&format=rgba", longer, false},
        {u"korvo.objectPtr:contentType=pic.short&format=rgba", std::vector<BYTE>(bytes.begin(), bytes.begin() + 4),
         false},
        {u"korvo.objectPtr:contentType=pic.noamp", bytes, false},
        {u"korvo.objectPtr:format=rgba&contentType=pic", bytes, false},
        {u"korvo.objectPtr:contentType=pic.key&fmt=rgba", bytes, false},
        {u"korvo.objectPointer:contentType=pic&format=rgba", bytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        CBlockSource replay({{registered(c.name), c.bytes}});
        const P<CDataObjectToMultiFormatData> data = read(&replay);
        EXPECT_EQ(data->getFormats()->hasMoreElements(), c.accepted);
        if (c.accepted) {
            // The format is looked up under the name the reader reports, since the third row comes
            // back decoded.
            const std::vector<std::u16string> formats = namesOf(data->getFormats());
            // Must stop the test when it fails, because formats[0] is used next.
            ASSERT_EQ(formats.size(), 1u);
            EXPECT_EQ(
                data->getData(String::fromWideCount(formats[0].data(), static_cast<int32_t>(formats[0].size())))
                    .get(),
                picture.get());
        }
    }
    // Checks the decoded names themselves: %26 becomes "&" in the content type and %3d becomes "="
    // in the format.
    CBlockSource decoded({{registered(u"korvo.objectPtr:contentType=p%26x&format=r%3dgba"), bytes}});
    const P<CDataObjectToMultiFormatData> data = read(&decoded);
    EXPECT_EQ(wide(data->getContentType()), u"p&x");
    EXPECT_EQ(namesOf(data->getFormats()), std::vector<std::u16string>{u"r=gba"});
}

TEST_F(DataObjectToMultiFormatData, formatNameLongerThanTheFirstBufferIsReadWhole)
{
    // Together with the 8 characters of "picture." this is 1508 characters, and the format name
    // built from it is longer still. A name cut short would give another content type or lose the
    // format part at its end.
    const std::string contentType = "picture." + std::string(1500, 'l');
    const P<IBase> picture = adopt<IBase>(new korvotest::CCounted);
    const P<CMultiFormatDataToDataObject> source =
        adopt(new CMultiFormatDataToDataObject(pictureData(contentType.c_str(), "rgba", picture)));
    const P<CDataObjectToMultiFormatData> data = read(source.get());
    EXPECT_TRUE(data->getContentType() == String(contentType.c_str()));
    EXPECT_EQ(data->getData(String("rgba")).get(), picture.get());
}

TEST_F(DataObjectToMultiFormatData, shellDropGivesAListAndIgnoresTheLaterText)
{
    struct Case {
        std::vector<std::u16string> paths;
        std::vector<std::u16string> formats;
    };
    const Case cases[] = {
        {{u"/home/a.jpg", u"/home/b.jpg"}, {u"stringEnum"}},
        {{u"/home/a.jpg"}, {u"stringEnum", u"string"}},
        // A path that makes no URI is left out.
        {{u"//server/share/x.jpg", u"/home/a.jpg"}, {u"stringEnum", u"string"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths.size());
        // The file list is offered first and sets the content type. The address that follows would
        // be of type "uri" and must neither change the type nor appear among the texts.
        CBlockSource drop({{CF_HDROP, wideDropFiles(c.paths)}, {urlFormat(), wideBytes(u"http://example.com/")}});
        const P<CDataObjectToMultiFormatData> data = read(&drop);
        EXPECT_EQ(wide(data->getContentType()), u"multipleURIs");
        // In the third row one of two paths is dropped, which leaves a single URI, so "string" is
        // offered just as for a single file.
        EXPECT_EQ(namesOf(data->getFormats()), c.formats);
        std::vector<std::u16string> expected;
        for (const std::u16string& path : c.paths)
            if (path.rfind(u"//", 0) != 0)
                expected.push_back(u"file://" + path);
        EXPECT_EQ(textsOf(data->getData(String("stringEnum"))), expected);
    }
}

TEST_F(DataObjectToMultiFormatData, narrowFileListIsReadAsNarrowText)
{
    // fWide 0: one byte per character, the layer's code page being Latin-1.
    std::vector<BYTE> bytes = dropHeader(20, FALSE);
    // The "+ 1" copies the terminator along with each path. Byte E9 is "é" in Latin-1, and the "."
    // after it ends the hex escape.
    for (const char* path : {"/tmp/caf\xE9.jpg", "/tmp/b.png"})
        bytes.insert(bytes.end(), path, path + std::strlen(path) + 1);
    // In a narrow list the closing empty string is a single zero byte, not the two of the wide
    // form.
    bytes.push_back(0);
    CBlockSource drop({{CF_HDROP, bytes}});
    const P<CDataObjectToMultiFormatData> data = read(&drop);
    const CDropTestSystem system;
    EXPECT_EQ(
        textsOf(data->getData(String("stringEnum"))),
        (std::vector<std::u16string>{
            wide(const_cast<CDropTestSystem&>(system).nativePathToURI(String(u"/tmp/caf\u00E9.jpg"))->toString()),
            u"file:///tmp/b.png"}));
}

TEST_F(DataObjectToMultiFormatData, fileListIsReadWithinItsBlock)
{
    // Paths at an odd offset, the last one not terminated.
    std::vector<BYTE> oddOffset = dropHeader(21, TRUE);
    // A filler byte at offset 20. The list begins at offset 21, so its 16-bit units lie at odd
    // positions and cannot be read as if they were aligned.
    oddOffset.push_back(0xEE);
    const std::vector<BYTE> first = wideBytes(u"/a.jpg");
    oddOffset.insert(oddOffset.end(), first.begin(), first.end());
    const std::u16string last = u"/b.jpg";
    const auto* lastBytes = reinterpret_cast<const BYTE*>(last.data());
    // Copied without its terminator, so the path runs right up to the end of the block. The reader
    // must stop there and still report "/b.jpg".
    oddOffset.insert(oddOffset.end(), lastBytes, lastBytes + last.size() * 2);

    CBlockSource drop({{CF_HDROP, oddOffset}});
    EXPECT_EQ(textsOf(read(&drop)->getData(String("stringEnum"))),
              (std::vector<std::u16string>{u"file:///a.jpg", u"file:///b.jpg"}));

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> pastTheEnd = wideDropFiles({u"/a.jpg"});
    // Changes the low byte of the list offset from 20 to 200, far beyond the 36 bytes of the
    // block.
    pastTheEnd[0] = 200;
    const Case refused[] = {
        {"shorter than the header", std::vector<BYTE>(12, 0)},
        {"list past the end", pastTheEnd},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        CBlockSource bad({{CF_HDROP, c.bytes}});
        const P<CDataObjectToMultiFormatData> data = read(&bad);
        EXPECT_TRUE(data->getContentType().isEmpty());
        EXPECT_FALSE(data->getFormats()->hasMoreElements());
    }
}

TEST_F(DataObjectToMultiFormatData, textEndsAtItsFirstNul)
{
    std::vector<BYTE> bytes = wideBytes(u"http://example.com/a");
    const std::vector<BYTE> more = wideBytes(u"tail");
    // Two terminated texts lie one behind the other in a single block. The size of the block is
    // thus no measure of the text; the first terminator is.
    bytes.insert(bytes.end(), more.begin(), more.end());
    CBlockSource clip({{urlFormat(), bytes}});
    const P<CDataObjectToMultiFormatData> data = read(&clip);
    EXPECT_EQ(wide(data->getContentType()), u"uri");
    EXPECT_EQ(textOf(data->getData(String("string"))), u"http://example.com/a");
}

TEST_F(DataObjectToMultiFormatData, unreadableFormatsAreSkipped)
{
    // Four ways to yield nothing: a file list announced as a stream, an address whose delivery
    // fails, and two readable blocks in formats from which the reader takes no data.
    CBlockSource source({
        {CF_HDROP, wideDropFiles({u"/a.jpg"}), TYMED_ISTREAM},
        {urlFormat(), wideBytes(u"http://example.com/a"), TYMED_HGLOBAL, E_FAIL},
        {CF_UNICODETEXT, wideBytes(u"plain text")},
        {registered(u"Unknown.Format"), wideBytes(u"x")},
    });
    const P<CDataObjectToMultiFormatData> data = read(&source);
    EXPECT_TRUE(data->getContentType().isEmpty());
    EXPECT_FALSE(data->getFormats()->hasMoreElements());
    // The stream medium is never asked for.
    EXPECT_EQ(source.getDataCalls, 3);

    // An empty block cannot be locked, so there is nothing to read.
    CBlockSource empty({SBlock{CF_HDROP, std::vector<BYTE>()}});
    const P<CDataObjectToMultiFormatData> fromEmpty = read(&empty);
    // The block was requested and delivered, so the empty result stems from its content and not
    // from a skipped request.
    EXPECT_EQ(empty.getDataCalls, 1);
    EXPECT_FALSE(fromEmpty->getFormats()->hasMoreElements());
}

TEST_F(DataObjectToMultiFormatData, sourceThatCannotListGivesEmptyData)
{
    CBlockSource source({{CF_HDROP, wideDropFiles({u"/a.jpg"})}});
    source.failEnumeration = true;
    const P<CDataObjectToMultiFormatData> data = read(&source);
    EXPECT_TRUE(data->getContentType().isEmpty());
    // Without any format the content type is an empty string, not a null one, so a caller can tell
    // the two apart here as well.
    EXPECT_FALSE(data->getContentType().isNull());
    EXPECT_FALSE(data->getFormats()->hasMoreElements());
    EXPECT_EQ(source.getDataCalls, 0);
}

TEST_F(DataObjectToMultiFormatData, holdsItsSourceUntilDestroyedButReadsItOnce)
{
    CBlockSource source({{CF_HDROP, wideDropFiles({u"/a.jpg"})}});
    {
        const P<CDataObjectToMultiFormatData> data = read(&source);
        // One reference belongs to the test and one to the reader. The inner block ends the
        // reader's life, so that the count can be checked again afterwards.
        EXPECT_EQ(source.references, 2u);
        // Taken after construction, when reading is complete. A reader that went back to its
        // source for data or formats would raise the number.
        const int calls = source.getDataCalls;
        data->getData(String("stringEnum"));
        data->getFormats();
        EXPECT_EQ(source.getDataCalls, calls);
    }
    EXPECT_EQ(source.references, 1u);
}
