// Byte-level helpers for item-ID lists. Items may start at odd addresses,
// so sizes are read and written with memcpy.
#pragma once

#include "winapi/shell32.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace winapi {

inline USHORT itemSize(const void* item)
{
    USHORT size;
    std::memcpy(&size, item, sizeof size);
    return size;
}

inline void setItemSize(void* item, USHORT size)
{
    std::memcpy(item, &size, sizeof size);
}

// The items' bytes without the terminating 0 (0 for null).
size_t itemListBytes(const ITEMIDLIST* list);

// A new task-memory list of the bytes (then the second run's), terminated;
// null when out of memory.
ITEMIDLIST* newItemList(const void* bytes, size_t size, const void* more = nullptr, size_t moreSize = 0);

// The data bytes (after the size field) of each item of the list.
std::vector<std::string_view> itemDataOf(const ITEMIDLIST* list);

// Appends one item holding the data to a byte run; false when it does not
// fit the 16-bit item size.
bool appendItem(std::string& run, std::string_view data);

}
