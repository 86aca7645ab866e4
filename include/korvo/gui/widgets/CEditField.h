// A one-line text input (EditField.h). It keeps its read-only flag and its
// text-change listeners while it has no core; the core copies them when it
// is made and calls the listeners itself.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/P.h"
#include "korvo/gui/widgets/CTextDisplay.h"
#include "korvo/gui/widgets/EditField.h"

namespace korvo::gui {

class CEditField : public CTextDisplay, public virtual IEditField {
public:
    CEditField(const IValueList* properties, IWindowSystem* windowSystem);
    // As the first form, then setup with the other arguments.
    CEditField(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
               const IValueList* properties, IWindowSystem* windowSystem);
    ~CEditField() override;
    CEditField(const CEditField&) = delete;
    CEditField& operator=(const CEditField&) = delete;

    void setReadOnly(bool readOnly) override;
    bool isReadOnly() const override;
    void addTextChangeListener(IEditFieldTextChangeListener* listener) override;
    void addKeptTextChangeListener(IEditFieldTextChangeListener* listener) override;
    bool removeTextChangeListener(IEditFieldTextChangeListener* listener) override;
    P<IFrailEnum> getTextChangeListeners() const override;

protected:
    void createCore() override;
    void deleteCore() override;

    // For a derived kind's createCore: the reference its core goes into.
    P<ICoreEditField>& editFieldCore() { return m_editFieldCore; }

private:
    P<ICoreEditField> m_editFieldCore;
    TFrailArray<IEditFieldTextChangeListener> m_textChangeListeners;
    bool m_readOnly = false;
};

}
