// An empty layout item that only takes room: a fixed size, or a GUI size
// measured for the window above it. It tells destruct listeners (such as
// size links aimed at it) when it goes.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/Object.h"
#include "korvo/ObjectDestructListener.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/layout/GUISize.h"
#include "korvo/gui/layout/LayoutItem.h"
#include "korvo/gui/layout/LayoutParams.h"

#include <cstdint>
#include <vector>

namespace korvo::gui {

class CLayoutSpace : public CObject, public virtual ILayoutItem {
public:
    // A fixed size; the parameters may be null.
    CLayoutSpace(int32_t width, int32_t height, ILayoutParams* params);
    explicit CLayoutSpace(IGUISize* guiSize);
    ~CLayoutSpace() override;
    CLayoutSpace(const CLayoutSpace&) = delete;
    CLayoutSpace& operator=(const CLayoutSpace&) = delete;

    void setID(const String& id) override;
    String getID() const override;
    void setPosition(CPoint position) override;
    CPoint getPosition() const override;
    void setSize(CSize size) override;
    CSize getSize() const override;
    void setRect(const CRect& rect) override;
    CRect getRect() const override;
    void invalidateLayout() override;
    bool updateLayout(bool force) override;
    void resetLayout() override;
    void setLayoutPosition(CPoint position) override;
    void setLayoutSize(const SLayoutSize& size) override;
    SLayoutSize getLayoutSize() const override;
    SLayoutSize getSizeLimit(int32_t type) override;
    bool isFlexible() override;
    void fitSize(SLayoutSize& size) override;
    void doLayout() override;
    void raise() override;
    void setLayoutParams(ILayoutParams* params) override;
    PC<ILayoutParams> getLayoutParamsConst() const override;
    P<ILayoutParams> getLayoutParams() override;
    PC<ILayoutGroup> getParentGroupConst() const override;
    P<ILayoutGroup> getParentGroup() override;
    void removeFromGroup() override;
    void setParentGroup(ILayoutGroup* group) override;
    void clearParentGroup(ILayoutGroup* group) override;

    // Told once, from the destructor; not retained.
    void addDestructListener(IObjectDestructListener* listener);
    bool removeDestructListener(IObjectDestructListener* listener);

private:
    String m_id;
    CRect m_rect;
    P<IGUISize> m_guiSize;
    SLayoutSize m_fixedSize;
    SLayoutSize m_layoutSize;
    P<ILayoutParams> m_layoutParams;
    ILayoutGroup* m_parentGroup = nullptr;
    std::vector<IObjectDestructListener*> m_destructListeners;
};

}
