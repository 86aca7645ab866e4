// Fronts of the text controls with native cores under the test frame, and
// measures in the controls' font to compare their sizes with.
#pragma once

#include "NativeWindowFixture.h"

#include "korvo/gui/native/CoreWindow.h"
#include "support/StringText.h"

#include <string_view>

namespace nativetest {

class TextControlTest : public NativeWindowTest {
protected:
    TextControlTest() { windowSystem->registerFactories(); }

    // A front of class TFront under the frame, with `text`, then its core.
    template <class TFront>
    korvo::P<TFront> addControl(const char* text = "")
    {
        korvo::P<TFront> front = korvo::adopt(new TFront(nullptr, nullptr));
        front->setText(testsupport::fromUtf8(text));
        frame->addChild(front.get(), nullptr);
        front->ensureCore();
        return front;
    }

    // The front's core as its class.
    template <class TCore>
    static TCore* coreAs(korvo::gui::IWindow* front)
    {
        return dynamic_cast<TCore*>(coreOf(front));
    }

    static DWORD styleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }

    // The width of the text in the control's font.
    static int textWidth(HWND control, std::u16string_view text)
    {
        SIZE extent{};
        withControlFont(control, [&](HDC dc) {
            GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
        });
        return extent.cx;
    }

    static int fontHeight(HWND control)
    {
        TEXTMETRICW metrics{};
        withControlFont(control, [&](HDC dc) { GetTextMetricsW(dc, &metrics); });
        return metrics.tmHeight;
    }

private:
    template <class TUse>
    static void withControlFont(HWND control, TUse use)
    {
        const HDC dc = GetWindowDC(control);
        ASSERT_NE(dc, nullptr);
        const HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
        use(dc);
        SelectObject(dc, previous);
        ReleaseDC(control, dc);
    }
};

}
