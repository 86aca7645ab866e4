// Dropped file lists (WM_DROPFILES): DragAcceptFiles and the HDROP
// functions over a global block of a DROPFILES header and UTF-16 paths.
#include "winapi/linux.h"
#include "winapi/shell32.h"

#include <cstring>

namespace {

// The locked list's paths, or none for a bad handle or a narrow list.
class LockedDropList {
public:
    explicit LockedDropList(HDROP drop)
        : m_block(reinterpret_cast<HGLOBAL>(drop))
        , m_header(static_cast<DROPFILES*>(GlobalLock(m_block)))
    {
        if (m_header
            && (!m_header->fWide || m_header->pFiles < sizeof(DROPFILES)
                || m_header->pFiles > GlobalSize(m_block))) {
            GlobalUnlock(m_block);
            m_header = nullptr;
        }
    }
    ~LockedDropList()
    {
        if (m_header)
            GlobalUnlock(m_block);
    }
    LockedDropList(const LockedDropList&) = delete;
    LockedDropList& operator=(const LockedDropList&) = delete;

    const DROPFILES* header() const { return m_header; }

    // The path at the index, null past the end.
    const char16_t* path(UINT index) const
    {
        if (!m_header)
            return nullptr;
        const auto* bytes = reinterpret_cast<const unsigned char*>(m_header);
        const SIZE_T size = GlobalSize(m_block);
        SIZE_T offset = m_header->pFiles;
        for (UINT i = 0;; ++i) {
            const SIZE_T start = offset;
            char16_t unit = 0;
            do {
                if (offset + sizeof unit > size)
                    return nullptr;
                std::memcpy(&unit, bytes + offset, sizeof unit);
                offset += sizeof unit;
            } while (unit != 0);
            if (offset == start + sizeof unit)
                return nullptr;
            if (i == index)
                return reinterpret_cast<const char16_t*>(bytes + start);
        }
    }

    UINT count() const
    {
        UINT found = 0;
        while (path(found))
            ++found;
        return found;
    }

private:
    HGLOBAL m_block;
    DROPFILES* m_header;
};

}

void WINAPI DragAcceptFiles(HWND window, BOOL accept)
{
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    const LONG_PTR changed = accept ? (exStyle | WS_EX_ACCEPTFILES) : (exStyle & ~LONG_PTR{WS_EX_ACCEPTFILES});
    if (changed != exStyle)
        SetWindowLongPtrW(window, GWL_EXSTYLE, changed);
}

UINT WINAPI DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size)
{
    const LockedDropList list(drop);
    if (index == 0xFFFFFFFFu)
        return list.count();
    const char16_t* path = list.path(index);
    if (!path)
        return 0;
    UINT length = 0;
    while (path[length] != 0)
        ++length;
    if (!buffer)
        return length;
    if (size == 0)
        return 0;
    const UINT copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, path, copied * sizeof(char16_t));
    buffer[copied] = 0;
    return copied;
}

BOOL WINAPI DragQueryPoint(HDROP drop, LPPOINT point)
{
    const LockedDropList list(drop);
    if (!list.header() || !point)
        return FALSE;
    *point = list.header()->pt;
    return list.header()->fNC ? FALSE : TRUE;
}

void WINAPI DragFinish(HDROP drop)
{
    GlobalFree(reinterpret_cast<HGLOBAL>(drop));
}

namespace winapi {

HDROP__* makeDropHandle(const std::vector<std::u16string>& paths, POINT point, bool nonClient)
{
    SIZE_T characters = 1;
    for (const std::u16string& path : paths)
        characters += path.size() + 1;
    const SIZE_T size = sizeof(DROPFILES) + characters * sizeof(char16_t);
    const HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block)
        return nullptr;
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fNC = nonClient ? TRUE : FALSE;
    header->fWide = TRUE;
    auto* text = reinterpret_cast<unsigned char*>(header) + sizeof(DROPFILES);
    for (const std::u16string& path : paths) {
        std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(char16_t));
        text += (path.size() + 1) * sizeof(char16_t);
    }
    GlobalUnlock(block);
    return reinterpret_cast<HDROP__*>(block);
}

}
