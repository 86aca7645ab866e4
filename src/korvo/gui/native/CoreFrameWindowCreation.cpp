// Making a frame kind's window: its class, its style, its owner and the
// icons and menu that the front's properties name; and the frame factory.
#include "korvo/gui/native/CoreFrameWindow.h"

#include "korvo/Cast.h"
#include "korvo/gui/native/CoreWindowClass.h"
#include "korvo/gui/native/WindowCreationError.h"
#include "korvo/windows/IconAddress.h"
#include "korvo/windows/ResourceAddress.h"

namespace korvo::gui::win32 {

namespace {

// Gives null for a front without an owner, and the frame is then created unowned. Otherwise the
// handle comes from the owner's host core.
HWND ownerWindowOf(IFrameWindow* front)
{
    const P<IWindow> owner = front->getOwner();
    if (!owner)
        return nullptr;
    const P<ICoreWindow> host = owner->getHostCore();
    IWin32CoreWindow* core = mustCast<IWin32CoreWindow>(host.get());
    return core ? core->getHWND() : nullptr;
}

// Without an "iconURI" property the window keeps the icon of its class.
void setIconsOfProperties(HWND window, const IValueList* properties)
{
    const P<IURI> uri = properties->getURI(String::fromLatin1Literal("iconURI"), nullptr);
    if (!uri)
        return;
    // Windows keeps two icons per window, the small one for the caption and the big one for places
    // such as the Alt+Tab list. Each is loaded at its own size, so neither has to be scaled from
    // the other, and a failed load skips just that one.
    const struct {
        int widthMetric;
        int heightMetric;
        WPARAM which;
    } icons[] = {{SM_CXICON, SM_CYICON, ICON_BIG}, {SM_CXSMICON, SM_CYSMICON, ICON_SMALL}};
    for (const auto& icon : icons) {
        if (const HICON handle = korvo::win32::loadIconFromURI(uri.get(), GetSystemMetrics(icon.widthMetric),
                                                               GetSystemMetrics(icon.heightMetric)))
            SendMessageW(window, WM_SETICON, icon.which, reinterpret_cast<LPARAM>(handle));
    }
}

}

HWND CCoreFrameWindow::createFrameWindow(IFrameWindow* front, const char16_t* className,
                                         const SFrameStyles& kindStyles, const IValueList* properties)
{
    // Runs for each frame made. When the class name is already registered, Windows refuses the
    // repeat and the first registration stays in force.
    registerCoreWindowClass(className, CS_DBLCLKS, EClassBackground::threeDFace);
    DWORD style = front->getStyle() == frameStyleBlank ? kindStyles.blank : kindStyles.normal;
    if (front->isVisible())
        style |= WS_VISIBLE;
    // The window starts at position 0, 0 with no size; its real rectangle has to be set
    // afterwards.
    const HWND window = CreateWindowExW(0, className, u"", style, 0, 0, 0, 0, ownerWindowOf(front), nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (!window)
        throw createWindowError();
    if (properties)
        setIconsOfProperties(window, properties);
    return window;
}

// Needs m_window, so it can do its work only once the core holds its window. A missing property or
// a menu that fails to load leaves the window as it is.
void CCoreFrameWindow::attachMenuOfProperties(const IValueList* properties)
{
    // The front's own menu wins; the core window took it over already.
    if (!properties || !m_window || m_frameFront->getMenu())
        return;
    const P<IURI> uri = properties->getURI(String::fromLatin1Literal("menuURI"), nullptr);
    if (const HMENU menu = uri ? korvo::win32::loadMenuFromURI(uri.get()) : nullptr)
        SetMenu(m_window, menu);
}

P<CCoreFrameWindow> CCoreFrameWindow::create(IFrameWindow* front, IWin32WindowSystem* windowSystem,
                                             const IValueList* properties)
{
    return createFrameCore<CCoreFrameWindow>(front, windowSystem, properties);
}

P<ICoreFrameWindow> CCoreFrameWindowFactory::create(IFrameWindow* front, const IValueList* properties)
{
    return CCoreFrameWindow::create(front, m_windowSystem, properties);
}

}
