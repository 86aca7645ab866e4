// The push button front. It keeps the press listeners and callbacks and
// mirrors listener registrations into its core; the core calls both when
// the user presses the button, or when the front is pressed in the user's
// place.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/FrailArray.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/widgets/CTextDisplay.h"

namespace korvo::gui {

class CButton : public CTextDisplay, public virtual IButton {
public:
    CButton(const IValueList* properties, IWindowSystem* windowSystem);
    // As above, then setup with the text, parent, group and parameters.
    CButton(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
            const IValueList* properties, IWindowSystem* windowSystem);
    ~CButton() override;
    CButton(const CButton&) = delete;
    CButton& operator=(const CButton&) = delete;

    CCallbackRecord*& getCallbacks() override;
    void addKeptButtonListener(IButtonListener* listener) override;
    void addButtonListener(IButtonListener* listener) override;
    bool removeButtonListener(IButtonListener* listener) override;
    P<IFrailEnum> getButtonListeners() const override;
    void press() override;

protected:
    void createCore() override;
    void deleteCore() override;

    // For a derived kind's createCore: its core, viewed as a button's.
    void setButtonCore(ICoreButton* core) { m_core = core; }

private:
    P<ICoreButton> m_core;
    TFrailArray<IButtonListener> m_listeners;
    CCallbackRecord* m_callbacks = nullptr;
};

}
