// The calling thread's key table behind GetKeyState and GetAsyncKeyState.
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <cstdint>

namespace {

constexpr uint8_t keyDown = 0x80;
constexpr uint8_t keyToggled = 0x01;

// The table belongs to one thread: a change made on one thread is not seen by another.
thread_local uint8_t keyTable[256] = {};

bool inRange(int virtualKey)
{
    return virtualKey >= 0 && virtualKey < 256;
}

}

namespace winapi {

void setKeyDown(int virtualKey, bool down)
{
    if (!inRange(virtualKey))
        return;
    uint8_t& state = keyTable[virtualKey];
    if (down) {
        // The toggle bit flips on the change from up to down, so auto-repeat leaves it alone. Two
        // presses with their releases run 0x00, 0x81, 0x01, 0x80, 0x00.
        if (!(state & keyDown))
            state = static_cast<uint8_t>((state ^ keyToggled) | keyDown);
    } else {
        state = static_cast<uint8_t>(state & ~keyDown);
    }
}

}

SHORT WINAPI GetKeyState(int virtualKey)
{
    if (!inRange(virtualKey))
        return 0;
    const uint8_t state = keyTable[virtualKey];
    uint16_t result = 0;
    if (state & keyDown)
        result |= 0x8000u;
    if (state & keyToggled)
        result |= 0x0001u;
    return static_cast<SHORT>(result);
}

SHORT WINAPI GetAsyncKeyState(int virtualKey)
{
    if (!inRange(virtualKey))
        return 0;
    // This reads the same table as GetKeyState and leaves out the toggle bit.
    return static_cast<SHORT>((keyTable[virtualKey] & keyDown) ? 0x8000u : 0u);
}
