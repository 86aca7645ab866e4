/*
 * Checks the data transfer basics: two interface ids, the DROPFILES layout, and who frees the
 * contents of an STGMEDIUM. ReleaseStgMedium frees the block itself unless pUnkForRelease is set,
 * in which case it just releases that object. CCountingUnknown stands in as this owner and shows
 * the release by its count.
 */
#include "winapi/ole32.h"
#include "winapi/shell32.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace {

// Counts its releases; never deleted by them.
class CCountingUnknown : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count; }
    ULONG STDMETHODCALLTYPE Release() override { return --count; }

    // Starts at the one reference that the medium holds and ReleaseStgMedium gives up.
    ULONG count = 1;
};

}

TEST(DataObject, interfaceIdsHaveThePlatformValues)
{
    const IID dataObject = {0x0000010E, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    const IID enumFormatEtc = {0x00000103, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    EXPECT_TRUE(IsEqualGUID(IID_IDataObject, dataObject));
    EXPECT_TRUE(IsEqualGUID(IID_IEnumFORMATETC, enumFormatEtc));
}

TEST(DataObject, dropFilesHeaderHasThePlatformLayout)
{
    // A 4 byte offset, an 8 byte point and two 4 byte flags make 20 bytes without padding. File
    // lists are laid out behind this header, so its size must not change.
    EXPECT_EQ(sizeof(DROPFILES), 20u);
    EXPECT_EQ(offsetof(DROPFILES, pFiles), 0u);
    EXPECT_EQ(offsetof(DROPFILES, pt), 4u);
    EXPECT_EQ(offsetof(DROPFILES, fNC), 12u);
    EXPECT_EQ(offsetof(DROPFILES, fWide), 16u);
}

TEST(DataObject, releaseFreesTheBlockAndEmptiesTheMedium)
{
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(medium.hGlobal, nullptr);
    // Kept apart because the release clears the handle in the medium.
    const HGLOBAL block = medium.hGlobal;

    ReleaseStgMedium(&medium);
    EXPECT_EQ(medium.tymed, TYMED_NULL);
    EXPECT_EQ(medium.hGlobal, nullptr);
    SetLastError(NO_ERROR);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(DataObject, releaseObjectTakesThePlaceOfFreeing)
{
    CCountingUnknown owner;
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(medium.hGlobal, nullptr);
    const HGLOBAL block = medium.hGlobal;
    medium.pUnkForRelease = &owner;

    ReleaseStgMedium(&medium);
    EXPECT_EQ(owner.count, 0u);
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    // The block belongs to the owner and is still there.
    EXPECT_EQ(GlobalSize(block), 16u);
    // The release left the block alone, so the test has to free it.
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(DataObject, releasingAnEmptyMediumDoesNothing)
{
    STGMEDIUM medium{};
    ReleaseStgMedium(&medium);
    EXPECT_EQ(medium.tymed, TYMED_NULL);
    ReleaseStgMedium(nullptr);
}
