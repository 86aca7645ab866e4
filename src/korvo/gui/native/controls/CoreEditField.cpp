/*
 * Puts a Win32 edit control behind an edit field front and reports its text changes. The control's
 * EN_CHANGE comes back as a reflected command and is passed to this core's own listener list,
 * which starts with the front's listeners and is then changed through the add and remove methods.
 * Size limits come from measured text with the edit frame added.
 */
#include "korvo/gui/native/controls/CoreEditField.h"

#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/controls/ControlMeasures.h"

#include <algorithm>

namespace korvo::gui::win32 {

namespace {

// The narrowest text an edit field is sized for.
constexpr const char* minimumText = "MMM";

}

P<CCoreEditField> CCoreEditField::create(IEditField* front, IWin32WindowSystem* windowSystem)
{
    return createControlCore<CCoreEditField>(front, windowSystem,
                                             SControlClass{WC_EDITW, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE});
}

CCoreEditField::CCoreEditField(IEditField* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
    , m_editFront(front)
{
    CCoreEditField::setReadOnly(front->isReadOnly());
    // Takes over the listeners the front has at this moment; later ones reach this core through
    // the add methods.
    m_textChangeListeners.addAll(front->getTextChangeListeners());
}

void CCoreEditField::setReadOnly(bool readOnly)
{
    // Without a window the call does nothing, and the value is not stored here for later.
    if (m_window)
        SendMessageW(m_window, EM_SETREADONLY, readOnly ? 1 : 0, 0);
}

void CCoreEditField::addTextChangeListener(IEditFieldTextChangeListener* listener)
{
    m_textChangeListeners.add(listener);
}

void CCoreEditField::addKeptTextChangeListener(IEditFieldTextChangeListener* listener)
{
    m_textChangeListeners.addKept(listener);
}

bool CCoreEditField::removeTextChangeListener(IEditFieldTextChangeListener* listener)
{
    return m_textChangeListeners.remove(listener);
}

SLayoutSize CCoreEditField::getSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return unlimitedSize();
    CSize content = getTextExtent(String::fromLatin1Literal(minimumText), PFrail<IFont>(), 0);
    // The minimum ignores the current text; the preferred size grows with it. If "MMM" measures 30
    // wide, a text of 80 gives 80 and a text of 10 still gives 30. Width and height are compared
    // separately.
    if (type == sizeTypePreferred) {
        const CSize text = getTextExtent(getText(), PFrail<IFont>(), 0);
        content = CSize{std::max(content.width, text.width), std::max(content.height, text.height)};
    }
    return sizeLimitOf(clientToWindowLimitSize(content));
}

CSize CCoreEditField::clientToWindowLimitSize(CSize size) const
{
    return withEditFrame(size);
}

bool CCoreEditField::onCommandReflected(LRESULT&, UINT code, UINT)
{
    if (code == EN_CHANGE) {
        m_textChangeListeners.notifyNewestFirst(
            [this](IEditFieldTextChangeListener* listener) { listener->editFieldTextChanged(m_editFront); });
    }
    return false;
}

}
