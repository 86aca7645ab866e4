// The system's cursors, SetCursor and GetCursorPos.
#include "winapi/windowing/Cursors.h"

#include "winapi/windowing/Display.h"
#include "winapi/windowing/ResourceHandles.h"
#include "winapi/windowing/ThreadInput.h"

#include <mutex>

namespace winapi {

namespace {

struct SystemCursor {
    WORD id;
    const char* name;
    // Null until LoadCursorW first asks for the id; read and written under cursorMutex.
    HCURSOR handle;
};

// Shared icons of the layer's table, made on first use.
SystemCursor systemCursors[] = {
    {32512, "default", nullptr},     {32513, "text", nullptr},        {32514, "wait", nullptr},
    {32515, "crosshair", nullptr},   {32516, "default", nullptr},     {32642, "nwse-resize", nullptr},
    {32643, "nesw-resize", nullptr}, {32644, "ew-resize", nullptr},   {32645, "ns-resize", nullptr},
    {32646, "move", nullptr},        {32648, "not-allowed", nullptr}, {32649, "pointer", nullptr},
    {32650, "progress", nullptr},    {32651, "help", nullptr},
};

std::mutex cursorMutex;

}

const char* cursorName(HCURSOR cursor)
{
    // Entries not loaded yet hold a null handle, so without this test a null cursor would match
    // the first of them and get its name.
    if (!cursor)
        return nullptr;
    std::lock_guard lock(cursorMutex);
    for (const SystemCursor& entry : systemCursors) {
        if (entry.handle == cursor)
            return entry.name;
    }
    return nullptr;
}

}

using namespace winapi;

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    if (!instance && IS_INTRESOURCE(name)) {
        const auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
        std::lock_guard lock(cursorMutex);
        for (SystemCursor& entry : systemCursors) {
            if (entry.id != id)
                continue;
            // The handle is made once and kept, so repeated loads of an id give the same one and
            // cursorName can find the entry by comparing handles. Ids 32512 and 32516 share the
            // name "default" but get separate handles.
            if (!entry.handle) {
                IconObject cursor;
                cursor.shared = true;
                entry.handle = addIcon(std::move(cursor));
            }
            return entry.handle;
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    ThreadInput& input = threadInput();
    const HCURSOR previous = input.cursor;
    input.cursor = cursor;
    // The display hears only of a real change, so setting the same cursor on every mouse move
    // costs it nothing.
    if (cursor != previous)
        display::cursorChanged(cursor);
    return previous;
}

HCURSOR WINAPI GetCursor()
{
    return threadInput().cursor;
}

BOOL WINAPI GetCursorPos(LPPOINT point)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ThreadInput& input = threadInput();
    // A position recorded in the thread's input wins over asking the display. With neither
    // available the point becomes 0,0 and the call still succeeds.
    if (input.cursorPositionKnown) {
        *point = input.cursorPosition;
        return TRUE;
    }
    if (!display::pointerPosition(*point))
        *point = POINT{0, 0};
    return TRUE;
}
