// The check box front. It keeps the checked state and tells its own state
// listeners of every change, newest first; registrations are mirrored into
// the core, which only shows the state and reports clicks to setChecked.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/P.h"
#include "korvo/gui/widgets/CTextDisplay.h"
#include "korvo/gui/widgets/CheckBox.h"

namespace korvo::gui {

class CCheckBox : public CTextDisplay, public virtual ICheckBox {
public:
    CCheckBox(const IValueList* properties, IWindowSystem* windowSystem);
    ~CCheckBox() override;
    CCheckBox(const CCheckBox&) = delete;
    CCheckBox& operator=(const CCheckBox&) = delete;

    void setChecked(bool checked) override;
    bool isChecked() const override;
    void addKeptStateListener(ICheckBoxStateListener* listener) override;
    void addStateListener(ICheckBoxStateListener* listener) override;
    bool removeStateListener(ICheckBoxStateListener* listener) override;
    P<IFrailEnum> getStateListeners() const override;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    P<ICoreCheckBox> m_core;
    bool m_bChecked = false;
    TFrailArray<ICheckBoxStateListener> m_listeners;
};

}
