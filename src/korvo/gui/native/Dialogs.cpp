/*
 * Creates the native file, folder and message box dialogs behind their interfaces and resolves the
 * window that owns a dialog. CDialogOwner remembers the owner and turns it into a window handle
 * when asked, so the handle is the one valid at that moment.
 */
#include "korvo/gui/native/Dialogs.h"

#include "korvo/Cast.h"
#include "korvo/gui/native/Win32CoreWindow.h"

namespace korvo::gui::win32 {

// With `keep` set, m_kept holds a counted reference to the owner; without it, a reference kept
// from an earlier call is dropped.
void CDialogOwner::set(IWindow* owner, bool keep)
{
    m_owner = owner;
    m_kept = keep ? P<IWindow>(owner) : P<IWindow>();
}

HWND CDialogOwner::handle() const
{
    if (!m_owner)
        return nullptr;
    const P<ICoreWindow> host = m_owner->getHostCore();
    const auto* native = cast<IWin32CoreWindow>(host.get());
    // An owner whose host core is not a native one gives null, the same as no owner.
    return native ? native->getHWND() : nullptr;
}

P<IFileDialog> CFileDialogFactory::createFileDialog(int32_t mode, int32_t options, const IURI* file,
                                                    const String& defaultExtension, const IURI* initialFolder)
{
    return adopt<IFileDialog>(new CFileDialog(mode, options, file, defaultExtension, initialFolder));
}

P<IFolderDialog> CFolderDialogFactory::createFolderDialog(const String& text)
{
    return adopt<IFolderDialog>(new CFolderDialog(text));
}

P<IMessageBox> CMessageBoxFactory::createMessageBox(const String& title, const String& text, int32_t iconKind,
                                                    int32_t buttonSet)
{
    return adopt<IMessageBox>(new CMessageBox(title, text, iconKind, buttonSet));
}

int32_t CMessageBoxFactory::showMessageBox(IWindow* owner, const String& title, const String& text, int32_t iconKind,
                                           int32_t buttonSet)
{
    const P<IMessageBox> box = createMessageBox(title, text, iconKind, buttonSet);
    // An unkept owner is enough, as the box does not outlive this call.
    if (owner)
        box->setOwnerFrail(owner);
    return box->show();
}

}
