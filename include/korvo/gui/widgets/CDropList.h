// The drop list front (DropList.h): a text display that owns its entries in
// order and the selected index (-1 while none is selected).
#pragma once

#include "korvo/Array.h"
#include "korvo/FrailArray.h"
#include "korvo/P.h"
#include "korvo/gui/widgets/CTextDisplay.h"
#include "korvo/gui/widgets/DropList.h"

#include <cstdint>

namespace korvo::gui {

class CDropList : public CTextDisplay, public virtual IDropList {
public:
    CDropList(const IValueList* properties, IWindowSystem* windowSystem);
    ~CDropList() override;
    CDropList(const CDropList&) = delete;
    CDropList& operator=(const CDropList&) = delete;

    using CWindow::addItem;
    using CWindow::removeItem;

    P<IDropListItem> createItem(const String& text) override;
    void addItem(IDropListItem* item) override;
    void insertItem(int32_t index, IDropListItem* item) override;
    void removeItemAt(int32_t index) override;
    void removeItem(IDropListItem* item) override;
    void removeAllListItems() override;
    int32_t getListItemCount() const override;
    P<IDropListItem> getListItem(int32_t index) const override;
    P<IEnum> getItems() const override;
    int32_t indexOfItem(IDropListItem* item) override;
    void setSelectedItem(IDropListItem* item) override;
    void setSelectedIndex(int32_t index) override;
    P<IDropListItem> getSelectedItem() const override;
    int32_t getSelectedIndex() const override;
    void itemChanged(IDropListItem* item) override;
    void addKeptSelectionListener(IDropListSelectionListener* listener) override;
    void addSelectionListener(IDropListSelectionListener* listener) override;
    bool removeSelectionListener(IDropListSelectionListener* listener) override;
    P<IFrailEnum> getSelectionListeners() const override;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    // Newest first, each with this list.
    void notifySelectionListeners();

    P<ICoreDropList> m_dropListCore;
    P<CArray> m_items = newArrayObject();
    int32_t m_selectedIndex = -1;
    TFrailArray<IDropListSelectionListener> m_selectionListeners;
    // Set while indexOfItem waits for the core, which may ask back.
    bool m_bAskingCore = false;
};

}
