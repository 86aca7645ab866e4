/*
 * Owns and edits shell item lists and converts them to and from shellid URIs. A list is a run of
 * items, each led by a 16-bit byte count that includes itself, closed by a zero count. Every edit
 * builds a new block through newList, which adds that terminator, and only then frees the old one.
 * Sizes are therefore passed around without the terminator.
 */
#include "korvo/windows/ShellItemIDList.h"

#include "korvo/Errors.h"
#include "korvo/MemoryBlock.h"
#include "korvo/NumberText.h"
#include "korvo/String.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace korvo::win32 {

namespace {

// Room for any Linux path (PATH_MAX bytes give at most as many UTF-16 units).
constexpr DWORD pathBufferSize = 4097;

// Items start at any byte offset, so the count is copied out instead of being read through a
// USHORT pointer.
USHORT countAt(const BYTE* item)
{
    USHORT count;
    std::memcpy(&count, item, sizeof count);
    return count;
}

// The items' bytes without the terminator.
size_t bytesOf(const ITEMIDLIST* list)
{
    // ILGetSize includes the two-byte terminator: a single item of 5 bytes gives 7, and 5 is
    // returned.
    return list ? ILGetSize(list) - 2u : 0;
}

// The offset of the last item; 0 for an empty list.
size_t lastItemOffset(const ITEMIDLIST* list)
{
    return static_cast<size_t>(reinterpret_cast<const BYTE*>(ILFindLastID(list))
                               - reinterpret_cast<const BYTE*>(list));
}

// Joins two runs of item bytes and terminates them. Both runs must come without a terminator, or
// the list would end early. With both sizes 0 the result is a valid empty list, not null.
ITEMIDLIST* newList(const void* first, size_t firstSize, const void* second = nullptr, size_t secondSize = 0)
{
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(firstSize + secondSize + 2));
    if (!block)
        throw std::bad_alloc();
    // The sources may be null when their size is 0, and memcpy must not be given a null pointer
    // even then.
    if (firstSize)
        std::memcpy(block, first, firstSize);
    if (secondSize)
        std::memcpy(block + firstSize, second, secondSize);
    std::memset(block + firstSize + secondSize, 0, 2);
    return reinterpret_cast<ITEMIDLIST*>(block);
}

}

CItemIDList::CItemIDList() = default;

// Without copy the object takes ownership, so the list must come from the COM task allocator,
// which the destructor frees it with.
CItemIDList::CItemIDList(ITEMIDLIST* list, bool copy)
{
    if (copy)
        setCopy(list);
    else
        m_list = list;
}

CItemIDList::CItemIDList(const ITEMIDLIST* list)
{
    setCopy(list);
}

// The base is constructed afresh; only the list is copied.
CItemIDList::CItemIDList(const CItemIDList& other) : CObject()
{
    setCopy(other.m_list);
}

CItemIDList::~CItemIDList()
{
    CoTaskMemFree(m_list);
}

size_t CItemIDList::getSize() const
{
    return bytesOf(m_list);
}

void CItemIDList::setCopy(const ITEMIDLIST* list)
{
    // Copied before the old list is freed, so the source may be this object's own list, and a
    // failed allocation changes nothing.
    ITEMIDLIST* copy = list ? newList(list, bytesOf(list)) : nullptr;
    CoTaskMemFree(m_list);
    m_list = copy;
}

void CItemIDList::replace(const void* first, size_t firstSize, const void* second, size_t secondSize)
{
    // Both runs may point into m_list, as in append and removeLastItem, so the old block must live
    // until the new one is filled.
    ITEMIDLIST* combined = newList(first, firstSize, second, secondSize);
    CoTaskMemFree(m_list);
    m_list = combined;
}

// Appending null adds no items but still turns a null list into an allocated empty one.
void CItemIDList::append(const ITEMIDLIST* list)
{
    replace(m_list, getSize(), list, bytesOf(list));
}

void CItemIDList::appendItem(const SHITEMID* item)
{
    if (!item)
        return;
    // The item's own count gives its length, so it needs no terminator after it.
    replace(m_list, getSize(), item, countAt(reinterpret_cast<const BYTE*>(item)));
}

bool CItemIDList::removeLastItem()
{
    if (isEmpty())
        return false;
    // Keeps the bytes before the last item: with items of 4 and 6 bytes the offset is 4, and the
    // first item remains.
    replace(m_list, lastItemOffset(m_list), nullptr, 0);
    return true;
}

// Both results are fresh copies. Items of 4 and 6 bytes give a 4-byte parent and a 6-byte last
// item. A single item gives an empty parent, while an empty list gives a null parent and an empty
// last item.
void split(const ITEMIDLIST* list, P<CItemIDList>& parent, P<CItemIDList>& lastItem)
{
    const size_t size = bytesOf(list);
    if (size == 0) {
        parent = nullptr;
        lastItem = adopt(new CItemIDList(newList(nullptr, 0), false));
        return;
    }
    const size_t last = lastItemOffset(list);
    const auto* bytes = reinterpret_cast<const BYTE*>(list);
    parent = adopt(new CItemIDList(newList(bytes, last), false));
    lastItem = adopt(new CItemIDList(newList(bytes + last, size - last), false));
}

// Returns an empty string when the list has no file system path.
String getDiskPathOfItemIDList(const ITEMIDLIST* list)
{
    std::vector<char16_t> buffer(pathBufferSize, u'\0');
    if (!SHGetPathFromIDListEx(list, buffer.data(), pathBufferSize, GPFIDL_DEFAULT) || buffer[0] == 0)
        return String();
    return String::fromWide(buffer.data());
}

// Writes each item as "/" and the hex digits of its data, leaving out the count. An item with
// bytes 04 00 12 34 becomes "shellid:/1234", or "shellid:/1234/" for a folder; a null or empty
// list becomes "shellid:/".
P<IURI> createShellURI(const ITEMIDLIST* list, bool folder)
{
    String text = String::fromLatin1Literal("shellid:");
    const auto* bytes = reinterpret_cast<const BYTE*>(list);
    size_t offset = 0;
    if (list)
        for (USHORT count; (count = countAt(bytes + offset)) != 0; offset += count) {
            text.appendLatin1("/");
            text.append(toHexText(count - 2, bytes + offset + 2));
        }
    // An item without data already ends the text with "/".
    if ((offset == 0 || folder) && !text->endsWithLatin1("/"))
        text.appendLatin1("/");
    return createURI(text);
}

P<CItemIDList> parseShellURI(const IURI& uri)
{
    if (!uri.hasScheme(String::fromLatin1Literal("shellid")))
        throw CURITypeNotSupportedError(&uri);
    // Scanned as bytes: indexing a String may walk it from the start.
    const String utf8Path = uri.getPath().toUTF8();
    std::string path;
    if (utf8Path.isNotNull())
        path.assign(reinterpret_cast<const char*>(utf8Path->getData()), static_cast<size_t>(utf8Path->byteLength()));
    // The folder mark is dropped, but a lone "/" is kept because it stands for the empty list.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty() || path.front() != '/')
        throw CURIFormatError(&uri);
    P<CItemIDList> list = adopt(new CItemIDList(newList(nullptr, 0), false));
    if (path.size() == 1)
        return list;
    // Gathers the items back to back without a terminator; newList adds the single one at the end.
    std::string run;
    P<IMemoryBlock> block = createMemoryBlock(0);
    size_t start = 1;
    // For "/1234/5678" the segments are 1 to 5 and 6 to 10; start then becomes 11, past the size
    // of 10, and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // The item's count is 16 bits wide: a longer segment names no item.
        if ((end - start) / 2 + 2 > UINT16_MAX)
            throw CURIFormatError(&uri);
        fromHexText(*block, String::fromLatin1Count(path.data() + start, static_cast<int32_t>(end - start)));
        const auto count = static_cast<USHORT>(block->getSize());
        std::memcpy(block->getData(), &count, sizeof count);
        run.append(reinterpret_cast<const char*>(block->getData()), count);
        start = end + 1;
    }
    return adopt(new CItemIDList(newList(run.data(), run.size()), false));
}

}
