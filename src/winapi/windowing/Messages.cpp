/*
 * Carries the user32 message calls over to the thread queues. Retrieval checks the filter window
 * and asks the calling thread's queue. Posting finds the target's queue and returns at once, while
 * sending calls the procedure directly or blocks until the other thread answers. Dispatch passes a
 * retrieved message to a timer procedure, the display's painting or the window procedure.
 */
#include "winapi/support/Utf.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/InputRouting.h"
#include "winapi/windowing/MessageQueue.h"
#include "winapi/windowing/Painting.h"
#include "winapi/windowing/WindowTable.h"

using namespace winapi;

namespace {

// A filter window must be a live window of the calling thread (or null, or
// -1 for thread messages only).
bool validFilterWindow(HWND window)
{
    if (window == nullptr || window == threadMessagesOnly())
        return true;
    const WindowRoute route = routeOfWindow(window);
    // Messages for another thread's window go to that thread's queue, so a blocking retrieval here
    // could wait for ever.
    if (!route.queue || route.queue->threadId() != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

}

BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!validFilterWindow(window))
        return -1;
    // The result needs no check, because a blocking call returns only with a message.
    currentQueue()->next(*message, MessageFilter{window, filterMin, filterMax}, Removal::remove, Blocking::yes);
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!validFilterWindow(window))
        return FALSE;
    const Removal removal = (removeMessage & PM_REMOVE) ? Removal::remove : Removal::keep;
    return currentQueue()->next(*message, MessageFilter{window, filterMin, filterMax}, removal, Blocking::no)
        ? TRUE
        : FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* message)
{
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    const char32_t character = characterOfKeyMessage(*message);
    if (character == 0)
        return FALSE;
    std::u16string units;
    appendUtf16(units, character);
    const UINT charMessage = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // A character above U+FFFF takes two messages: U+1F600 is posted as 0xD83D and 0xDE00. Posted
    // messages rank before input, so both can be retrieved before the next key.
    for (char16_t unit : units)
        PostMessageW(message->hwnd, charMessage, unit, message->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* message)
{
    if (!message)
        return 0;
    // Tested before the window, since a timer without a window still has a procedure to call.
    if (message->message == WM_TIMER && message->lParam != 0) {
        const auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    if (!message->hwnd)
        return 0;
    const WindowRoute route = routeOfWindow(message->hwnd);
    if (!route.procedure)
        return 0;
    // A direct call would leave BeginPaint without a session, so the display's draw sends the
    // WM_PAINT instead. If nothing needs painting any more, the procedure is called as for other
    // messages.
    if (message->message == WM_PAINT && route.queue->threadId() == GetCurrentThreadId()
        && windowNeedingPaint(MessageFilter{message->hwnd, WM_PAINT, WM_PAINT}) == message->hwnd) {
        // Painted in the display's draw; what it could not reach is
        // dropped, so that WM_PAINT does not come back for it.
        display::paintNow(message->hwnd, false);
        dropUpdateRegions(message->hwnd, false);
        return 0;
    }
    return route.procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WindowRoute route = routeOfWindow(window);
    if (!route.procedure)
        return 0;
    // Queueing to the own thread would block for ever, as only this thread could answer.
    if (route.queue->threadId() == GetCurrentThreadId())
        return callProcedure(window, message, wParam, lParam);
    // Shared, because the answering thread may still be inside set_value() when the sender wakes
    // and returns.
    auto sent = std::make_shared<SentMessage>(SentMessage{window, message, wParam, lParam, {}});
    std::future<LRESULT> answer = sent->answer.get_future();
    route.queue->send(sent);
    return answer.get();
}

BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto queue = queueOfWindowOrThread(window);
    if (!queue)
        return FALSE;
    queue->post(MSG{window, message, wParam, lParam, messageTime(), {}});
    return TRUE;
}

BOOL WINAPI PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A thread has no queue until it first needs one; posting to it before that fails.
    const auto queue = queueOfThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    queue->post(MSG{nullptr, message, wParam, lParam, messageTime(), {}});
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode)
{
    currentQueue()->postQuit(exitCode);
}
