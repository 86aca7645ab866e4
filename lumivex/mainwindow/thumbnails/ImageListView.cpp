/*
 * Wraps the item canvas in a scroll panel and passes nearly everything on to it, so that owners
 * deal with one object. Items, selection and callbacks live in the inner window, which the
 * constructor makes and the other methods use without a check. Adding an item or setting its image
 * neither lays out nor redraws.
 */
#include "lumivex/mainwindow/thumbnails/ImageListView.h"

#include "korvo/Cast.h"
#include "korvo/gui/layout/CLayerLayout.h"

namespace lvx {

using korvo::P;
using namespace korvo::gui;

CImageListView::CImageListView() : CScrollPanel(nullptr, nullptr)
{
    // Made first, since the methods below rely on it. The inner window gets a plain pointer back
    // to this view.
    m_innerWindow = korvo::adopt(new CInnerWindow(this));
    const P<IScrollContentPanel> content = getContentPanel();
    content->setLayout(createLayerLayout().get());
    content->addChild(m_innerWindow.get(), nullptr);
    setWheelScrolling(true);
    setHorzScrollFactor(horizontalScrollFactor);
}

CImageListView::~CImageListView() = default;

void CImageListView::setBackgroundImage(IImage* image, const SInsets& insets)
{
    m_innerWindow->setBackgroundImage(image, insets);
}

void CImageListView::setImageAreaBackground(int32_t state, IImage* image, const SInsets& insets)
{
    m_innerWindow->setImageAreaBackground(state, image, insets);
}

void CImageListView::setItemBackground(int32_t state, IImage* image, const SInsets& insets)
{
    m_innerWindow->setItemBackground(state, image, insets);
}

void CImageListView::setImageAreaMargins(const SInsets& margins)
{
    m_innerWindow->setImageAreaMargins(margins);
}

void CImageListView::setItemMargins(const SInsets& margins)
{
    m_innerWindow->setItemMargins(margins);
}

// The new item has an empty rectangle until the next layout. The index answered holds only until
// the array is sorted or emptied.
int32_t CImageListView::addItem(const korvo::String& text, korvo::IBase* object)
{
    const P<korvo::IArray>& items = getItems();
    items->add(korvo::adopt(new CItem(text, P<korvo::IBase>(object))).get());
    return items->getSize() - 1;
}

void CImageListView::setItemImage(int32_t index, IImage* image)
{
    // No new layout is needed: item sizes do not depend on the image.
    m_innerWindow->itemAt(index).image = image;
}

P<IImage> CImageListView::getItemImage(int32_t index) const
{
    return m_innerWindow->itemAt(index).image;
}

P<korvo::IBase> CImageListView::getItemObject(int32_t index) const
{
    return m_innerWindow->itemAt(index).object;
}

void CImageListView::getVisibleItems(const korvo::CRect& rect, int32_t& first, int32_t& count) const
{
    m_innerWindow->getVisibleItems(rect, first, count);
}

void CImageListView::ensureItemVisible(int32_t index)
{
    // Uses the rectangle of the last layout, so after adding or sorting items the layout must run
    // before this call.
    ensureVisible(m_innerWindow->itemAt(index).rectangle);
}

void CImageListView::setSelectedIndex(int32_t index)
{
    m_innerWindow->setSelectedIndex(index);
}

int32_t CImageListView::getSelectedIndex() const
{
    return m_innerWindow->getSelectedIndex();
}

korvo::CCallbackRecord*& CImageListView::getSelectionCallbacks()
{
    return m_innerWindow->getSelectionCallbacks();
}

int32_t CImageListView::compareItems(const P<korvo::IBase>* a, const P<korvo::IBase>* b, void* caseSensitive)
{
    const korvo::String& first = korvo::mustCast<CItem>(a->get())->text;
    const korvo::String& second = korvo::mustCast<CItem>(b->get())->text;
    // Captions that differ only in case, such as "Sea" and "sea", compare as equal unless the flag
    // is given and true.
    if (caseSensitive && *static_cast<const bool*>(caseSensitive))
        return first->compare(second, 0, -1);
    return first->compareIgnoreCase(second, 0, -1);
}

}
