/*
 * Finds the file at the end of the path's links, then rewrites its attributes with the read-only
 * bit alone cleared, so that the others stay as they were.
 */
#include "lumivex/image/ReadOnlyMark.h"

#include "lumivex/image/LinkedFile.h"
#include "lumivex/util/NativePath.h"

#include "winapi/kernel32.h"

namespace lvx {

bool clearReadOnlyMark(const std::string& path)
{
    const std::optional<std::string> linkedPath = linkedFilePath(path);
    if (!linkedPath)
        return false;
    const std::u16string widePath = widePathOf(*linkedPath);
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY))
        return true;
    // False here means that the system refused the change.
    return SetFileAttributesW(widePath.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
}

}
