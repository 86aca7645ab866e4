/*
 * Implements a check box that holds its own checked state and listener list and mirrors both in a
 * core when it has one. A change of state goes to the core first, then into m_bChecked, and then
 * to the listeners. createCore and deleteCore fill and empty m_core.
 */
#include "korvo/gui/widgets/CCheckBox.h"

#include "korvo/Cast.h"
#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CCheckBox::CCheckBox(const IValueList* properties, IWindowSystem* windowSystem)
    : CTextDisplay(properties, windowSystem)
{
}

CCheckBox::~CCheckBox()
{
    CWindow::dispose();
    m_core = nullptr;
}

void CCheckBox::setChecked(bool checked)
{
    // Setting the present state again tells neither the core nor the listeners.
    if (checked == m_bChecked)
        return;
    if (m_core)
        m_core->setChecked(checked);
    m_bChecked = checked;
    // Held: a listener may drop the last outside reference.
    const P<ICheckBox> self(mustCast<ICheckBox>(this));
    // Runs after m_bChecked is set, so a listener that calls isChecked gets the new state.
    m_listeners.notifyNewestFirst(
        [&](ICheckBoxStateListener* listener) { listener->checkBoxStateChanged(self.get()); });
}

bool CCheckBox::isChecked() const
{
    return m_bChecked;
}

void CCheckBox::addKeptStateListener(ICheckBoxStateListener* listener)
{
    if (m_core)
        m_core->addKeptStateListener(listener);
    m_listeners.addKept(listener);
}

void CCheckBox::addStateListener(ICheckBoxStateListener* listener)
{
    if (m_core)
        m_core->addStateListener(listener);
    m_listeners.add(listener);
}

bool CCheckBox::removeStateListener(ICheckBoxStateListener* listener)
{
    if (m_core)
        m_core->removeStateListener(listener);
    return m_listeners.remove(listener);
}

P<IFrailEnum> CCheckBox::getStateListeners() const
{
    return m_listeners.getEnum();
}

void CCheckBox::createCore()
{
    createKindCore<ICoreCheckBoxFactory>(coreCheckBoxFactoryKey, static_cast<ICheckBox*>(this), m_core);
}

void CCheckBox::deleteCore()
{
    deleteKindCore(m_core);
}

}
