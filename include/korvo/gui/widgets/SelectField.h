// Radio-style select fields. Of the fields that share one select group (a
// window sequence) at most one is selected: selecting one deselects the
// selected others first. The front does the grouping; its core shows the
// state and passes the user's click to setSelected. The callbacks run after
// each change of the selected state, newest first.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/widgets/TextDisplay.h"

namespace korvo::gui {

class IWindowSequence;

class ISelectField : public virtual ITextDisplay {
public:
    // Null leaves the field on its own. A selected field deselects the
    // selected fields of its new group.
    virtual void setSelectGroup(IWindowSequence* group) = 0;
    virtual P<IWindowSequence> getSelectGroup() = 0;
    virtual P<IWindowSequence> getSelectGroupConst() const = 0;
    // Nothing happens when the state is unchanged.
    virtual void setSelected(bool selected) = 0;
    virtual bool isSelected() const = 0;
    virtual CCallbackRecord*& getCallbacks() = 0;
};

// A new core reads the front's state (isSelected).
class ICoreSelectField : public virtual ICoreTextDisplay {
public:
    virtual void setSelected(bool selected) = 0;
    virtual bool isSelected() const = 0;
};

// Registered under "korvo.gui.CoreSelectFieldFactory".
class ICoreSelectFieldFactory : public virtual IBase {
public:
    virtual P<ICoreSelectField> create(ISelectField* front, const IValueList* properties) = 0;
};

}
