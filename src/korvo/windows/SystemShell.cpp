// The system service's item-ID list operations: copies and splits in shell
// memory, binding to shell folders and their objects, link targets and the
// disk paths of items.
#include "korvo/windows/System.h"

#include "korvo/Errors.h"
#include "korvo/windows/NativeSeparator.h"
#include "winapi/shell32.h"

#include <cstring>
#include <vector>

namespace korvo::win32 {

namespace {

// Room for any Linux path (PATH_MAX bytes give at most as many UTF-16 units).
constexpr DWORD pathBufferSize = 4097;

size_t listBytes(const ITEMIDLIST* list)
{
    return ILGetSize(list) - 2;
}

void releaseInterface(void* object)
{
    if (object)
        static_cast<IUnknown*>(object)->Release();
}

}

ITEMIDLIST* CSystem::copyItemIDList(const ITEMIDLIST* list)
{
    if (!list)
        return nullptr;
    const size_t size = listBytes(list);
    auto* copy = static_cast<BYTE*>(allocShellMemory(size + 3));
    if (!copy)
        return nullptr;
    std::memcpy(copy, list, size);
    std::memset(copy + size, 0, 2);
    return reinterpret_cast<ITEMIDLIST*>(copy);
}

ITEMIDLIST* CSystem::splitItemIDList(const ITEMIDLIST* list, ITEMIDLIST** lastItem)
{
    if (lastItem)
        *lastItem = nullptr;
    if (!list)
        return nullptr;
    const size_t size = listBytes(list);
    const auto* last = reinterpret_cast<const BYTE*>(ILFindLastID(list));
    const size_t parentSize = static_cast<size_t>(last - reinterpret_cast<const BYTE*>(list));
    auto* parent = static_cast<BYTE*>(allocShellMemory(parentSize + 3));
    if (!parent)
        return nullptr;
    std::memcpy(parent, list, parentSize);
    std::memset(parent + parentSize, 0, 2);
    if (lastItem) {
        const size_t lastSize = size - parentSize;
        auto* item = static_cast<BYTE*>(allocShellMemory(lastSize + 3));
        if (!item) {
            freeShellMemory(parent);
            return nullptr;
        }
        std::memcpy(item, last, lastSize);
        std::memset(item + lastSize, 0, 2);
        *lastItem = reinterpret_cast<ITEMIDLIST*>(item);
    }
    return reinterpret_cast<ITEMIDLIST*>(parent);
}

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

void* CSystem::bindToObject(const ITEMIDLIST* list, const GUID& interfaceId)
{
    auto* desktop = static_cast<IShellFolder*>(getDesktopShellFolder());
    if (!desktop)
        return nullptr;
    void* object = nullptr;
    const HRESULT result = list && ILGetSize(list) > 2
                               ? desktop->BindToObject(list, nullptr, interfaceId, &object)
                               : desktop->QueryInterface(interfaceId, &object);
    desktop->Release();
    return SUCCEEDED(result) ? object : nullptr;
}

void* CSystem::bindToParentFolder(const ITEMIDLIST* list, const GUID& interfaceId, ITEMIDLIST** lastItem)
{
    ITEMIDLIST* parent = splitItemIDList(list, lastItem);
    if (!parent)
        return nullptr;
    void* folder = bindToObject(parent, interfaceId);
    freeShellMemory(parent);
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
    PCUITEMID_CHILD items[] = {last};
    const HRESULT result = folder->GetUIObjectOf(window, 1, items, interfaceId, nullptr, &object);
    folder->Release();
    freeShellMemory(last);
    return SUCCEEDED(result) ? object : nullptr;
}

ITEMIDLIST* CSystem::getLinkTarget(const ITEMIDLIST* list, bool copyWhenNoLink)
{
    if (auto* link = static_cast<IShellLinkW*>(getUIObjectOf(list, IID_IShellLinkW, nullptr))) {
        ITEMIDLIST* target = nullptr;
        const HRESULT result = link->GetIDList(&target);
        link->Release();
        if (result == S_OK && target)
            return target;
        freeShellMemory(target);
    }
    return copyWhenNoLink ? copyItemIDList(list) : nullptr;
}

String CSystem::getPathFromItemIDList(const ITEMIDLIST* list, bool followLink)
{
    ITEMIDLIST* target = followLink ? getLinkTarget(list, true) : nullptr;
    const ITEMIDLIST* item = target ? target : list;
    void* folder = bindToObject(item, IID_IShellFolder);
    const bool isFolder = folder != nullptr;
    releaseInterface(folder);
    std::vector<char16_t> buffer(pathBufferSize, u'\0');
    String path;
    if (item && SHGetPathFromIDListEx(item, buffer.data(), pathBufferSize, GPFIDL_DEFAULT) && buffer[0])
        path = String::fromWide(buffer.data());
    freeShellMemory(target);
    // An item without a disk path stays the null string, folder or not: a
    // separator alone would name the file-system root.
    if (isFolder && path.isNotNull())
        path = withTrailingSeparator(path);
    return path;
}

P<IURI> CSystem::getURIFromItemIDList(const ITEMIDLIST* list, bool followLink)
{
    const String path = getPathFromItemIDList(list, followLink);
    if (path.isNull())
        return nullptr;
    return nativePathToURI(path);
}

}
