/*
 * Runs a multi-line text control on top of CTextField by creating a text area core and handing
 * that same core to the base class.
 */
#include "korvo/gui/widgets/CTextArea.h"

#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CTextArea::CTextArea(const IValueList* properties, IWindowSystem* windowSystem)
    : CTextField(properties, windowSystem)
{
}

CTextArea::CTextArea(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                     const IValueList* properties, IWindowSystem* windowSystem)
    : CTextArea(properties, windowSystem)
{
    CTextField::setup(text, parent, group, layoutParams, properties);
}

CTextArea::~CTextArea()
{
    CWindow::dispose();
}

void CTextArea::createCore()
{
    createKindCore<ICoreTextAreaFactory>(coreTextAreaFactoryKey, this, m_textAreaCore);
    // CTextField's methods work through its own core pointer, so without this call an alignment
    // change would not reach the area core.
    setTextFieldCore(m_textAreaCore.get());
}

void CTextArea::deleteCore()
{
    // The base lets go first, while m_textAreaCore still refers to the core.
    CTextField::deleteCore();
    m_textAreaCore = nullptr;
}

}
