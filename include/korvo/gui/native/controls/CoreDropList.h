// The native core of a drop list: a "COMBOBOX" drop-down list with one
// entry per item of the front, in the front's order, and no data of its
// own. The user's choice reaches the front through setSelectedIndex. The
// window's height includes the drop-down list (20 font heights more than
// the layout asked for), so the core answers the size and the rectangle
// that the layout gave it, not the window's. The front is not retained.
// GUI thread only.
#pragma once

#include "korvo/gui/native/CoreWindow.h"
#include "korvo/gui/native/controls/ControlCoreFactory.h"
#include "korvo/gui/widgets/DropList.h"

namespace korvo::gui::win32 {

class CCoreDropList : public CCoreWindow, public virtual ICoreDropList {
public:
    // The drop-down list's room, in font heights.
    static constexpr int32_t listRoomInFontHeights = 20;

    static P<CCoreDropList> create(IDropList* front, IWin32WindowSystem* windowSystem);

    CCoreDropList(IDropList* front, IWin32WindowSystem* windowSystem, HWND window);

    // ICoreDropList.
    void itemInserting(int32_t index, IDropListItem* item) override;
    void itemInserted(int32_t index, IDropListItem* item) override;
    void itemRemoving(IDropListItem* item, int32_t index) override;
    void itemRemoved(IDropListItem* item, int32_t index) override;
    void allItemsRemoving() override;
    void allItemsRemoved() override;
    // The front's answer from its own list.
    int32_t indexOfItem(IDropListItem* item) override;
    void setSelectedIndex(int32_t index) override;
    void itemChanged(IDropListItem* item) override;

    // The layout's size and rectangle, kept apart from the window's.
    void setSize(CSize size) override;
    CSize getSize() const override;
    void setRect(const CRect& rect) override;
    CRect getRect() const override;

    // The widest item text by the font height, in the drop-list frame.
    SLayoutSize getSizeLimit(int32_t type) override;
    CSize clientToWindowLimitSize(CSize size) const override;

protected:
    bool onCommandReflected(LRESULT& result, UINT code, UINT id) override;

private:
    int32_t fontHeight() const;
    // Hands the control's selection to the front.
    void reportSelection();

    IDropList* m_dropList;
    CRect m_layoutRect;
};

using CCoreDropListFactory = TControlCoreFactory<ICoreDropListFactory, CCoreDropList>;

}
