// The list of thumbnails of the current folder: a scroll panel whose
// content is one canvas (CInnerWindow) that holds the items (CItem: a
// thumbnail, its caption and the owner's object), lays them out in rows
// that wrap at the panel's width and turns clicks into a selection.
//
// The list knows nothing of files: the owner adds items with an object of
// its own, sets their thumbnails when they arrive, invalidates the layout
// after a batch, empties and sorts the item array itself (compareItems)
// and listens to the selection and scroll callbacks. Indexes passed in must
// be valid. Nothing here redraws but a change of the selection. GUI thread
// only.
#pragma once

#include "lumivex/mainwindow/thumbnails/ImageListInnerWindow.h"
#include "lumivex/mainwindow/thumbnails/ImageListItem.h"

#include "korvo/Array.h"
#include "korvo/Callbacks.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/image/ImagePainter.h"
#include "korvo/gui/widgets/CScrollPanel.h"

#include <cstdint>

namespace lvx {

class CImageListView : public korvo::gui::CScrollPanel {
public:
    using CItem = CImageListItem;
    using CInnerWindow = CImageListInnerWindow;

    CImageListView();
    ~CImageListView() override;
    CImageListView(const CImageListView&) = delete;
    CImageListView& operator=(const CImageListView&) = delete;

    const korvo::P<CInnerWindow>& getInnerWindow() const { return m_innerWindow; }
    // The items (CItem) in display order.
    const korvo::P<korvo::IArray>& getItems() const { return m_innerWindow->getItems(); }

    void setBackgroundImage(korvo::gui::IImage* image, const korvo::gui::SInsets& insets);
    // state 0 normal, 1 selected.
    void setImageAreaBackground(int32_t state, korvo::gui::IImage* image, const korvo::gui::SInsets& insets);
    void setItemBackground(int32_t state, korvo::gui::IImage* image, const korvo::gui::SInsets& insets);
    void setImageAreaMargins(const korvo::gui::SInsets& margins);
    void setItemMargins(const korvo::gui::SInsets& margins);

    // The layout group's own addItem stays reachable beside the list's.
    using CScrollPanel::addItem;
    // Appends an item without a thumbnail; answers its index. No layout.
    int32_t addItem(const korvo::String& text, korvo::IBase* object);
    void setItemImage(int32_t index, korvo::gui::IImage* image);
    korvo::P<korvo::gui::IImage> getItemImage(int32_t index) const;
    korvo::P<korvo::IBase> getItemObject(int32_t index) const;
    // The items that overlap the rectangle (of the inner window), as a
    // range; first -1 and count 0 when none.
    void getVisibleItems(const korvo::CRect& rect, int32_t& first, int32_t& count) const;
    // Scrolls the least distance that shows the item.
    void ensureItemVisible(int32_t index);
    void setSelectedIndex(int32_t index);
    int32_t getSelectedIndex() const;
    // Called with the list view after each change of the selection.
    korvo::CCallbackRecord*& getSelectionCallbacks();

    // An array sort function over CItems: their captions over the whole
    // length, ignoring case unless `caseSensitive` points at true (null:
    // ignoring case). CCastError for an element that is no CItem.
    static int32_t compareItems(const korvo::P<korvo::IBase>* a, const korvo::P<korvo::IBase>* b,
                                void* caseSensitive);

    // The horizontal line step, as a fraction of the view.
    static constexpr double horizontalScrollFactor = 0.3;

private:
    korvo::P<CInnerWindow> m_innerWindow;
};

}
