/*
 * Checks that a handle of one kind is not accepted as a handle of another, across registry keys,
 * windows and kernel objects. Three tests make and release handles until the values of two kinds
 * meet or prove too far apart, then pass one kind's value to the other kind's functions. The last
 * test checks the values directly against the range set for each kind. The fixture points the
 * registry at a temporary folder before a key is opened.
 */
#include "support/QueueTestSupport.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "winapi/advapi32.h"
#include "winapi/kernel32.h"
#include "winapi/support/HandleRanges.h"
#include "winapi/user32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using testsupport::ScopedEnvironment;
using testsupport::TemporaryFolder;

namespace {

uintptr_t valueOf(const void* handle)
{
    return reinterpret_cast<uintptr_t>(handle);
}

// Makes new handles of the kind whose value is behind, one at a time, until
// the two kinds give the same value. Gives up when the values lie further
// apart than any test makes handles: then the kinds never meet.
void advanceUntilValuesMeet(uintptr_t& first, const std::function<uintptr_t()>& nextFirst, uintptr_t& second,
                            const std::function<uintptr_t()>& nextSecond)
{
    // 2^18 is 262144, the widest gap in value, not in number of handles, that the loop still tries
    // to close.
    constexpr uintptr_t reach = uintptr_t{1} << 18;
    // Assumes that newer handles have higher values. If the first kind stands at 0x100, the second
    // at 0x108 and steps are 4, nextFirst runs twice and the loop ends at 0x108. A kind that
    // oversteps becomes the one ahead, and the other then catches up.
    while (first != second) {
        const uintptr_t gap = first < second ? second - first : first - second;
        // Leaves the values unequal. The callers' checks hold in that case as well, so they need
        // not know which way the search ended.
        if (gap > reach)
            return;
        if (first < second)
            first = nextFirst();
        else
            second = nextSecond();
    }
}

class HandleKinds : public testing::Test {
protected:
    HandleKinds() : m_environment("KORVO_REGISTRY_DIR", m_folder.path().c_str()) {}

    // A new handle of the test's key.
    HKEY openKey()
    {
        // Later calls open the same key again, yet each call gives a handle of its own that the
        // caller must close.
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\HandleKinds", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    HWND makeWindow() const { return m_windowClass.create(); }

private:
    // The order of these members matters: the folder must exist before the variable is set to its
    // path, and destruction runs the other way, so the folder goes last.
    TemporaryFolder m_folder;
    ScopedEnvironment m_environment;
    queuetest::RegisteredClass m_windowClass{u"HandleKindsWindow", DefWindowProcW};
};

}

// Regression: registry keys and windows were numbered in the same steps
// from nearby starts, so a closed key's value could name a live window.
TEST_F(HandleKinds, aClosedKeyNamesNoWindow)
{
    HKEY staleKey = openKey();
    ASSERT_EQ(RegCloseKey(staleKey), ERROR_SUCCESS);
    HWND window = makeWindow();
    ASSERT_NE(window, nullptr);
    uintptr_t keyValue = valueOf(staleKey);
    uintptr_t windowValue = valueOf(window);
    advanceUntilValuesMeet(
        keyValue,
        [&] {
            // Closed at once, so keyValue names a closed key whenever the search stops.
            HKEY key = openKey();
            RegCloseKey(key);
            return valueOf(key);
        },
        windowValue,
        [&] {
            // Replaces the live window, so that one window is open at a time and windowValue is
            // the value of that window.
            DestroyWindow(window);
            window = makeWindow();
            return valueOf(window);
        });

    // If the values met, this is also the live window's value, and IsWindow would accept it.
    const auto keyAsWindow = reinterpret_cast<HWND>(keyValue);
    EXPECT_FALSE(IsWindow(keyAsWindow));
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(keyAsWindow, GWLP_USERDATA), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // The checks above must not have touched the real window.
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}

// Regression: the same clash the other way, a destroyed window's value
// naming an open key.
TEST_F(HandleKinds, aDestroyedWindowNamesNoKey)
{
    HWND staleWindow = makeWindow();
    ASSERT_NE(staleWindow, nullptr);
    ASSERT_TRUE(DestroyWindow(staleWindow));
    HKEY key = openKey();
    uintptr_t windowValue = valueOf(staleWindow);
    uintptr_t keyValue = valueOf(key);
    advanceUntilValuesMeet(
        windowValue,
        [&] {
            // Here the window is the stale side: it is destroyed before its value is returned,
            // while the key below is kept open.
            HWND window = makeWindow();
            DestroyWindow(window);
            return valueOf(window);
        },
        keyValue,
        [&] {
            RegCloseKey(key);
            key = openKey();
            return valueOf(key);
        });

    const auto windowAsKey = reinterpret_cast<HKEY>(windowValue);
    const DWORD data = 7;
    EXPECT_EQ(RegSetValueExW(windowAsKey, u"value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(windowAsKey, u"value", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(windowAsKey), ERROR_INVALID_HANDLE);
    // "Not found" rather than "invalid handle" proves two things: the key is still open, and the
    // refused write did not store a value in it.
    EXPECT_EQ(RegQueryValueExW(key, u"value", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// Regression: kernel handles counted up into the values of registry keys,
// so a live kernel handle could name a live key and the other way round.
TEST_F(HandleKinds, kernelHandlesAndKeysNeverNameEachOther)
{
    // Manual reset and not signalled, so a wait with no timeout on the open event reports
    // WAIT_TIMEOUT.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    HKEY key = openKey();
    uintptr_t eventValue = valueOf(event);
    uintptr_t keyValue = valueOf(key);
    advanceUntilValuesMeet(
        eventValue,
        [&] {
            // Both sides stay live in this test: each step closes the old handle and keeps the new
            // one in the captured variable.
            CloseHandle(event);
            event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            return valueOf(event);
        },
        keyValue,
        [&] {
            RegCloseKey(key);
            key = openKey();
            return valueOf(key);
        });

    EXPECT_EQ(RegQueryValueExW(reinterpret_cast<HKEY>(event), u"value", nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(key)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A closed handle would give WAIT_FAILED instead.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "the event is still open";
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(HandleKinds, eachKindTakesTheValuesOfItsOwnRange)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Movable memory is named by a handle; a fixed block would give its address, which belongs to
    // no handle range.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    HKEY key = openKey();
    HWND window = makeWindow();
    HMENU menu = CreateMenu();
    struct Case {
        const char* kind;
        uintptr_t value;
        const winapi::HandleRange& range;
    };
    // Events and global memory share one range, while windows and menus have separate ones.
    const Case cases[] = {
        {"event", valueOf(event), winapi::kernelObjectHandles},
        {"global memory", valueOf(block), winapi::kernelObjectHandles},
        {"registry key", valueOf(key), winapi::registryKeyHandles},
        {"window", valueOf(window), winapi::windowHandles},
        {"menu", valueOf(menu), winapi::userObjectHandles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_TRUE(c.range.contains(c.value));
    }
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_TRUE(DestroyMenu(menu));
}
