/*
 * Builds the main frame window and makes the running instance findable from outside. CMainFrame
 * makes the frame from the skin's "mainWindow" description, then two message windows that share
 * one CMessages listener, and hangs their handles on the native window as properties. A command
 * line sent to either window is written to the log. IApp::global must be set before construction,
 * since buildFrame takes the GUI builder and the icon from it.
 */
#include "lumivex/shell/MainFrame.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/SystemExitAction.h"
#include "korvo/gui/GUIBuilder.h"
#include "korvo/gui/LayoutSize.h"
#include "lumivex/shell/App.h"
#include "lumivex/shell/DialogFrame.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "lumivex/shell/SingleInstance.h"

namespace lvx {

namespace {

// Marks every running instance, for the backup-database commands.
constexpr const char16_t* instanceProperty = u"{8A6A3160-0E79-4ce5-9450-2558B5105DC5}";
// Leads a second start to the window that takes its command line.
constexpr const char16_t* handOverProperty = singleInstanceName;
constexpr int32_t preferredSizeType = 1;
constexpr int32_t startWidth = 1000;
constexpr int32_t startHeight = 700;

korvo::P<korvo::gui::IFrameWindow> buildFrame()
{
    const korvo::P<IApp> app = IApp::global;
    const korvo::P<korvo::gui::IWindow> built =
        buildWithIcon(*app->getGUIBuilder(), app->getAppIconURI().get(), korvo::String::fromLatin1("mainWindow"));
    return korvo::P<korvo::gui::IFrameWindow>(korvo::mustCast<korvo::gui::IFrameWindow>(built.get()));
}

}

// What reaches the global message windows.
class CMainFrame::CMessages : public korvo::CObject, public korvo::win32::CMessageWindow::IMessageListener {
public:
    void onMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Everything but a hand-over is ignored; lParam is checked because it is used as a pointer
        // below.
        if (message != WM_COPYDATA || wParam != commandLineHandOverCode || !lParam)
            return;
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        korvo::String line = korvo::String::fromLatin1("Command line received: ");
        // The length comes from cbData, so the text needs no terminating zero.
        line.append(korvo::String::fromUTF8Count(static_cast<const uint8_t*>(data->lpData),
                                                 static_cast<int32_t>(data->cbData)));
        korvo::logInfo(korvo::String::fromLatin1("lvx"), line);
    }
};

CMainFrame::CMainFrame()
    : m_frame(buildFrame())
    , m_messages(korvo::adopt(new CMessages))
{
    m_instanceWindow = korvo::adopt(new CGlobalMessageWindow(korvo::String(instanceProperty), m_messages.get()));
    m_handOverWindow = korvo::adopt(new CGlobalMessageWindow(korvo::String(handOverProperty), m_messages.get()));
    // Without a native window the properties are left out, and the rest of the frame is still set
    // up.
    if (HWND native = nativeWindowOf(m_frame.get())) {
        SetPropW(native, instanceProperty, m_instanceWindow->hwnd);
        SetPropW(native, handOverProperty, m_handOverWindow->hwnd);
    }
    m_frame->setText(korvo::String::fromLatin1("Quillomar Lumivex 3"));
    m_frame->setCloseAction(korvo::adopt(new korvo::CSystemExitAction).get());
    const korvo::gui::SLayoutSize size{startWidth, startHeight, true, true};
    m_frame->fitSizeToContent(preferredSizeType, &size);
    m_frame->centerOn(nullptr);
}

CMainFrame::~CMainFrame()
{
    // The properties go first: the message windows are released only after this body, so the frame
    // is not left with handles of windows that are gone.
    if (HWND native = nativeWindowOf(m_frame.get())) {
        RemovePropW(native, handOverProperty);
        RemovePropW(native, instanceProperty);
    }
}

}
