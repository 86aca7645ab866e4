/*
 * Represents the desktop, the root of the shell's tree, as a file object. The constructor asks the
 * shell for the item list, name and attributes once and throws if either query fails; getIcon
 * later looks the icon up from the kept list. The setters always throw, as the desktop is
 * read-only here.
 */
#include "korvo/windows/ShellDesktopFileObject.h"

#include "korvo/Errors.h"
#include "korvo/windows/ShellFolder.h"

#include <cstring>

namespace korvo::win32 {

CDesktopFileObject::CDesktopFileObject()
{
    ITEMIDLIST* list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list)) || !list)
        throw CError(String::fromLatin1Literal("Error obtaining information about the shell's root item."));
    m_list = adopt(new CItemIDList(list, false));
    SHFILEINFOW info{};
    // With SHGFI_ATTR_SPECIFIED this field is also input: it limits the query to the attributes
    // named here.
    info.dwAttributes = SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    // With SHGFI_PIDL the path argument carries the list.
    LPCWSTR path;
    std::memcpy(&path, &list, sizeof path);
    if (!SHGetFileInfoW(path, 0, &info, sizeof info,
                        SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED))
        throw CError(String::fromLatin1Literal("Error obtaining information about the shell's root item."));
    m_name = String::fromWide(info.szDisplayName);
    m_hasSubFolders = (info.dwAttributes & SFGAO_HASSUBFOLDER) != 0;
    m_fileSystemAncestor = (info.dwAttributes & SFGAO_FILESYSANCESTOR) != 0;
    // The root is addressed without an item list.
    m_uri = createShellURI(nullptr, true);
}

void CDesktopFileObject::setCreationTime(int64_t)
{
    throw CReadOnlyError(String::fromLatin1Literal("desktop"));
}

void CDesktopFileObject::setAttributes(uint32_t)
{
    throw CReadOnlyError(String::fromLatin1Literal("desktop"));
}

P<IURI> CDesktopFileObject::getIcon(bool opened)
{
    return getShellFileInfoIcon(m_list->get(), opened);
}

}
