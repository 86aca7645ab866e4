// user32's icons and shell32's ExtractIconExW over the layer's object table.
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NativePath.h"
#include "winapi/windowing/IconFile.h"
#include "winapi/windowing/ResourceHandles.h"

#include "winapi/shell32.h"
#include "winapi/user32.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winapi {

namespace {

constexpr int defaultIconSize = 32;
constexpr int smallIconSize = 16;
// Icon files are small; anything larger is refused unread.
constexpr off_t largestIconFile = off_t{16} << 20;

// The file's bytes, or nothing with the last error set.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        setLastErrorFromErrno(errno, path);
        return std::nullopt;
    }
    struct stat status {};
    std::optional<std::vector<uint8_t>> result;
    // From here on the descriptor is open, so failures are noted in the last error and control
    // still runs down to the close.
    if (fstat(descriptor, &status) != 0) {
        setLastErrorFromErrno(errno, path);
    } else if (!S_ISREG(status.st_mode) || status.st_size > largestIconFile) {
        SetLastError(S_ISDIR(status.st_mode) ? ERROR_ACCESS_DENIED : ERROR_INVALID_DATA);
    } else {
        std::vector<uint8_t> bytes(static_cast<size_t>(status.st_size));
        size_t done = 0;
        bool failed = false;
        while (done < bytes.size()) {
            // A read may deliver fewer bytes than asked for, so the loop goes on from `done`. An
            // interrupted call is repeated, and a count of 0 means the file ended before the size
            // fstat gave, which counts as invalid data.
            const ssize_t count = read(descriptor, bytes.data() + done, bytes.size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                failed = true;
                if (count < 0)
                    setLastErrorFromErrno(errno, path);
                else
                    SetLastError(ERROR_INVALID_DATA);
                break;
            }
            done += static_cast<size_t>(count);
        }
        // An empty file gives an empty vector here, not a missing result; it is the directory
        // check in the callers that refuses it.
        if (!failed)
            result = std::move(bytes);
    }
    close(descriptor);
    return result;
}

// A new icon of the file's best image for the size; null with
// ERROR_INVALID_DATA when the bytes are no icon file.
HICON iconFromFile(const std::vector<uint8_t>& file, int width, int height, bool shared)
{
    const auto entries = readIconDirectory(file);
    if (!entries) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The index is in range because readIconDirectory never returns an empty list. The reference
    // points into `entries`, which must outlive its use below.
    const IconFileEntry& entry = (*entries)[chooseIconEntry(*entries, width, height)];
    IconObject icon;
    icon.image = iconImageOf(file, entry, width, height);
    icon.shared = shared;
    return addIcon(std::move(icon));
}

// Parts of the shared-icon keys: the bytes are kept one per unit.
std::u16string keyText(const std::string& text)
{
    // Nothing is decoded, so the result is fit for comparing keys, not for display.
    return std::u16string(text.begin(), text.end());
}

std::u16string sizeText(int width, int height)
{
    return keyText(std::to_string(width) + "x" + std::to_string(height));
}

}

bool registerIconResource(HINSTANCE module, const char16_t* name, const void* iconFile, size_t size)
{
    const auto key = resourceKey(name);
    // A null pointer with size 0 passes this test and then fails the directory check with
    // ERROR_INVALID_DATA.
    if (!module || !key || (!iconFile && size)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    Resource resource;
    const auto* bytes = static_cast<const uint8_t*>(iconFile);
    resource.iconFile.assign(bytes, bytes + size);
    // The parse serves as a check and its entries are thrown away. The raw bytes are what is
    // stored, and LoadImageW parses them again for the size it needs.
    if (!readIconDirectory(resource.iconFile)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    putResource(module, ResourceKind::iconGroup, *key, std::move(resource));
    return true;
}

bool getIconImage(HICON icon, IconImage& image)
{
    if (!withIcon(icon, [&](IconObject& object) { image = object.image; })) {
        SetLastError(ERROR_INVALID_ICON_HANDLE);
        return false;
    }
    return true;
}

bool isIcon(HICON icon)
{
    // The empty callback turns the lookup into a plain test for existence. Unlike getIconImage,
    // this sets no last error itself.
    return withIcon(icon, [](IconObject&) {});
}

}

using namespace winapi;

HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT loadFlags)
{
    if (type != IMAGE_ICON) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Width and height are defaulted separately, so 0x48 becomes 32x48. Without the flag a 0 is
    // passed on: chooseIconEntry then takes the first entry, and iconImageOf fills in that entry's
    // own measure.
    if ((loadFlags & LR_DEFAULTSIZE) && width == 0)
        width = defaultIconSize;
    if ((loadFlags & LR_DEFAULTSIZE) && height == 0)
        height = defaultIconSize;
    const bool shared = (loadFlags & LR_SHARED) != 0;

    std::u16string sharedKey;
    std::vector<uint8_t> file;
    if (loadFlags & LR_LOADFROMFILE) {
        // A small integer in place of a pointer can name a resource but not a file, so it must be
        // refused before it is read as a string.
        if (!name || IS_INTRESOURCE(name)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const auto path = nativePathFromWide(name);
        if (!path)
            return nullptr;
        // The key is built after the defaults are applied, so 0 with LR_DEFAULTSIZE and an
        // explicit 32 meet in the same "32x32" entry. The size is part of it because the stored
        // image depends on the size.
        sharedKey = u"file:" + keyText(*path) + u"|" + sizeText(width, height);
        // A hit returns before the file is opened, so later changes to the file do not show in an
        // icon that is already shared.
        if (HICON icon = shared ? findSharedIcon(sharedKey) : nullptr)
            return icon;
        auto bytes = readWholeFile(*path);
        if (!bytes)
            return nullptr;
        file = std::move(*bytes);
    } else {
        const auto key = resourceKey(name);
        if (!key) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // The module's handle value goes into the key, which keeps equal resource names of two
        // modules apart. The "module:" prefix separates these keys from those of files.
        sharedKey = u"module:" + keyText(std::to_string(reinterpret_cast<uintptr_t>(instance))) + u"|" + *key + u"|"
            + sizeText(width, height);
        if (HICON icon = shared ? findSharedIcon(sharedKey) : nullptr)
            return icon;
        // A null instance is not looked up at all and ends as a name that was not found.
        auto resource = instance ? findResource(instance, ResourceKind::iconGroup, *key) : std::nullopt;
        if (!resource) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        file = std::move(resource->iconFile);
    }
    HICON icon = iconFromFile(file, width, height, shared);
    // A failed load is not recorded, so the next call tries again.
    if (icon && shared)
        putSharedIcon(sharedKey, icon);
    return icon;
}

HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name)
{
    // The zero sizes become 32x32 through LR_DEFAULTSIZE, and LR_SHARED lets repeated calls for
    // one name find the same handle.
    return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

BOOL WINAPI DestroyIcon(HICON icon)
{
    if (!removeIcon(icon)) {
        SetLastError(ERROR_INVALID_ICON_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DestroyCursor(HCURSOR cursor)
{
    // Cursor handles take the icon path, so a bad one reports ERROR_INVALID_ICON_HANDLE.
    return DestroyIcon(cursor);
}

HICON WINAPI CopyIcon(HICON icon)
{
    // Just the image is taken over, not the shared flag, so a copy of a shared icon starts with
    // the flag's default. The new icon is added after the callback has finished.
    IconObject copy;
    if (!withIcon(icon, [&](IconObject& object) { copy.image = object.image; })) {
        SetLastError(ERROR_INVALID_ICON_HANDLE);
        return nullptr;
    }
    return addIcon(std::move(copy));
}

UINT WINAPI ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT icons)
{
    const auto path = file ? nativePathFromWide(file) : std::nullopt;
    if (!path) {
        if (!file)
            SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto bytes = readWholeFile(*path);
    if (!bytes)
        return 0;
    if (!readIconDirectory(*bytes)) {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
    // Index -1 without output arrays asks for the number of icons. A file counts as one icon,
    // however many sizes its directory lists, which is also why 0 is the sole index accepted
    // below.
    if (index == -1 && !large && !small)
        return 1;
    if (index != 0 || icons == 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    HICON largeIcon = large ? iconFromFile(*bytes, defaultIconSize, defaultIconSize, false) : nullptr;
    HICON smallIcon = small ? iconFromFile(*bytes, smallIconSize, smallIconSize, false) : nullptr;
    // The result is all or nothing: if the large icon was made but the small one was not, the
    // large one is removed again and the caller's arrays stay untouched.
    if ((large && !largeIcon) || (small && !smallIcon)) {
        // The icon handles are used up: none is handed out.
        removeIcon(largeIcon);
        removeIcon(smallIcon);
        return 0;
    }
    if (large)
        large[0] = largeIcon;
    if (small)
        small[0] = smallIcon;
    // This counts icons, not handles: asking for both sizes still gives 1.
    return (large || small) ? 1 : 0;
}
