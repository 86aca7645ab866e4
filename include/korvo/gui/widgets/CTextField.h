// A one-line text for the user to read (TextField.h). It keeps its
// alignment while it has no core; its core reads it when it is made.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/widgets/CTextDisplay.h"
#include "korvo/gui/widgets/TextField.h"

#include <cstdint>

namespace korvo::gui {

class CTextField : public CTextDisplay, public virtual ITextField {
public:
    CTextField(const IValueList* properties, IWindowSystem* windowSystem);
    // As the first form, then setup with the other arguments.
    CTextField(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
               const IValueList* properties, IWindowSystem* windowSystem);
    ~CTextField() override;
    CTextField(const CTextField&) = delete;
    CTextField& operator=(const CTextField&) = delete;

    // Takes the alignment from the integer property "textAlign" (0 when the
    // properties hold none) before the window's own set-up.
    void setup(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
               const IValueList* properties) override;

    void setTextAlignment(int32_t alignment) override;
    int32_t getTextAlignment() const override;

protected:
    void createCore() override;
    void deleteCore() override;

    // For a derived kind's createCore: its core, seen as a text field core.
    void setTextFieldCore(ICoreTextField* core);

private:
    P<ICoreTextField> m_textFieldCore;
    int32_t m_textAlignment = textAlignLeft;
};

}
