// The system service's item-ID list operations: copies and splits in shell
// memory, binding to shell folders and their objects, link targets and the
// disk paths of items.
#include "korvo/windows/System.h"

#include "korvo/Errors.h"
#include "korvo/windows/NativeSeparator.h"
#include "korvo/windows/ShellItemIDList.h"
#include "winapi/shell32.h"

#include <cstring>

namespace korvo::win32 {

namespace {

// The size of the items without the two-byte terminator that ILGetSize includes: items of 20 and
// 10 bytes give 32 there and 30 here. The list must not be null, as the subtraction would then
// wrap around.
size_t listBytes(const ITEMIDLIST* list)
{
    return ILGetSize(list) - 2;
}

// A list in shell memory of `size` bytes of items and its terminator; null
// when the memory cannot be had.
ITEMIDLIST* newShellList(CSystem& system, const void* items, size_t size)
{
    auto* list = static_cast<BYTE*>(system.allocShellMemory(size + 3));
    if (!list)
        return nullptr;
    // The items are copied without a terminator, so the two zero bytes are written separately.
    // This lets the same helper cut a list short at an item boundary.
    std::memcpy(list, items, size);
    std::memset(list + size, 0, 2);
    return reinterpret_cast<ITEMIDLIST*>(list);
}

void releaseInterface(void* object)
{
    if (object)
        static_cast<IUnknown*>(object)->Release();
}

}

// The copy belongs to the caller, who returns it through freeShellMemory. Null stands for a null
// list as well as for a failed allocation.
ITEMIDLIST* CSystem::copyItemIDList(const ITEMIDLIST* list)
{
    if (!list)
        return nullptr;
    return newShellList(*this, list, listBytes(list));
}

// Splits a list into its parent and its last item, both new lists owned by the caller. With items
// of 20 and 10 bytes, the parent gets the first 20 and the last item the remaining 10. A list of
// one item gives a parent that holds just the terminator, which bindToObject takes as the desktop.
ITEMIDLIST* CSystem::splitItemIDList(const ITEMIDLIST* list, ITEMIDLIST** lastItem)
{
    // Cleared first, so the caller finds null there on each failing path.
    if (lastItem)
        *lastItem = nullptr;
    if (!list)
        return nullptr;
    const size_t size = listBytes(list);
    const auto* last = reinterpret_cast<const BYTE*>(ILFindLastID(list));
    const size_t parentSize = static_cast<size_t>(last - reinterpret_cast<const BYTE*>(list));
    ITEMIDLIST* parent = newShellList(*this, list, parentSize);
    if (!parent)
        return nullptr;
    if (lastItem) {
        *lastItem = newShellList(*this, last, size - parentSize);
        if (!*lastItem) {
            // The caller gets both lists or neither, so a parent without its last item is given
            // back.
            freeShellMemory(parent);
            return nullptr;
        }
    }
    return parent;
}

// Answers 0 or the failing HRESULT. A null block is allowed, as IMalloc::Free ignores it, and
// callers here rely on that.
int32_t CSystem::freeShellMemory(void* block)
{
    IMalloc* allocator = nullptr;
    const HRESULT result = SHGetMalloc(&allocator);
    if (FAILED(result))
        return result;
    allocator->Free(block);
    allocator->Release();
    return 0;
}

void* CSystem::allocShellMemory(size_t byteCount)
{
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator)))
        return nullptr;
    void* block = allocator->Alloc(byteCount);
    // Only the reference to the allocator is dropped; the block lives on until freeShellMemory
    // gets it.
    allocator->Release();
    return block;
}

// The desktop's IShellFolder; named apart from ISystem's getDesktopFolder,
// which answers the desktop directory's URI.
void* CSystem::getDesktopShellFolder()
{
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)))
        return nullptr;
    return desktop;
}

// Binds from the desktop down to the object of the list. The returned interface carries a
// reference that the caller must release.
void* CSystem::bindToObject(const ITEMIDLIST* list, const GUID& interfaceId)
{
    auto* desktop = static_cast<IShellFolder*>(getDesktopShellFolder());
    if (!desktop)
        return nullptr;
    void* object = nullptr;
    // A list of 2 bytes is just the terminator and names the desktop itself. There is no item to
    // bind to then, so the desktop is asked for the interface directly, and a null list is handled
    // the same way.
    const HRESULT result = list && ILGetSize(list) > 2 ? desktop->BindToObject(list, nullptr, interfaceId, &object)
                                                       : desktop->QueryInterface(interfaceId, &object);
    desktop->Release();
    return SUCCEEDED(result) ? object : nullptr;
}

// Answers the folder that contains the item and hands the item's own ID to the caller, who frees
// it.
void* CSystem::bindToParentFolder(const ITEMIDLIST* list, const GUID& interfaceId, ITEMIDLIST** lastItem)
{
    ITEMIDLIST* parent = splitItemIDList(list, lastItem);
    if (!parent)
        return nullptr;
    void* folder = bindToObject(parent, interfaceId);
    freeShellMemory(parent);
    // On failure the split-off item is freed and cleared, so a caller that gets null has nothing
    // to clean up.
    if (!folder && lastItem) {
        freeShellMemory(*lastItem);
        *lastItem = nullptr;
    }
    return folder;
}

void* CSystem::getUIObjectOf(const ITEMIDLIST* list, const GUID& interfaceId, HWND window)
{
    ITEMIDLIST* last = nullptr;
    auto* folder = static_cast<IShellFolder*>(bindToParentFolder(list, IID_IShellFolder, &last));
    if (!folder)
        return nullptr;
    void* object = nullptr;
    // A folder takes IDs relative to itself, so it gets the last item and not the whole list.
    PCUITEMID_CHILD items[] = {last};
    const HRESULT result = folder->GetUIObjectOf(window, 1, items, interfaceId, nullptr, &object);
    folder->Release();
    freeShellMemory(last);
    return SUCCEEDED(result) ? object : nullptr;
}

// An item that offers no IShellLinkW is not a link. Then, and when the link has no target list,
// the answer is a copy of the list itself or null, as the caller chose. The result is the caller's
// to free.
ITEMIDLIST* CSystem::getLinkTarget(const ITEMIDLIST* list, bool copyWhenNoLink)
{
    if (auto* link = static_cast<IShellLinkW*>(getUIObjectOf(list, IID_IShellLinkW, nullptr))) {
        ITEMIDLIST* target = nullptr;
        const HRESULT result = link->GetIDList(&target);
        link->Release();
        // The test is for S_OK and not for mere success, as S_FALSE is a success code that comes
        // without a target.
        if (result == S_OK && target)
            return target;
        freeShellMemory(target);
    }
    return copyWhenNoLink ? copyItemIDList(list) : nullptr;
}

String CSystem::getPathFromItemIDList(const ITEMIDLIST* list, bool followLink)
{
    ITEMIDLIST* target = followLink ? getLinkTarget(list, true) : nullptr;
    // If neither the target nor a copy could be had, the given list is used. The item may thus be
    // borrowed or owned, and only target is freed below.
    const ITEMIDLIST* item = target ? target : list;
    // The binding serves only to learn whether the item is a folder, so its reference is released
    // at once.
    void* folder = bindToObject(item, IID_IShellFolder);
    const bool isFolder = folder != nullptr;
    releaseInterface(folder);
    String path = item ? getDiskPathOfItemIDList(item) : String();
    freeShellMemory(target);
    // An item without a disk path stays the null string, folder or not: a
    // separator alone would name the file-system root.
    if (isFolder && path.isNotNull())
        path = withTrailingSeparator(path);
    return path;
}

// Null means the item has no disk path. Folders arrive here with a trailing separator and so keep
// it in the URI.
P<IURI> CSystem::getURIFromItemIDList(const ITEMIDLIST* list, bool followLink)
{
    const String path = getPathFromItemIDList(list, followLink);
    if (path.isNull())
        return nullptr;
    return nativePathToURI(path);
}

}
