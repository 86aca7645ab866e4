/*
 * Keeps the text alignment of a text field and passes it to the platform core while there is one.
 * The value is stored in the window as well, so it can be read without a core. A derived class may
 * supply its own core through setTextFieldCore in place of the one that createCore makes here.
 */
#include "korvo/gui/widgets/CTextField.h"

#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CTextField::CTextField(const IValueList* properties, IWindowSystem* windowSystem)
    : CTextDisplay(properties, windowSystem)
{
}

CTextField::CTextField(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                       const IValueList* properties, IWindowSystem* windowSystem)
    : CTextField(properties, windowSystem)
{
    CTextField::setup(text, parent, group, layoutParams, properties);
}

CTextField::~CTextField()
{
    // Disposing here, before the base destructors run, lets virtual calls made by dispose still
    // reach CTextField. A CTextArea has called dispose once already by this point, so it must bear
    // being repeated.
    CWindow::dispose();
}

void CTextField::setup(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                       const IValueList* properties)
{
    // Without properties the present alignment stays. With them, textAlignLeft is the fallback for
    // a missing entry.
    if (properties)
        setTextAlignment(properties->getInt(String::fromLatin1Literal("textAlign"), textAlignLeft));
    CTextDisplay::setup(text, parent, group, layoutParams, properties);
}

void CTextField::setTextAlignment(int32_t alignment)
{
    if (m_textFieldCore)
        m_textFieldCore->setTextAlignment(alignment);
    m_textAlignment = alignment;
}

int32_t CTextField::getTextAlignment() const
{
    return m_textAlignment;
}

void CTextField::createCore()
{
    createKindCore<ICoreTextFieldFactory>(coreTextFieldFactoryKey, this, m_textFieldCore);
}

void CTextField::deleteCore()
{
    deleteKindCore(m_textFieldCore);
}

void CTextField::setTextFieldCore(ICoreTextField* core)
{
    m_textFieldCore = core;
}

}
