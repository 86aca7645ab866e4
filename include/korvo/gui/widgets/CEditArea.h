// A text input over several lines: an edit field whose core is an edit
// area core (EditField.h).
#pragma once

#include "korvo/gui/widgets/CEditField.h"
#include "korvo/gui/widgets/EditField.h"

namespace korvo::gui {

class CEditArea : public CEditField, public virtual IEditArea {
public:
    CEditArea(const IValueList* properties, IWindowSystem* windowSystem);
    ~CEditArea() override;
    CEditArea(const CEditArea&) = delete;
    CEditArea& operator=(const CEditArea&) = delete;

protected:
    void createCore() override;
};

}
