// A text for the user to read over several lines: a text field whose core
// is a text area core (TextField.h).
#pragma once

#include "korvo/P.h"
#include "korvo/gui/widgets/CTextField.h"
#include "korvo/gui/widgets/TextField.h"

namespace korvo::gui {

class CTextArea : public CTextField, public virtual ITextArea {
public:
    CTextArea(const IValueList* properties, IWindowSystem* windowSystem);
    // As the first form, then setup with the other arguments.
    CTextArea(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
              const IValueList* properties, IWindowSystem* windowSystem);
    ~CTextArea() override;
    CTextArea(const CTextArea&) = delete;
    CTextArea& operator=(const CTextArea&) = delete;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    P<ICoreTextArea> m_textAreaCore;
};

}
