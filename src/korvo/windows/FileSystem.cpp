/*
 * Serves two kinds of URI, "file" for disk paths and "shellid" for shell item lists, and creates
 * the file objects, cursors and volumes behind them. Operations that need a disk path first pass
 * through toFileURI, which converts a shell URI or throws when it has no path. The class also
 * listens to a message window for device changes and passes volume arrivals and removals on to
 * registered listeners. m_lock guards that listener list.
 */
#include "korvo/windows/FileSystem.h"

#include "korvo/Cast.h"
#include "korvo/ConstArray.h"
#include "korvo/Errors.h"
#include "korvo/System.h"
#include "korvo/windows/DiskFileObject.h"
#include "korvo/windows/FolderCursor.h"
#include "korvo/windows/NativeSeparator.h"
#include "korvo/windows/ShellDesktopFileObject.h"
#include "korvo/windows/ShellFileObject.h"
#include "korvo/windows/ShellFolder.h"
#include "korvo/windows/ShellFolderCursor.h"
#include "korvo/windows/ShellItemIDList.h"
#include "korvo/windows/Volume.h"
#include "winapi/shell32.h"

#include <vector>

namespace korvo::win32 {

namespace {

// A null URI is a caller's error.
void requireURI(const IURI* uri, const char* methodName)
{
    if (!uri)
        throw CInvalidArgError(String::fromLatin1Literal("uri is null"), String::fromLatin1(methodName));
}

bool isFileURI(const IURI* uri)
{
    return uri->hasScheme(String::fromLatin1Literal("file"));
}

bool isShellURI(const IURI* uri)
{
    return uri->hasScheme(String::fromLatin1Literal("shellid"));
}

P<IConstEnum> enumOf(const std::vector<PC<IBase>>& elements)
{
    // Copies the elements into an array of its own, so the enumeration does not depend on the
    // caller's vector.
    P<CConstArray> array = newConstArrayObject();
    for (const PC<IBase>& element : elements)
        array->add(element);
    return array->getConstEnum();
}

P<IURI> desktopRootURI()
{
    ITEMIDLIST* list = nullptr;
    // On failure the pointer is reset, so nothing the failed call left in it is used.
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list)))
        list = nullptr;
    const P<CItemIDList> desktop = adopt(new CItemIDList(list, false));
    return createShellURI(desktop->get(), true);
}

}

CFileSystem::CFileSystem()
    : m_volumeManager(adopt(new CVolumeManager))
    , m_lock(createMutex())
    , m_messageWindow(adopt(new CMessageWindow(nullptr)))
{
    // Done last, when the lock and the listener list that onMessage uses already exist.
    m_messageWindow->listeners.add(this);
}

CFileSystem::~CFileSystem()
{
    // Unregistered before the members go away, so no message reaches a half-destroyed object.
    m_messageWindow->listeners.remove(this);
}

bool CFileSystem::supportsURI(const IURI* uri)
{
    return uri && (isFileURI(uri) || isShellURI(uri));
}

bool CFileSystem::supportsVolumeID(const String& volumeID)
{
    // The null test must come first, as the prefix test goes through the string. The prefix has to
    // stand at index 0.
    return !volumeID.isNull() && volumeID->regionMatchesLatin1(CFileSystemVolume::idPrefix, 0);
}

// Gives the "file" form of a URI. A file URI comes back as the same object, not a copy, so
// changing the result changes the caller's URI. Other schemes throw CURITypeNotSupportedError.
P<IURI> CFileSystem::toFileURI(const IURI* uri)
{
    requireURI(uri, "toFileURI");
    if (isShellURI(uri)) {
        const P<CItemIDList> list = parseShellURI(*uri);
        const String text = getDiskPathOfItemIDList(list->get());
        // Virtual shell items have no place on disk; getObjectPath relies on this exception to
        // recognise them.
        if (text.isNull())
            throw CError(String::fromLatin1Literal("The ITEMIDLIST does not refer to a path."));
        // The separator keeps a folder URI a folder after conversion.
        return nativePathToURI(uri->isFolder() ? withTrailingSeparator(text) : text);
    }
    if (isFileURI(uri))
        return P<IURI>(const_cast<IURI*>(uri));
    throw CURITypeNotSupportedError(uri);
}

P<IFileSystemVolume> CFileSystem::getVolumeOfURI(const IURI* uri)
{
    const P<IURI> fileURI = toFileURI(uri);
    const String path = uriToNativePath(fileURI.get(), false);
    const String root = m_volumeManager->getVolumePathName(path);
    // Every native path lies under "/": no root means the path was refused.
    if (root.isNull() || root.length() == 0)
        throw CURITypeNotSupportedError();
    return adopt<IFileSystemVolume>(new CFileSystemVolume(root));
}

P<IFileSystemVolume> CFileSystem::getVolume(const String& volumeID)
{
    if (!supportsVolumeID(volumeID))
        throw CInvalidVolumeIDError(volumeID);
    return adopt<IFileSystemVolume>(new CFileSystemVolume(volumeID));
}

P<IConstEnum> CFileSystem::getVolumes(const String& schemeFilter)
{
    std::vector<PC<IBase>> ids;
    // No filter means the same as "file". Another scheme leaves the list empty, so the caller gets
    // an empty enumeration and no error.
    if (schemeFilter.isNull() || schemeFilter == String::fromLatin1Literal("file")) {
        P<IConstEnum> roots = m_volumeManager->getVolumeNames();
        // Falls back to the logical drives when the volume manager gives no enumeration at all; an
        // empty one is used as it is.
        if (!roots)
            roots = m_volumeManager->getLogicalDrives();
        while (roots->hasMoreElements()) {
            const String root(mustCast<IString>(const_cast<IBase*>(roots->next().get())));
            // The result holds ID strings, not volume objects. The prefix is what makes them pass
            // supportsVolumeID and so usable with getVolume.
            const String id = concat(String::fromLatin1Literal(CFileSystemVolume::idPrefix), root);
            ids.emplace_back(id.get());
        }
    }
    return enumOf(ids);
}

void CFileSystem::addVolumeListener(IFileSystemVolumeListener* listener)
{
    if (!listener)
        throw CInvalidArgError(String::fromLatin1Literal("listener is null"),
                               String::fromLatin1Literal("addVolumeListener"));
    CMutexLock guard(m_lock);
    m_volumeListeners.add(listener);
}

void CFileSystem::addOwnedVolumeListener(P<IFileSystemVolumeListener> listener)
{
    if (!listener)
        throw CInvalidArgError(String::fromLatin1Literal("listener is null"),
                               String::fromLatin1Literal("addOwnedVolumeListener"));
    CMutexLock guard(m_lock);
    // Goes into the same list as addVolumeListener uses, but through addKept instead of add.
    m_volumeListeners.addKept(listener.get());
}

bool CFileSystem::removeVolumeListener(IFileSystemVolumeListener* listener)
{
    CMutexLock guard(m_lock);
    return m_volumeListeners.remove(listener);
}

uint64_t CFileSystem::getFreeSpace(const IURI* uri)
{
    const P<IFileSystemVolume> volume = getVolumeOfURI(uri);
    return mustCast<IWin32FileSystemVolume>(volume.get())->getDiskSpace();
}

P<IConstEnum> CFileSystem::getRootObjects()
{
    const P<IURI> desktop = desktopRootURI();
    return enumOf({PC<IBase>(desktop.get())});
}

// Lists the ancestors from the desktop down to the object itself by growing a prefix of its item
// list. Items A and B give three URIs: the desktop, A, and A followed by B. An empty list gives
// the desktop alone.
P<IConstEnum> CFileSystem::getObjectPath(const IURI* uri)
{
    requireURI(uri, "getObjectPath");
    const P<CItemIDList> list = getItemIDListOfURI(*uri);
    std::vector<PC<IBase>> path{PC<IBase>(desktopRootURI().get())};
    const P<CItemIDList> prefix = adopt(new CItemIDList);
    const auto* item = reinterpret_cast<const uint8_t*>(list->get());
    for (size_t offset = 0; offset < list->getSize();) {
        const auto* shellItem = reinterpret_cast<const SHITEMID*>(item + offset);
        prefix->appendItem(shellItem);
        // cb is the size of the whole item including the cb field, so adding it leads to the next
        // item.
        offset += shellItem->cb;
        const P<IURI> shellURI = createShellURI(prefix->get(), true);
        try {
            path.emplace_back(toFileURI(shellURI.get()).get());
        } catch (const CException&) {
            // An item without a disk path keeps its shell URI, so one path can mix both kinds.
            path.emplace_back(shellURI.get());
        }
    }
    return enumOf(path);
}

P<IFileObjectCursor> CFileSystem::getFolderCursor(const IURI* folder)
{
    // A shell folder is listed through its disk path, and one without such a path throws.
    // getShellFolderCursor takes the URI unconverted instead.
    const P<IURI> fileURI = toFileURI(folder);
    return adopt<IFileObjectCursor>(new CFileSystemFolderCursor(*fileURI));
}

P<IFileObjectCursor> CFileSystem::getShellFolderCursor(const IURI* folder)
{
    requireURI(folder, "getShellFolderCursor");
    return adopt<IFileObjectCursor>(new CShellFolderCursor(*folder));
}

P<IFileObject> CFileSystem::getFileObject(const IURI* uri)
{
    requireURI(uri, "getFileObject");
    if (isFileURI(uri))
        return adopt<IFileObject>(new CFileSystemFileObject(*uri));
    // Whatever is not a file URI is parsed as a shell URI.
    const P<CItemIDList> list = parseShellURI(*uri);
    // An empty item list stands for the desktop, which has no last item to split off.
    if (list->isEmpty())
        return adopt<IFileObject>(new CDesktopFileObject);
    P<CItemIDList> parent;
    P<CItemIDList> lastItem;
    split(list->get(), parent, lastItem);
    // split may leave parent null, in which case the folder is built from a null list.
    const P<CShellFolder> folder = adopt(new CShellFolder(parent ? parent->get() : nullptr));
    return adopt<IFileObject>(new CShellFileObject(folder, lastItem->get()));
}

void CFileSystem::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DEVICECHANGE)
        return;
    {
        // Nobody to tell: the broadcast is not read at all.
        CMutexLock guard(m_lock);
        if (m_volumeListeners.getCount() == 0)
            return;
    }
    // lParam is read as a broadcast header only for these two events; others may carry no such
    // structure.
    if (wParam != DBT_DEVICEARRIVAL && wParam != DBT_DEVICEREMOVECOMPLETE)
        return;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_VOLUME)
        return;
    // Only the kind of change is passed on. Listeners are not told which volume it was.
    notifyVolumeListeners(wParam == DBT_DEVICEARRIVAL);
}

void CFileSystem::notifyVolumeListeners(bool added)
{
    // Listeners are called outside the lock, so they may register and
    // unregister; each is kept alive during its call.
    std::vector<P<IFileSystemVolumeListener>> listeners;
    {
        CMutexLock guard(m_lock);
        // Copies from the highest index down, and the calls follow that order. A listener removed
        // after this copy still gets the current call.
        for (int32_t index = m_volumeListeners.getCount() - 1; index >= 0; --index)
            listeners.emplace_back(m_volumeListeners.getRetained(index).get());
    }
    for (const P<IFileSystemVolumeListener>& listener : listeners) {
        if (added)
            listener->volumeAdded(this);
        else
            listener->volumeRemoved(this);
    }
}

}
