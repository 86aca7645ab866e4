/*
 * Checks window classes, the life of a window from creation to destruction, and the values kept in
 * its long pointers. The test bodies create windows whose procedure appends what it gets to the
 * shared record `received`, then compare that record with the expected messages and their order.
 * The record keeps growing, so a test clears it just before the step it wants to observe. Failing
 * calls are checked twice, by their return value and by GetLastError, which has to be read before
 * another call can change it.
 */
#include "support/QueueTestSupport.h"

#include <gtest/gtest.h>

using namespace queuetest;

namespace {

// Filters the record down to one window and keeps the order of arrival, so messages to other
// windows cannot disturb a comparison.
std::vector<UINT> messagesOf(HWND window)
{
    std::vector<UINT> messages;
    for (const Received& r : received) {
        if (r.window == window)
            messages.push_back(r.message);
    }
    return messages;
}

TEST(WindowClasses, registrationIsByCaseInsensitiveName)
{
    RegisteredClass first(u"Test.Windows.Registration");
    ASSERT_NE(first.atom(), 0);

    WNDCLASSEXW again{};
    again.cbSize = sizeof again;
    again.lpfnWndProc = recordingProcedure;
    // Differs from the registered name in case alone, so a case-sensitive lookup would accept it
    // as a new class.
    again.lpszClassName = u"TEST.windows.REGISTRATION";
    EXPECT_EQ(RegisterClassExW(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    // WNDCLASSW lacks the size and small icon members and is therefore smaller than WNDCLASSEXW.
    // The class name is changed to an unused one as well, so that the refusal can come from the
    // size and not from a duplicate.
    again.cbSize = sizeof(WNDCLASSW);
    again.lpszClassName = u"Test.Windows.WrongSize";
    EXPECT_EQ(RegisterClassExW(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(WindowClasses, classWithWindowsCannotBeUnregistered)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Windows.InUse");
        const HWND window = windowClass.create();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(UnregisterClassW(windowClass.name(), nullptr));
        EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
        // The same call that failed above must succeed once the last window is gone, and fail with
        // another error when it is repeated.
        ASSERT_TRUE(DestroyWindow(window));
        EXPECT_TRUE(UnregisterClassW(windowClass.name(), nullptr));
        EXPECT_FALSE(UnregisterClassW(windowClass.name(), nullptr));
        EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
    });
}

TEST(WindowClasses, windowsAreMadeByNameOrAtomOfARegisteredClass)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Windows.ByAtom");
        // MAKEINTATOM carries the atom in the low word of the name pointer, so the value must be
        // taken as a number and not read as a string.
        const HWND byAtom = CreateWindowExW(0, MAKEINTATOM(windowClass.atom()), u"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                            nullptr, nullptr);
        EXPECT_TRUE(IsWindow(byAtom));
        DestroyWindow(byAtom);

        EXPECT_EQ(
            CreateWindowExW(0, u"Test.Windows.NoSuchClass", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
            nullptr);
        EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    });
}

TEST(WindowLifetime, procedureSeesCreationAndDestructionInOrder)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Windows.Lifetime");
        int creationData = 0;
        received.clear();
        const HWND window = windowClass.create(HWND_MESSAGE, &creationData);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[0].message, WM_NCCREATE);
        EXPECT_EQ(received[1].message, WM_CREATE);
        // The address itself is compared: the creation parameter has to reach the procedure
        // untouched.
        EXPECT_EQ(lastCreate.lpCreateParams, &creationData);
        EXPECT_EQ(lastCreate.hwndParent, HWND_MESSAGE);

        received.clear();
        EXPECT_TRUE(DestroyWindow(window));
        EXPECT_EQ(messagesOf(window), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
        EXPECT_FALSE(IsWindow(window));
        // The handle is dead after the first call, so a second destruction is an error and not a
        // silent success.
        EXPECT_FALSE(DestroyWindow(window));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    });
}

TEST(WindowLifetime, destroyingAParentDestroysItsChildrenInside)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Windows.Children");
        const HWND parent = windowClass.create(nullptr);
        const HWND child = windowClass.create(parent);
        ASSERT_NE(child, nullptr);
        received.clear();
        DestroyWindow(parent);
        // The child's two messages are nested between the parent's: parent WM_DESTROY, child
        // WM_DESTROY, child WM_NCDESTROY, parent WM_NCDESTROY. A parent can thus still reach its
        // children while it handles WM_DESTROY.
        ASSERT_EQ(received.size(), 4u);
        EXPECT_EQ(received[0].window, parent);
        EXPECT_EQ(received[0].message, WM_DESTROY);
        EXPECT_EQ(received[1].window, child);
        EXPECT_EQ(received[1].message, WM_DESTROY);
        EXPECT_EQ(received[2].window, child);
        EXPECT_EQ(received[2].message, WM_NCDESTROY);
        EXPECT_EQ(received[3].window, parent);
        EXPECT_EQ(received[3].message, WM_NCDESTROY);
        EXPECT_FALSE(IsWindow(child));
    });
}

thread_local bool windowAliveDuringDestroy = false;

// Refuses creation at one of two stages. With a null creation parameter WM_NCCREATE returns FALSE;
// with any other it passes, and WM_CREATE then refuses with -1. During WM_DESTROY it notes whether
// the handle is still valid, which cannot be asked afterwards.
LRESULT refusingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    received.push_back(Received{window, message, wParam, lParam});
    if (message == WM_NCCREATE)
        return reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams ? TRUE : FALSE;
    if (message == WM_CREATE)
        return -1;
    if (message == WM_DESTROY)
        windowAliveDuringDestroy = IsWindow(window) != FALSE;
    return 0;
}

TEST(WindowLifetime, procedureCanRefuseTheCreation)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Windows.Refusing", refusingProcedure);

        received.clear();
        EXPECT_EQ(windowClass.create(HWND_MESSAGE, nullptr), nullptr);
        EXPECT_EQ(received.size(), 1u) << "refused in WM_NCCREATE: nothing more";

        received.clear();
        // The value is not read; its non-null address is what gets the creation past WM_NCCREATE.
        int accept = 1;
        EXPECT_EQ(windowClass.create(HWND_MESSAGE, &accept), nullptr);
        // WM_NCCREATE and WM_CREATE come first, then the WM_DESTROY and WM_NCDESTROY that undo the
        // half-made window.
        ASSERT_EQ(received.size(), 4u) << "refused in WM_CREATE: destroyed again";
        EXPECT_EQ(received[2].message, WM_DESTROY);
        EXPECT_TRUE(windowAliveDuringDestroy);
        // The creation returned null, so the handle can be had from the record alone.
        EXPECT_FALSE(IsWindow(received[0].window));
    });
}

TEST(WindowLifetime, onlyTheOwningThreadDestroysAWindow)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Windows.Owner");
        const HWND window = windowClass.create();
        onFreshThread([window] {
            EXPECT_FALSE(DestroyWindow(window));
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        });
        // The refused attempt must leave the window intact, so that its owner can still destroy
        // it.
        EXPECT_TRUE(IsWindow(window));
        EXPECT_TRUE(DestroyWindow(window));
    });
}

TEST(WindowLifetime, closeByDefaultDestroysAndHandlesAreNotReused)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Windows.Close");
        const HWND first = windowClass.create();
        // Calls the default handling directly, so the window is already gone when the call
        // returns.
        DefWindowProcW(first, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(first));
        const HWND second = windowClass.create();
        EXPECT_NE(second, first);
        DestroyWindow(second);
    });
}

// Adds 1000 to the message number, so the result tells both that this procedure answered and which
// message it was given.
LRESULT otherProcedure(HWND, UINT message, WPARAM, LPARAM)
{
    return static_cast<LRESULT>(message) + 1000;
}

TEST(WindowLongPointers, holdFullPointerWidthValues)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Windows.LongPointers");
        const HWND window = windowClass.create();
        // Regression: a 32-bit field would cut the upper half of a pointer.
        const auto wide = static_cast<LONG_PTR>(0x123456789ABCDEF0ll);
        // The call returns the value it replaces: 0 for a new window, then the wide value on the
        // next write. The write of -1 checks that negative values keep their sign.
        EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, wide), 0);
        EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), wide);
        EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, -1), wide);
        EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), -1);
        DestroyWindow(window);
    });
}

TEST(WindowLongPointers, replacingTheProcedureRedirectsDispatch)
{
    onFreshThread([] {
        RegisteredClass windowClass(u"Test.Windows.Subclass");
        const HWND window = windowClass.create();
        const LONG_PTR previous =
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(otherProcedure));
        EXPECT_EQ(previous, reinterpret_cast<LONG_PTR>(recordingProcedure));
        EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(otherProcedure));
        // The message is built by hand and never queued; dispatching needs just the window and the
        // message fields. WM_USER is 1024, so the answer is 2024.
        const MSG message{window, WM_USER, 0, 0, 0, {}};
        EXPECT_EQ(DispatchMessageW(&message), static_cast<LRESULT>(WM_USER) + 1000);
        DestroyWindow(window);
    });
}

struct BadLongPointerCase {
    const char* label;
    bool liveWindow;
    int index;
    // The last error expected from both the write and the read.
    DWORD error;
};

TEST(WindowLongPointers, refuseBadWindowsAndIndexes)
{
    const BadLongPointerCase cases[] = {
        {"unknown index", true, 12345, ERROR_INVALID_INDEX},
        {"no window", false, GWLP_USERDATA, ERROR_INVALID_WINDOW_HANDLE},
    };
    onFreshThread([&] {
        RegisteredClass windowClass(u"Test.Windows.BadLong");
        const HWND live = windowClass.create();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            // 0x44 stands for a handle that belongs to no window; the test relies on no live
            // window having it.
            const HWND window = c.liveWindow ? live : reinterpret_cast<HWND>(static_cast<uintptr_t>(0x44));
            // Zero is also a valid stored value, so the last error alone tells failure from
            // success. Resetting it before each call keeps the error of the call before from
            // passing the check.
            SetLastError(0);
            EXPECT_EQ(SetWindowLongPtrW(window, c.index, 7), 0);
            EXPECT_EQ(GetLastError(), c.error);
            SetLastError(0);
            EXPECT_EQ(GetWindowLongPtrW(window, c.index), 0);
            EXPECT_EQ(GetLastError(), c.error);
        }
        DestroyWindow(live);
    });
}

}
