// The identifiers of the data-object interfaces and ReleaseStgMedium.
#include "winapi/ole32.h"

const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

void WINAPI ReleaseStgMedium(LPSTGMEDIUM medium)
{
    if (!medium)
        return;
    // With an owner set, its Release takes care of the storage and the handle is not freed here as
    // well.
    if (medium->pUnkForRelease) {
        medium->pUnkForRelease->Release();
    } else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
        GlobalFree(medium->hGlobal);
    }
    // Clearing the fields makes a second call on the same medium find nothing to release.
    medium->tymed = TYMED_NULL;
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}
