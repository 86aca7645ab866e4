/*
 * Implements a push button that keeps its listeners itself and works through a core object while
 * it has one. createCore and deleteCore fill and empty m_core. Adding or removing a listener goes
 * to m_listeners and to a present core, so both see the same change. A press goes through the core
 * alone.
 */
#include "korvo/gui/widgets/CButton.h"

#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CButton::CButton(const IValueList* properties, IWindowSystem* windowSystem) : CTextDisplay(properties, windowSystem)
{
}

CButton::CButton(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                 const IValueList* properties, IWindowSystem* windowSystem)
    : CButton(properties, windowSystem)
{
    setup(text, parent, group, layoutParams, properties);
}

CButton::~CButton()
{
    CWindow::dispose();
    clearCallbacks(m_callbacks);
    m_core = nullptr;
}

CCallbackRecord*& CButton::getCallbacks()
{
    return m_callbacks;
}

void CButton::addKeptButtonListener(IButtonListener* listener)
{
    if (m_core)
        m_core->addKeptButtonListener(listener);
    m_listeners.addKept(listener);
}

void CButton::addButtonListener(IButtonListener* listener)
{
    if (m_core)
        m_core->addButtonListener(listener);
    m_listeners.add(listener);
}

bool CButton::removeButtonListener(IButtonListener* listener)
{
    if (m_core)
        m_core->removeButtonListener(listener);
    return m_listeners.remove(listener);
}

P<IFrailEnum> CButton::getButtonListeners() const
{
    return m_listeners.getEnum();
}

void CButton::press()
{
    // A listener may drop the button.
    const P<IButton> self(this);
    // The local copy keeps the core alive until press returns, even if a listener makes the button
    // give up m_core. Without a core, or when disabled, nothing happens.
    if (const P<ICoreButton> core = m_core; core && isEnabled())
        core->press();
}

void CButton::createCore()
{
    createKindCore<ICoreButtonFactory>(coreButtonFactoryKey, static_cast<IButton*>(this), m_core);
}

void CButton::deleteCore()
{
    deleteKindCore(m_core);
}

}
