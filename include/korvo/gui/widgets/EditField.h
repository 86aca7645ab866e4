// Text the user types: the edit field takes one line, the edit area
// several. The typed text is the window text (getText asks the core first).
// The front keeps a read-only flag and the text-change listeners; its core
// copies both when it is made and calls its copy of the listeners, newest
// first, after the text it shows changed. GUI thread only.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/widgets/TextDisplay.h"

namespace korvo::gui {

class IEditField;

class IEditFieldTextChangeListener : public virtual IBase {
public:
    virtual void editFieldTextChanged(IEditField* field) = 0;
};

class IEditField : public virtual ITextDisplay {
public:
    virtual void setReadOnly(bool readOnly) = 0;
    virtual bool isReadOnly() const = 0;
    // Adds to the front's list, then to the core's.
    virtual void addTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    virtual void addKeptTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    // Removes from the core's list, then from the front's; false when the
    // front did not hold it.
    virtual bool removeTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    // The front's list, oldest first.
    virtual P<IFrailEnum> getTextChangeListeners() const = 0;
};

class IEditArea : public virtual IEditField {};

class ICoreEditField : public virtual ICoreTextDisplay {
public:
    // Refuses or allows editing by the user.
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void addTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    virtual void addKeptTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    virtual bool removeTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
};

// Edits several lines.
class ICoreEditArea : public virtual ICoreEditField {};

// Registered under "korvo.gui.CoreEditFieldFactory".
class ICoreEditFieldFactory : public virtual IBase {
public:
    virtual P<ICoreEditField> create(IEditField* front, const IValueList* properties) = 0;
};

// Registered under "korvo.gui.CoreEditAreaFactory".
class ICoreEditAreaFactory : public virtual IBase {
public:
    virtual P<ICoreEditArea> create(IEditArea* front, const IValueList* properties) = 0;
};

}
