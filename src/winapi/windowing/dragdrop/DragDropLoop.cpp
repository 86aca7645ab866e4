// DoDragDrop: the drag's own message loop. It takes the thread's mouse and
// key messages, follows the pointer and the keys, and talks to the source
// and to the registered target under the pointer.
#include "winapi/windowing/dragdrop/DropTargets.h"

#include "winapi/ole32.h"
#include "winapi/user32.h"

namespace {

bool isMouseMessage(UINT message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MOUSEHWHEEL;
}

bool isKeyMessage(UINT message)
{
    // The range also takes in the character messages. takeKey ignores them, but they are not
    // dispatched, so typing during a drag does not reach the focused window.
    return message >= WM_KEYDOWN && message <= WM_SYSCHAR;
}

DWORD currentKeyState()
{
    DWORD state = 0;
    const struct {
        int key;
        DWORD bit;
    } keys[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
                {VK_CONTROL, MK_CONTROL}, {VK_SHIFT, MK_SHIFT},     {VK_MENU, MK_ALT}};
    for (const auto& key : keys) {
        // A negative value means the key is down.
        if (GetKeyState(key.key) < 0)
            state |= key.bit;
    }
    return state;
}

// One drag from start to end. The constructor reads the starting pointer and keys, run() pumps
// messages, and step() asks the source and then updates the target. The destructor leaves a target
// that is still entered, so a cancelled drag needs no cleanup of its own.
class DragLoop {
public:
    DragLoop(IDataObject* data, IDropSource* source, DWORD allowedEffects)
        : m_data(data)
        , m_source(source)
        , m_allowed(allowedEffects)
        , m_keyState(currentKeyState())
    {
        GetCursorPos(&m_point);
        if (!GetCapture()) {
            if (const HWND under = WindowFromPoint(m_point)) {
                SetCapture(under);
                // Remembered so that the destructor releases only a capture taken here, not one
                // the caller already held.
                m_ownCapture = true;
            }
        }
    }

    ~DragLoop()
    {
        leaveTarget();
        if (m_ownCapture)
            ReleaseCapture();
    }

    DragLoop(const DragLoop&) = delete;
    DragLoop& operator=(const DragLoop&) = delete;

    HRESULT run(DWORD& effect)
    {
        // Source and target hear the starting state before the first message, so a drag can end
        // without waiting for input.
        HRESULT result = step();
        MSG message{};
        while (result == S_OK) {
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            if (got <= 0) {
                if (got == 0)
                    PostQuitMessage(static_cast<int>(message.wParam));
                result = DRAGDROP_S_CANCEL;
                break;
            }
            if (isMouseMessage(message.message))
                takeMouse(message);
            else if (isKeyMessage(message.message))
                takeKey(message);
            else {
                DispatchMessageW(&message);
                continue;
            }
            result = step();
        }
        effect = m_finalEffect;
        return result;
    }

private:
    void takeMouse(const MSG& message)
    {
        m_point = POINT{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
        if (message.message != WM_MOUSEWHEEL && message.message != WM_MOUSEHWHEEL)
            ClientToScreen(message.hwnd, &m_point);
        const DWORD buttonsAndKeys = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_CONTROL | MK_SHIFT;
        m_keyState = (m_keyState & ~buttonsAndKeys) | (LOWORD(message.wParam) & buttonsAndKeys);
    }

    void takeKey(const MSG& message)
    {
        const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
        const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
        if (!down && !up)
            return;
        DWORD bit = 0;
        switch (message.wParam) {
        case VK_ESCAPE:
            m_escape = m_escape || down;
            return;
        case VK_CONTROL:
            bit = MK_CONTROL;
            break;
        case VK_SHIFT:
            bit = MK_SHIFT;
            break;
        case VK_MENU:
            bit = MK_ALT;
            break;
        default:
            return;
        }
        m_keyState = down ? (m_keyState | bit) : (m_keyState & ~bit);
    }

    // S_OK while the drag goes on, else how it ended.
    HRESULT step()
    {
        const HRESULT answer = m_source->QueryContinueDrag(m_escape ? TRUE : FALSE, m_keyState);
        if (answer == DRAGDROP_S_DROP)
            return drop();
        if (answer != S_OK)
            return DRAGDROP_S_CANCEL;
        followPointer();
        m_source->GiveFeedback(m_effect);
        return S_OK;
    }

    void followPointer()
    {
        HWND registered = nullptr;
        IDropTarget* target = winapi::findDropTarget(WindowFromPoint(m_point), registered);
        const POINTL point{m_point.x, m_point.y};
        DWORD effect = m_allowed;
        if (registered != m_targetWindow) {
            leaveTarget();
            if (target) {
                m_target = target;
                m_targetWindow = registered;
                target = nullptr;
                if (FAILED(m_target->DragEnter(m_data, m_keyState, point, &effect)))
                    effect = DROPEFFECT_NONE;
            }
        } else if (m_target) {
            if (FAILED(m_target->DragOver(m_keyState, point, &effect)))
                effect = DROPEFFECT_NONE;
        }
        if (target)
            target->Release();
        m_effect = m_target ? (effect & m_allowed) : DROPEFFECT_NONE;
    }

    HRESULT drop()
    {
        if (m_target && m_effect != DROPEFFECT_NONE) {
            DWORD effect = m_allowed;
            const POINTL point{m_point.x, m_point.y};
            IDropTarget* target = m_target;
            m_target = nullptr;
            m_targetWindow = nullptr;
            if (SUCCEEDED(target->Drop(m_data, m_keyState, point, &effect)))
                m_finalEffect = effect & m_allowed;
            target->Release();
        }
        return DRAGDROP_S_DROP;
    }

    void leaveTarget()
    {
        if (!m_target)
            return;
        IDropTarget* target = m_target;
        m_target = nullptr;
        m_targetWindow = nullptr;
        target->DragLeave();
        target->Release();
    }

    IDataObject* m_data;
    IDropSource* m_source;
    DWORD m_allowed;
    DWORD m_keyState;
    POINT m_point{};
    bool m_escape = false;
    bool m_ownCapture = false;
    IDropTarget* m_target = nullptr;
    HWND m_targetWindow = nullptr;
    DWORD m_effect = DROPEFFECT_NONE;
    DWORD m_finalEffect = DROPEFFECT_NONE;
};

}

HRESULT WINAPI DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD* effect)
{
    if (!data || !source || !effect)
        return E_INVALIDARG;
    DragLoop loop(data, source, allowedEffects);
    return loop.run(*effect);
}
