// The page of a tab view (TabView.h). A new page's window is a plain canvas
// window, hidden. The page points at its view without a reference; the
// view holds the page.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/widgets/TabView.h"

namespace korvo::gui {

class CTabViewPage : public CObject, public virtual ITabViewPage {
public:
    explicit CTabViewPage(const String& text);

    void setID(const String& id) override;
    String getID() const override;
    void setText(const String& text) override;
    String getText() const override;
    P<IWindow> getWindow() const override;
    void setAttachedObject(IBase* object) override;
    P<IBase> getAttachedObject() const override;
    P<ITabView> getTabView() const override;
    void setTabView(ITabView* view) override;
    void clearTabView(ITabView* view) override;

private:
    String m_id = String::emptyUTF8();
    String m_text;
    P<IWindow> m_window;
    ITabView* m_view = nullptr;
    P<IBase> m_attachedObject;
};

}
