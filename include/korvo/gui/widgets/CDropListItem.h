// The entry of a drop list (DropList.h). It points at its list without a
// reference; the list holds the entry.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/widgets/DropList.h"

namespace korvo::gui {

class CDropListItem : public CObject, public virtual IDropListItem {
public:
    explicit CDropListItem(const String& text);

    void setText(const String& text) override;
    String getText() const override;
    void setAttachedObject(IBase* object) override;
    P<IBase> getAttachedObject() const override;
    void setUserObject(IBase* object) override;
    P<IBase> getUserObject() const override;
    P<IDropList> getDropList() const override;
    void setDropList(IDropList* list) override;
    void clearDropList(IDropList* list) override;

private:
    String m_text;
    P<IBase> m_attachedObject;
    P<IBase> m_userObject;
    IDropList* m_list = nullptr;
};

}
