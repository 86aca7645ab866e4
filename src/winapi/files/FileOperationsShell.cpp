// The shell's file operation: deleting into the trash.
#include "winapi/files/Trash.h"
#include "winapi/shell32.h"
#include "winapi/support/NativePath.h"

namespace {

// Sets the last error and answers it as the result.
int finish(DWORD result)
{
    SetLastError(result);
    return static_cast<int>(result);
}

}

// Stops at the first name that fails; names before it have already been moved to the trash and
// stay there.
int WINAPI SHFileOperationW(LPSHFILEOPSTRUCTW fileOp)
{
    if (!fileOp)
        return finish(ERROR_INVALID_PARAMETER);
    fileOp->fAnyOperationsAborted = FALSE;
    fileOp->hNameMappings = nullptr;
    if (fileOp->wFunc != FO_DELETE || (fileOp->fFlags & FOF_ALLOWUNDO) == 0)
        return finish(ERROR_INVALID_FUNCTION);
    if (!fileOp->pFrom || !*fileOp->pFrom)
        return finish(ERROR_INVALID_PARAMETER);
    // `pFrom` holds names each ended by a null, with an empty name closing the list: "a\0b\0\0"
    // gives "a", then "b". Without the second null the walk would run past the buffer.
    for (LPCWSTR name = fileOp->pFrom; *name;) {
        const auto path = winapi::nativePathFromWide(name);
        const DWORD result = path ? winapi::moveToTrash(*path) : GetLastError();
        if (result != ERROR_SUCCESS)
            return finish(result);
        while (*name)
            ++name;
        ++name;
    }
    return finish(ERROR_SUCCESS);
}
