/*
 * Represents one item of a shell folder, which may or may not also exist on disk. load fills the
 * fields from the parent folder and resets what is cached; sizes, times and icons are fetched when
 * first asked for. Items with a disk address pass details and changes on to CFileSystemFileObject,
 * and for others the setters throw CReadOnlyError.
 */
#include "korvo/windows/ShellFileObject.h"

#include "korvo/Errors.h"
#include "korvo/System.h"
#include "korvo/windows/DiskFileObject.h"
#include "korvo/windows/NativeSeparator.h"

namespace korvo::win32 {

CShellFileObject::CShellFileObject(P<CShellFolder> parent, const ITEMIDLIST* child)
{
    load(std::move(parent), child);
}

void CShellFileObject::load(P<CShellFolder> parent, const ITEMIDLIST* child)
{
    // Everything that asks the shell comes before the first member is set, so an exception from
    // there leaves the object as it was. It also has to come before parent is moved away.
    const uint32_t shellAttributes = parent->getAttributesOf(child);
    const bool folder = (shellAttributes & SFGAO_FOLDER) != 0;
    const String name = parent->getDisplayNameOf(child, SHGDN_INFOLDER);
    String diskPath;
    if (shellAttributes & SFGAO_FILESYSTEM) {
        diskPath = parent->getDisplayNameOf(child, SHGDN_FORPARSING);
        if (folder)
            diskPath = withTrailingSeparator(diskPath);
    }
    P<CItemIDList> relative = adopt(new CItemIDList(child));
    // The full list is the parent's list with the child appended.
    P<CItemIDList> absolute = adopt(new CItemIDList(parent->getList()));
    absolute->append(child);
    P<IURI> shellURI = createShellURI(absolute->get(), folder);
    P<IURI> diskURI = diskPath.isNull() ? nullptr : nativePathToURI(diskPath);

    m_parent = std::move(parent);
    m_kind = folder ? 1 : 0;
    m_fileSystemAncestor = folder && (shellAttributes & SFGAO_FILESYSANCESTOR);
    m_attributes = ((shellAttributes & SFGAO_HIDDEN) ? attributeHidden : 0u)
        | ((shellAttributes & SFGAO_READONLY) ? attributeReadOnly : 0u);
    m_name = name;
    m_relativeList = std::move(relative);
    m_absoluteList = std::move(absolute);
    m_shellURI = std::move(shellURI);
    m_diskURI = std::move(diskURI);
    // The disk address wins when there is one; purely virtual items keep their shell address.
    m_uri = m_diskURI ? m_diskURI : m_shellURI;
    m_detailsRead = false;
    m_size = m_accessTime = m_modificationTime = m_creationTime = -1;
    m_iconCached[0] = m_iconCached[1] = false;
    m_icon[0] = nullptr;
    m_icon[1] = nullptr;
}

bool CShellFileObject::isContainer()
{
    return m_kind != 0;
}
bool CShellFileObject::isFile()
{
    return m_kind == 0;
}
bool CShellFileObject::isFolder()
{
    return m_kind == 1;
}
bool CShellFileObject::mayHaveSubFolders()
{
    return m_kind == 1;
}
bool CShellFileObject::isFileSystemAncestor()
{
    return m_fileSystemAncestor;
}
String CShellFileObject::getName()
{
    return m_name;
}

// Reads the disk once for all four values, which stay -1 for an item without a disk address. If
// the disk object throws, the flag stays false and the next getter tries again.
void CShellFileObject::readDetails()
{
    if (m_detailsRead)
        return;
    if (m_diskURI) {
        CFileSystemFileObject disk(*m_diskURI);
        m_size = disk.getSize();
        m_accessTime = disk.getAccessTime();
        m_modificationTime = disk.getModificationTime();
        m_creationTime = disk.getCreationTime();
    }
    m_detailsRead = true;
}

int64_t CShellFileObject::getSize()
{
    readDetails();
    return m_size;
}

int64_t CShellFileObject::getAccessTime()
{
    readDetails();
    return m_accessTime;
}

int64_t CShellFileObject::getModificationTime()
{
    readDetails();
    return m_modificationTime;
}

int64_t CShellFileObject::getCreationTime()
{
    readDetails();
    return m_creationTime;
}

void CShellFileObject::setCreationTime(int64_t time)
{
    if (!m_diskURI)
        throw CReadOnlyError(m_uri ? m_uri->getText() : String());
    CFileSystemFileObject disk(*m_diskURI);
    disk.setCreationTime(time);
    // If the details are not read yet, readDetails will fetch the new time from disk.
    if (m_detailsRead)
        m_creationTime = time;
}

uint32_t CShellFileObject::getAttributes()
{
    return m_attributes;
}

void CShellFileObject::setAttributes(uint32_t attributes)
{
    if (!m_diskURI)
        throw CReadOnlyError(m_uri ? m_uri->getText() : String());
    CFileSystemFileObject disk(*m_diskURI);
    disk.setAttributes(attributes);
    // Keeps just the two bits that load also fills in; other bits go to the disk object but do not
    // show in getAttributes.
    m_attributes = attributes & (attributeHidden | attributeReadOnly);
}

P<IURI> CShellFileObject::getURI()
{
    return m_uri;
}

P<IURI> CShellFileObject::getIcon(bool opened)
{
    const int form = opened ? 1 : 0;
    // The separate flag lets a null icon count as cached, so the parent is not asked again for it.
    if (!m_iconCached[form] && m_parent) {
        m_icon[form] = m_parent->getIconURI(m_relativeList->get(), opened);
        m_iconCached[form] = true;
    }
    return m_icon[form];
}

}
