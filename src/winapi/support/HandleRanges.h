// The values each kind of handle takes.
//
// Every kind has a range of its own, so a value of one kind, live or
// stale, never names an object of another: a handle passed where another
// kind is expected finds nothing in that kind's table and is refused. A
// counter that has used up its range gives no more values rather than run
// into the next range. The pseudo handles (INVALID_HANDLE_VALUE,
// HWND_MESSAGE) and the predefined registry roots lie above every range.
#pragma once

#include <cstdint>
#include <optional>

namespace winapi {

// The values from `first` up to `end` (not included), `step` apart.
struct HandleRange {
    uintptr_t first;
    uintptr_t end;
    uintptr_t step;

    constexpr bool contains(uintptr_t value) const
    {
        return value >= first && value < end && (value - first) % step == 0;
    }
};

// Below 2^32 and in steps of 4, like the platform's own handles.
inline constexpr HandleRange kernelObjectHandles{0x100, 0x1000'0000, 4};
inline constexpr HandleRange registryKeyHandles{0x1000'0000, 0x2000'0000, 4};
inline constexpr HandleRange windowHandles{0x2000'0000, 0x3000'0000, 4};
// Icons and menus: far above 2^32, so code that cuts them to 32 bits fails
// at once; steps of 16 keep the low bits clear.
inline constexpr HandleRange userObjectHandles{uintptr_t{0x5A5A} << 32, uintptr_t{0x5A5B} << 32, 16};
// Regions and device contexts, likewise.
inline constexpr HandleRange gdiObjectHandles{uintptr_t{0x5A5C} << 32, uintptr_t{0x5A5D} << 32, 16};
// Image lists, likewise.
inline constexpr HandleRange imageListHandles{uintptr_t{0x5A5E} << 32, uintptr_t{0x5A5F} << 32, 16};

constexpr bool areDisjoint(const HandleRange& a, const HandleRange& b)
{
    return a.end <= b.first || b.end <= a.first;
}

static_assert(areDisjoint(kernelObjectHandles, registryKeyHandles));
static_assert(areDisjoint(kernelObjectHandles, windowHandles));
static_assert(areDisjoint(kernelObjectHandles, userObjectHandles));
static_assert(areDisjoint(registryKeyHandles, windowHandles));
static_assert(areDisjoint(registryKeyHandles, userObjectHandles));
static_assert(areDisjoint(windowHandles, userObjectHandles));
static_assert(areDisjoint(kernelObjectHandles, gdiObjectHandles));
static_assert(areDisjoint(registryKeyHandles, gdiObjectHandles));
static_assert(areDisjoint(windowHandles, gdiObjectHandles));
static_assert(areDisjoint(userObjectHandles, gdiObjectHandles));
static_assert(areDisjoint(kernelObjectHandles, imageListHandles));
static_assert(areDisjoint(registryKeyHandles, imageListHandles));
static_assert(areDisjoint(windowHandles, imageListHandles));
static_assert(areDisjoint(userObjectHandles, imageListHandles));
static_assert(areDisjoint(gdiObjectHandles, imageListHandles));

// Hands out the values of one range in order, each once. Not thread-safe:
// the lock of the table it serves guards it.
class HandleCounter {
public:
    explicit constexpr HandleCounter(const HandleRange& range) : m_range(range), m_next(range.first) {}

    // The next value; nothing once the range is used up.
    std::optional<uintptr_t> next();

private:
    HandleRange m_range;
    uintptr_t m_next;
};

}
