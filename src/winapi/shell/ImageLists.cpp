// comctl32's image lists over the layer's own table.
#include "winapi/shell/ImageLists.h"

#include "winapi/support/HandleRanges.h"
#include "winapi/windowing/ResourceHandles.h"

#include <functional>
#include <map>
#include <mutex>

namespace winapi {

namespace {

// The lock guards both the handle counter and the map; each function below takes it before
// touching either.
struct Table {
    std::mutex lock;
    HandleCounter handles{imageListHandles};
    std::map<uintptr_t, ImageListObject> lists;
};

// The table is built on first use, and the language makes that construction safe when several
// threads arrive together.
Table& table()
{
    static Table instance;
    return instance;
}

// Runs `action` on the list under the table's lock; false (and
// ERROR_INVALID_HANDLE) for a handle that names no list.
bool withList(HIMAGELIST list, const std::function<void(ImageListObject&)>& action)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    const auto found = t.lists.find(reinterpret_cast<uintptr_t>(list));
    if (found == t.lists.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // The action runs with the lock held and the mutex is not recursive, so an action must not
    // call anything that takes the table's lock again; it would deadlock.
    action(found->second);
    return true;
}

// The sign is tested before the cast, since -1 as size_t would become a huge number.
bool holds(const ImageListObject& list, int index)
{
    return index >= 0 && static_cast<size_t>(index) < list.images.size();
}

}

HIMAGELIST addImageList(ImageListObject list)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    // Taking the handle and storing the list happen under one lock, so no other thread sees a
    // handle without its list.
    const std::optional<uintptr_t> value = t.handles.next();
    if (!value) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return nullptr;
    }
    t.lists.emplace(*value, std::move(list));
    return reinterpret_cast<HIMAGELIST>(*value);
}

}

using namespace winapi;

// The initial count only reserves room: a new list holds 0 images whatever the count. The flags
// and the growth step are ignored.
HIMAGELIST WINAPI ImageList_Create(int width, int height, UINT, int initial, int)
{
    if (width <= 0 || height <= 0 || initial < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ImageListObject list;
    list.width = width;
    list.height = height;
    list.images.reserve(static_cast<size_t>(initial));
    return addImageList(std::move(list));
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST list)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    const auto found = t.lists.find(reinterpret_cast<uintptr_t>(list));
    if (found == t.lists.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A system list stays in the table, yet the call still reports success.
    if (!found->second.system)
        t.lists.erase(found);
    return TRUE;
}

int WINAPI ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    // The icon is looked up before withList takes the lock, so a bad icon ends the call without
    // touching the table.
    IconImage image;
    if (!getIconImage(icon, image))
        return -1;
    int answer = -1;
    withList(list, [&](ImageListObject& object) {
        // Overwriting the size keeps the rule that each image has the list's width and height.
        image.width = object.width;
        image.height = object.height;
        // Index -1 appends: on a list of 3 images the new one gets index 3. Any other index must
        // name an image already there.
        if (index == -1) {
            object.images.push_back(std::move(image));
            answer = static_cast<int>(object.images.size() - 1);
        } else if (holds(object, index)) {
            object.images[static_cast<size_t>(index)] = std::move(image);
            answer = index;
        } else {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
    });
    return answer;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST list)
{
    int count = 0;
    // An unknown handle leaves the count at 0, so only the last error tells it from an empty list.
    withList(list, [&](ImageListObject& object) { count = static_cast<int>(object.images.size()); });
    return count;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* width, int* height)
{
    if (!width || !height) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return withList(list, [&](ImageListObject& object) {
        *width = object.width;
        *height = object.height;
    });
}

HICON WINAPI ImageList_GetIcon(HIMAGELIST list, int index, UINT)
{
    IconObject icon;
    bool found = false;
    // The image is copied under the lock, and addIcon runs after the lock is released. The new
    // icon therefore does not depend on the list living on.
    withList(list, [&](ImageListObject& object) {
        if (holds(object, index)) {
            icon.image = object.images[static_cast<size_t>(index)];
            found = true;
        } else {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
    });
    return found ? addIcon(std::move(icon)) : nullptr;
}
