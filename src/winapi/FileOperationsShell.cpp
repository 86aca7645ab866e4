// The shell's file operation: deleting into the trash.
#include "NativePath.h"
#include "Trash.h"
#include "winapi/shell32.h"

int WINAPI SHFileOperationW(LPSHFILEOPSTRUCTW fileOp)
{
    if (!fileOp) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<int>(ERROR_INVALID_PARAMETER);
    }
    fileOp->fAnyOperationsAborted = FALSE;
    fileOp->hNameMappings = nullptr;
    if (fileOp->wFunc != FO_DELETE || (fileOp->fFlags & FOF_ALLOWUNDO) == 0) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return static_cast<int>(ERROR_INVALID_FUNCTION);
    }
    if (!fileOp->pFrom || !*fileOp->pFrom) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<int>(ERROR_INVALID_PARAMETER);
    }
    for (LPCWSTR name = fileOp->pFrom; *name; ) {
        const auto path = winapi::nativePathFromWide(name);
        const DWORD result = path ? winapi::moveToTrash(*path) : GetLastError();
        if (result != ERROR_SUCCESS) {
            SetLastError(result);
            return static_cast<int>(result);
        }
        while (*name)
            ++name;
        ++name;
    }
    SetLastError(ERROR_SUCCESS);
    return 0;
}
