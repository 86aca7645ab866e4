/*
 * Implements an editable text field that stores its read-only flag and its text change listeners,
 * and passes both on to a core when there is one. The getters read the stored values, so they work
 * without a core. createCore and deleteCore fill and empty m_editFieldCore.
 */
#include "korvo/gui/widgets/CEditField.h"

#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CEditField::CEditField(const IValueList* properties, IWindowSystem* windowSystem)
    : CTextDisplay(properties, windowSystem)
{
}

CEditField::CEditField(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                       const IValueList* properties, IWindowSystem* windowSystem)
    : CEditField(properties, windowSystem)
{
    setup(text, parent, group, layoutParams, properties);
}

CEditField::~CEditField()
{
    CWindow::dispose();
}

void CEditField::setReadOnly(bool readOnly)
{
    // No comparison with the old value is made, so a present core gets each call, even a repeated
    // one.
    if (m_editFieldCore)
        m_editFieldCore->setReadOnly(readOnly);
    m_readOnly = readOnly;
}

bool CEditField::isReadOnly() const
{
    return m_readOnly;
}

void CEditField::addTextChangeListener(IEditFieldTextChangeListener* listener)
{
    m_textChangeListeners.add(listener);
    if (m_editFieldCore)
        m_editFieldCore->addTextChangeListener(listener);
}

void CEditField::addKeptTextChangeListener(IEditFieldTextChangeListener* listener)
{
    m_textChangeListeners.addKept(listener);
    if (m_editFieldCore)
        m_editFieldCore->addKeptTextChangeListener(listener);
}

bool CEditField::removeTextChangeListener(IEditFieldTextChangeListener* listener)
{
    if (m_editFieldCore)
        m_editFieldCore->removeTextChangeListener(listener);
    // The result comes from the field's own list; what the core's removal returns is not used.
    return m_textChangeListeners.remove(listener);
}

P<IFrailEnum> CEditField::getTextChangeListeners() const
{
    return m_textChangeListeners.getEnum();
}

void CEditField::createCore()
{
    createKindCore<ICoreEditFieldFactory>(coreEditFieldFactoryKey, this, m_editFieldCore);
}

void CEditField::deleteCore()
{
    deleteKindCore(m_editFieldCore);
}

}
