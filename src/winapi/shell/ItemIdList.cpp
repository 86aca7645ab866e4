// Item-ID list helpers of shell32 and their byte-level kin.
#include "winapi/shell/ItemIdList.h"

#include <cstdint>

namespace winapi {

size_t itemListBytes(const ITEMIDLIST* list)
{
    if (!list)
        return 0;
    const auto* bytes = reinterpret_cast<const BYTE*>(list);
    size_t size = 0;
    // Each item starts with its own size, which counts the size field too. Sizes 5, 4 and 0 give
    // 9, and the 2 bytes of the closing 0 are left out.
    for (USHORT count; (count = itemSize(bytes + size)) != 0;)
        size += count;
    return size;
}

ITEMIDLIST* newItemList(const void* bytes, size_t size, const void* more, size_t moreSize)
{
    // The extra 2 bytes hold the terminating zero size. The caller owns the block and frees it
    // with CoTaskMemFree or ILFree.
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(size + moreSize + 2));
    if (!block)
        return nullptr;
    // A run of size 0 may come with a null pointer, which memcpy must not be given.
    if (size)
        std::memcpy(block, bytes, size);
    if (moreSize)
        std::memcpy(block + size, more, moreSize);
    setItemSize(block + size + moreSize, 0);
    return reinterpret_cast<ITEMIDLIST*>(block);
}

std::vector<std::string_view> itemDataOf(const ITEMIDLIST* list)
{
    std::vector<std::string_view> items;
    if (!list)
        return items;
    const auto* bytes = reinterpret_cast<const char*>(list);
    // The views point into the list itself, so they are valid only while it lives unchanged. A
    // size of 1 cannot cover its own field and yields empty data.
    for (USHORT count; (count = itemSize(bytes)) != 0; bytes += count)
        items.emplace_back(bytes + 2, count >= 2 ? count - 2u : 0u);
    return items;
}

bool appendItem(std::string& run, std::string_view data)
{
    // The stored size includes its own 2 bytes, so the data may hold at most 65533 bytes.
    if (data.size() + 2 > UINT16_MAX)
        return false;
    char size[2];
    setItemSize(size, static_cast<USHORT>(data.size() + 2));
    run.append(size, 2);
    run.append(data);
    return true;
}

}

UINT WINAPI ILGetSize(PCUIDLIST_RELATIVE list)
{
    // Unlike itemListBytes this counts the terminator: 2 for an empty list, 0 for null.
    return list ? static_cast<UINT>(winapi::itemListBytes(list) + 2) : 0;
}

PCUIDLIST_RELATIVE WINAPI ILGetNext(PCUIDLIST_RELATIVE list)
{
    if (!list)
        return nullptr;
    const USHORT size = winapi::itemSize(list);
    if (size == 0)
        return nullptr;
    // After the last item this points at the terminator, not null, so callers must test itemSize
    // before using it as an item.
    return reinterpret_cast<PCUIDLIST_RELATIVE>(reinterpret_cast<const BYTE*>(list) + size);
}

PCUIDLIST_RELATIVE WINAPI ILFindLastID(PCUIDLIST_RELATIVE list)
{
    if (!list)
        return nullptr;
    PCUIDLIST_RELATIVE last = list;
    // The walk stops before the terminator; an empty list is returned as its own last position.
    for (PCUIDLIST_RELATIVE next = ILGetNext(list); next && winapi::itemSize(next) != 0; next = ILGetNext(next))
        last = next;
    return last;
}

BOOL WINAPI ILRemoveLastID(PIDLIST_RELATIVE list)
{
    if (!list || winapi::itemSize(list) == 0)
        return FALSE;
    auto* last = const_cast<ITEMIDLIST*>(ILFindLastID(list));
    // Zeroing the size turns the last item into the terminator. The block keeps its length, and a
    // list of one item becomes empty.
    winapi::setItemSize(last, 0);
    return TRUE;
}

PIDLIST_RELATIVE WINAPI ILClone(PCUIDLIST_RELATIVE list)
{
    if (!list)
        return nullptr;
    return winapi::newItemList(list, winapi::itemListBytes(list));
}

PIDLIST_ABSOLUTE WINAPI ILCombine(PCIDLIST_ABSOLUTE first, PCUIDLIST_RELATIVE second)
{
    if (!first && !second)
        return nullptr;
    // A null list counts as 0 bytes, so one of the two may be null and the result is a copy of the
    // other.
    return winapi::newItemList(first, winapi::itemListBytes(first), second, winapi::itemListBytes(second));
}

void WINAPI ILFree(PIDLIST_RELATIVE list)
{
    CoTaskMemFree(list);
}
