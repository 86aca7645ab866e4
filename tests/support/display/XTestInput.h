// Real input for window tests: the X server's XTEST extension moves the
// pointer, presses buttons and keys, as a user would.
//
// A key held down must stay one press, so the input turns the display's key
// auto-repeat off when it starts and again when it ends. Xvfb's -r turns off
// only the core auto-repeat and leaves the keyboard extension's RepeatKeys
// control on; a client that later writes the extension's controls (any of
// them) makes the server take the core setting from that control, which
// turned auto-repeat back on for every later test. The core request sets both.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdexcept>
#include <vector>

namespace displaytest {

class XTestInput {
public:
    XTestInput() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            throw std::runtime_error("window tests need an X display: run them through scripts/with-xvfb");
        turnAutoRepeatOff();
    }
    ~XTestInput()
    {
        releaseAll();
        turnAutoRepeatOff();
        XCloseDisplay(m_display);
    }
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    void moveTo(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XFlush(m_display);
    }
    // Buttons as X numbers them: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
    void press(unsigned button)
    {
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        m_buttonsDown |= 1u << button;
        XFlush(m_display);
    }
    void release(unsigned button)
    {
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        m_buttonsDown &= ~(1u << button);
        XFlush(m_display);
    }
    void click(unsigned button)
    {
        press(button);
        release(button);
    }
    void keyDown(KeySym symbol) { key(symbol, true); }
    void keyUp(KeySym symbol) { key(symbol, false); }
    // Press and release reach the server together: a stall of the test
    // between them cannot hold the key down.
    void tap(KeySym symbol) { chord({symbol}); }
    // The keys pressed in order and released in reverse ({XK_Shift_L,
    // XK_Tab}), sent to the server together.
    void chord(const std::vector<KeySym>& symbols)
    {
        for (const KeySym symbol : symbols)
            fakeKey(symbol, true);
        for (auto symbol = symbols.rbegin(); symbol != symbols.rend(); ++symbol)
            fakeKey(*symbol, false);
        XFlush(m_display);
    }

    Display* display() const { return m_display; }

private:
    void fakeKey(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, symbol), down ? True : False, CurrentTime);
    }
    void key(KeySym symbol, bool down)
    {
        fakeKey(symbol, down);
        XFlush(m_display);
    }

    void turnAutoRepeatOff()
    {
        XKeyboardControl control{};
        control.auto_repeat_mode = AutoRepeatModeOff;
        XChangeKeyboardControl(m_display, KBAutoRepeatMode, &control);
        XSync(m_display, False);
    }

    void releaseAll()
    {
        for (unsigned button = 1; button < 10; ++button) {
            if (m_buttonsDown & (1u << button))
                XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        }
        XFlush(m_display);
    }

    Display* m_display;
    unsigned m_buttonsDown = 0;
};

}
