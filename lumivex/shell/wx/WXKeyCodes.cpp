/*
 * Turns wxWidgets key codes into framework key ids and sends them on as key events. An id of 0
 * means that the key is not known here, and dispatchWxKeyEvent then leaves the event alone.
 */
#include "lumivex/shell/wx/WXKeyCodes.h"

#include "korvo/gui/window/KeyEvent.h"

#include <wx/defs.h>
#include <wx/event.h>

namespace lvx {

namespace {

struct SNamedKey {
    int32_t wxKeyCode;
    int32_t keyID;
};

// The framework's ids of the keys that are not characters.
constexpr SNamedKey namedKeys[] = {
    {WXK_RETURN, -1},   {WXK_NUMPAD_ENTER, -1}, {WXK_CONTROL, -2}, {WXK_SHIFT, -3},   {WXK_ALT, -4},
    {WXK_PAGEDOWN, -6}, {WXK_PAGEUP, -7},       {WXK_END, -8},     {WXK_HOME, -9},    {WXK_LEFT, -10},
    {WXK_RIGHT, -11},   {WXK_UP, -12},          {WXK_DOWN, -13},   {WXK_INSERT, -14}, {WXK_DELETE, -15},
};

// Ids count downwards from here: F1 is -31 and F24 is -31 - 23 = -54.
constexpr int32_t firstFunctionKeyID = -31;
constexpr int32_t functionKeyCount = 24;

}

int32_t translateWxKeyCode(int32_t wxKeyCode)
{
    // The table comes first because Return (13) and Delete (127) are also below 128 and would
    // otherwise leave through the last range as themselves.
    for (const SNamedKey& key : namedKeys) {
        if (key.wxKeyCode == wxKeyCode)
            return key.keyID;
    }
    if (wxKeyCode >= WXK_F1 && wxKeyCode < WXK_F1 + functionKeyCount)
        return firstFunctionKeyID - (wxKeyCode - WXK_F1);
    if (wxKeyCode >= 'A' && wxKeyCode <= 'Z')
        return wxKeyCode - 'A' + 'a';
    if (wxKeyCode > 0 && wxKeyCode < 128)
        return wxKeyCode;
    return 0;
}

bool dispatchWxKeyEvent(const wxKeyEvent& event, bool keyDown, korvo::gui::IWindow* window)
{
    const int32_t keyID = translateWxKeyCode(event.GetKeyCode());
    if (keyID == 0)
        return false;
    const korvo::P<korvo::gui::CKeyEvent> keyEvent =
        korvo::adopt(new korvo::gui::CKeyEvent(window, keyDown ? korvo::gui::keyDown : korvo::gui::keyUp, keyID));
    // Without a parent the event goes nowhere, yet the answer is still true.
    if (const korvo::P<korvo::gui::IWindow> parent = window->getParent())
        parent->processKeyEvent(keyEvent.get());
    return true;
}

}
