// CItemIDList: the owner of one shell item-ID list, and the text form of
// "shellid" URIs, which name any item of the shell's namespace.
//
// A list is a run of items, each a 16-bit little-endian byte count (counting
// itself) and the item's data, ended by a count of 0. A null or empty list
// is the desktop. The owned list lives in task memory (CoTaskMemAlloc) and is
// freed when the object dies or the list is replaced. An object belongs to
// the thread that uses it.
//
// "shellid:/" is the desktop; otherwise every item adds "/" and its data as
// lower-case hexadecimal, and a folder's URI ends with one more "/".
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "winapi/shell32.h"

#include <cstddef>

namespace korvo::win32 {

class CItemIDList : public CObject {
public:
    // The desktop (a null list).
    CItemIDList();
    // copy true: the list is copied; false: the object takes the task-memory
    // list over and frees it later.
    CItemIDList(ITEMIDLIST* list, bool copy);
    explicit CItemIDList(const ITEMIDLIST* list);
    CItemIDList(const CItemIDList& other);
    ~CItemIDList() override;
    CItemIDList& operator=(const CItemIDList&) = delete;

    // Null stands for the desktop.
    const ITEMIDLIST* get() const { return m_list; }
    // The items' bytes without the terminator.
    size_t getSize() const;
    // No items (null or empty).
    bool isEmpty() const { return getSize() == 0; }

    // Frees the list and copies the given one (null stays null).
    void setCopy(const ITEMIDLIST* list);
    // Appends all items of the other list.
    void append(const ITEMIDLIST* list);
    // Appends one item (its count and data).
    void appendItem(const SHITEMID* item);
    // False when the list is null or empty.
    bool removeLastItem();

private:
    void replace(const void* first, size_t firstSize, const void* second, size_t secondSize);

    ITEMIDLIST* m_list = nullptr;
};

// The parent list (a copy without the last item) and a list of the last item
// alone; for the desktop the parent is null and the last-item list empty.
void split(const ITEMIDLIST* list, P<CItemIDList>& parent, P<CItemIDList>& lastItem);

// The disk path of an absolute list (null: the desktop's); the null string
// when the item has none.
String getDiskPathOfItemIDList(const ITEMIDLIST* list);

// The "shellid" URI of an absolute list, a folder URI when asked.
P<IURI> createShellURI(const ITEMIDLIST* list, bool folder);

// The absolute list of a "shellid" URI. CURITypeNotSupportedError for other
// schemes; CURIFormatError when the path does not start with "/" or a
// segment holds more data than one item can (65533 bytes); CParseError
// "Error parsing hex data." for a character that is no hexadecimal digit. An
// odd last digit of a segment is ignored.
P<CItemIDList> parseShellURI(const IURI& uri);

}
