// The canvas inside the thumbnail list's scroll panel: it holds the items,
// lays them out in rows that wrap at its width, reports its height for a
// width to the scroll panel, paints the items that meet the clip and turns
// mouse presses into a selection. While it has the focus, a dotted frame
// runs inside the selected item (inside the window when none is selected).
//
// Layout of one item (w x h), items sx apart and sy apart in rows that
// start sx from the left and sy from the top:
//
//   item margin | image-area margin | thumbnail | image-area margin | item margin
//   below the image area: 2 pixels, then the caption (the height of "A").
//
// The list view makes and owns it; it points at the list view without a
// reference. It paints itself and listens to its own mouse. GUI thread
// only.
#pragma once

#include "lumivex/mainwindow/thumbnails/ImageListItem.h"

#include "korvo/Array.h"
#include "korvo/Callbacks.h"
#include "korvo/gui/image/ImagePainter.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/window/MouseListeners.h"
#include "korvo/gui/window/WindowListeners.h"

#include <array>
#include <cstdint>

namespace lvx {

class CImageListView;

class CImageListInnerWindow : public korvo::gui::CCanvasWindow,
                              public virtual korvo::gui::ICanvasWindowPainter,
                              public virtual korvo::gui::IMouseButtonListener,
                              public virtual korvo::gui::IWindowFocusListener {
public:
    // A picture with its scale insets (corners and edges not stretched).
    struct SBorderedImage {
        korvo::P<korvo::gui::IImage> image;
        korvo::gui::SInsets insets;
    };

    explicit CImageListInnerWindow(CImageListView* owner);
    ~CImageListInnerWindow() override;

    // The items in display order (CImageListItem); the owner empties and
    // sorts the array itself.
    const korvo::P<korvo::IArray>& getItems() const { return m_items; }
    CImageListItem& itemAt(int32_t index) const;

    void setBackgroundImage(korvo::gui::IImage* image, const korvo::gui::SInsets& insets);
    // state 0 normal, 1 selected.
    void setImageAreaBackground(int32_t state, korvo::gui::IImage* image, const korvo::gui::SInsets& insets);
    void setItemBackground(int32_t state, korvo::gui::IImage* image, const korvo::gui::SInsets& insets);
    void setImageAreaMargins(const korvo::gui::SInsets& margins) { m_imageAreaMargins = margins; }
    void setItemMargins(const korvo::gui::SInsets& margins) { m_itemMargins = margins; }

    korvo::CSize getItemSize() const;
    // Places every item for the window's current width.
    void layoutItems();
    int32_t getHeightForWidth(int32_t width) const;
    // The items from the first one that overlaps the rectangle to the last
    // one that does (first -1 and count 0 when none).
    void getVisibleItems(const korvo::CRect& rect, int32_t& first, int32_t& count) const;

    // Redraws the old and the new selected item and calls the selection
    // callbacks; nothing when unchanged. -1 selects none.
    void setSelectedIndex(int32_t index);
    int32_t getSelectedIndex() const { return m_selectedIndex; }
    // No item selected, without redrawing or calling back (the owner
    // empties the list).
    void forgetSelection() { m_selectedIndex = -1; }
    korvo::CCallbackRecord*& getSelectionCallbacks() { return m_selectionCallbacks; }

    void paint(korvo::gui::ICanvasWindow* window, korvo::gui::IDraw* draw) override;
    void mouseButton(korvo::gui::IMouseButtonEvent* event) override;
    void focusChanged(korvo::gui::IWindow* window) override;

protected:
    void doInvalidateLayout() override;
    bool doUpdateLayout(bool force) override;
    korvo::gui::SLayoutSize doGetSizeLimit(int32_t type) override;
    void doSetLayoutPosition(korvo::CPoint position) override;

private:
    struct SSizeLimitCache {
        bool computed = false;
        korvo::gui::SLayoutSize size{0, 0, true, true};
    };

    // How many items the layout puts in one row of the width (at least 1).
    int32_t columnsForWidth(int32_t width) const;
    void paintItem(korvo::gui::IDraw& draw, const CImageListItem& item, bool selected) const;
    void paintThumbnail(korvo::gui::IDraw& draw, const CImageListItem& item, const korvo::CRect& imageArea,
                        bool selected) const;
    void paintCaption(korvo::gui::IDraw& draw, const CImageListItem& item, const korvo::CRect& imageArea,
                      bool selected) const;
    void redrawItem(int32_t index);
    // Where the focus frame runs: the selected item, else the window.
    korvo::CRect focusedArea() const;

    CImageListView* m_owner;
    std::array<SSizeLimitCache, korvo::gui::sizeTypeCount> m_sizeLimits;
    int32_t m_cachedWidth = -1;
    korvo::P<korvo::IArray> m_items;
    SBorderedImage m_background;
    std::array<SBorderedImage, 2> m_imageAreaBackgrounds;
    std::array<SBorderedImage, 2> m_itemBackgrounds;
    korvo::gui::SInsets m_imageAreaMargins;
    korvo::gui::SInsets m_itemMargins;
    korvo::CSize m_thumbnailSize{80, 80};
    korvo::CSize m_spacing{10, 10};
    int32_t m_selectedIndex = -1;
    // The focus as the last focus change found it: a repeated notice redraws nothing.
    bool m_focusShown = false;
    korvo::CCallbackRecord* m_selectionCallbacks = nullptr;
};

}
