// Property-sheet pages: made and destroyed only (no sheet shows them).
#include "winapi/comctl32.h"

#include <mutex>
#include <set>

// The caller's structure may be shorter than ours: nothing is read past
// its size field.
struct _PSP {
    DWORD size;
};

namespace {

struct PageTable {
    std::mutex mutex;
    std::set<HPROPSHEETPAGE> pages;
};

PageTable& pageTable()
{
    static auto* table = new PageTable;
    return *table;
}

}

HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(const PROPSHEETPAGEW* page)
{
    if (!page || page->dwSize < PROPSHEETPAGEW_V1_SIZE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* made = new _PSP{page->dwSize};
    PageTable& table = pageTable();
    const std::lock_guard lock(table.mutex);
    table.pages.insert(made);
    return made;
}

BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE page)
{
    PageTable& table = pageTable();
    {
        const std::lock_guard lock(table.mutex);
        if (table.pages.erase(page) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    delete page;
    return TRUE;
}
