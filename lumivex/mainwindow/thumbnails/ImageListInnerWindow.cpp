/*
 * Places captioned thumbnails in rows, paints those that meet the clip and keeps one selected
 * index. The item rectangles are the shared state: layoutItems writes them when the window gets
 * its layout position, and painting, hit testing and redrawing read them, so they are out of date
 * after items are added or sorted until the next layout. The height reported to the layout comes
 * from columnsForWidth, which must wrap exactly as layoutItems does. A click goes through
 * mouseButton to setSelectedIndex, which redraws the items concerned and then runs the selection
 * callbacks.
 */
#include "lumivex/mainwindow/thumbnails/ImageListInnerWindow.h"

#include "lumivex/mainwindow/thumbnails/ImageListView.h"

#include "korvo/Cast.h"
#include "korvo/gui/draw/FocusFrame.h"

#include <algorithm>
#include <utility>

namespace lvx {

using korvo::CPoint;
using korvo::CRect;
using korvo::CSize;
using korvo::P;
using namespace korvo::gui;

namespace {

// Used by both getItemSize and paintCaption: if one left it out, the caption's rectangle would no
// longer be as high as the text.
constexpr int32_t captionGap = 2;
constexpr korvo::CColor listTextBlack{0};

// Draws nothing without an image, so a background that was not set, or was set to null, is left
// out.
void paintBordered(IDraw& draw, const CRect& rect, const CImageListInnerWindow::SBorderedImage& background)
{
    if (background.image)
        CImagePainter().paintBordered(draw, rect, *background.image, background.insets);
}

// The text as it is when it fits the width, else its longest start that
// fits with "..." after it.
korvo::String fittedCaption(IDraw& draw, const korvo::String& text, int32_t width)
{
    if (draw.getTextExtent(text).width <= width)
        return text;
    const auto cut = [&](int32_t kept) { return korvo::concatLatin1(text.substring(0, kept), "..."); };
    // A binary search: fitting is a length that fits with the dots (or 0, which is not measured),
    // tooLong one that does not. With 8 characters of which 5 fit, it tries 4 (fits), 6 (too wide)
    // and 5 (fits), and stops at 5 and 6. A text of one character skips the loop and becomes the
    // dots alone.
    int32_t fitting = 0;
    int32_t tooLong = text.length();
    while (tooLong - fitting > 1) {
        const int32_t middle = fitting + (tooLong - fitting) / 2;
        if (draw.getTextExtent(cut(middle)).width <= width)
            fitting = middle;
        else
            tooLong = middle;
    }
    return cut(fitting);
}

}

// The window is its own painter and listener. The destructor takes back each registration made
// here, so a new one needs its counterpart there.
CImageListInnerWindow::CImageListInnerWindow(CImageListView* owner)
    : CCanvasWindow(nullptr, nullptr)
    , m_owner(owner)
    , m_items(korvo::newArray())
{
    setDoubleBuffered(true);
    setPainter(this);
    addMouseButtonListener(this);
    addFocusListener(this);
}

CImageListInnerWindow::~CImageListInnerWindow()
{
    removeFocusListener(this);
    removeMouseButtonListener(this);
    setPainter(nullptr);
    korvo::clearCallbacks(m_selectionCallbacks);
}

// The index must lie within the array. The reference is good only while the item lives, so do not
// keep it across a change of the list.
CImageListItem& CImageListInnerWindow::itemAt(int32_t index) const
{
    return *korvo::mustCast<CImageListItem>(m_items->getAt(index));
}

void CImageListInnerWindow::setBackgroundImage(IImage* image, const SInsets& insets)
{
    m_background = {P<IImage>(image), insets};
}

void CImageListInnerWindow::setImageAreaBackground(int32_t state, IImage* image, const SInsets& insets)
{
    // Only 0 and 1 are valid: at() throws std::out_of_range for others, a negative state included,
    // as the cast turns it into a huge value.
    m_imageAreaBackgrounds.at(static_cast<size_t>(state)) = {P<IImage>(image), insets};
}

void CImageListInnerWindow::setItemBackground(int32_t state, IImage* image, const SInsets& insets)
{
    m_itemBackgrounds.at(static_cast<size_t>(state)) = {P<IImage>(image), insets};
}

// Depends on the margins, the font and the fixed thumbnail box but on no item, so all items are
// equally large and a thumbnail that arrives later moves nothing. With margins of 0 and a text
// height of 14, an item is 80 wide and 80 + 14 + 2 = 96 high.
CSize CImageListInnerWindow::getItemSize() const
{
    const int32_t captionHeight = getTextExtent(korvo::String("A"), korvo::PFrail<IFont>(), 0).height;
    return {m_itemMargins.left + m_imageAreaMargins.left + m_thumbnailSize.width + m_imageAreaMargins.right
                + m_itemMargins.right,
            m_itemMargins.top + m_imageAreaMargins.top + m_thumbnailSize.height + m_imageAreaMargins.bottom
                + m_itemMargins.bottom + captionHeight + captionGap};
}

void CImageListInnerWindow::layoutItems()
{
    const int32_t width = getSize().width;
    const CSize item = getItemSize();
    int32_t x = m_spacing.width;
    int32_t y = m_spacing.height;
    for (int32_t i = 0; i < m_items->getSize(); ++i) {
        itemAt(i).rectangle = {x, y, item.width, item.height};
        x += item.width + m_spacing.width;
        // Tested after an item is placed, so a row gets at least one item however narrow the
        // window is. An exact fit of the next item and its spacing wraps too.
        if (x + item.width + m_spacing.width >= width) {
            y += item.height + m_spacing.height;
            x = m_spacing.width;
        }
    }
}

int32_t CImageListInnerWindow::columnsForWidth(int32_t width) const
{
    // The layout starts a new row once x + w + sx >= width, with x at
    // sx + k (w + sx) after k items.
    const CSize item = getItemSize();
    const int32_t step = item.width + m_spacing.width;
    // The smallest k with k * step >= needed is the column count, hence the division that rounds
    // up. For w = 100, sx = 10 and a width of 350, needed is 230 and step 110, so (230 + 109) /
    // 110 gives 3; the layout places items at 10, 120 and 230 and wraps because 340 + 110 reaches
    // 350.
    const int32_t needed = width - item.width - 2 * m_spacing.width;
    if (step <= 0 || needed <= 0)
        return 1;
    return std::max(1, (needed + step - 1) / step);
}

int32_t CImageListInnerWindow::getHeightForWidth(int32_t width) const
{
    const int32_t count = m_items->getSize();
    const int32_t columns = columnsForWidth(width);
    const int32_t rows = (count + columns - 1) / columns;
    // One spacing above each row and one below the last: 7 items in 3 columns make 3 rows, so 3
    // item heights and 4 spacings. An empty list still gets one spacing.
    return rows * getItemSize().height + (rows + 1) * m_spacing.height;
}

void CImageListInnerWindow::getVisibleItems(const CRect& rect, int32_t& first, int32_t& count) const
{
    first = -1;
    count = 0;
    for (int32_t i = 0; i < m_items->getSize(); ++i) {
        const CRect& item = itemAt(i).rectangle;
        // Stopping here is right only while the tops do not decrease with the index, as
        // layoutItems leaves them.
        if (item.y >= rect.y + rect.height)
            break;
        if (item.y + item.height > rect.y && CRect::overlaps(item, rect)) {
            if (first < 0)
                first = i;
            // Up to the last item that overlaps: a narrow rectangle over two
            // rows meets items that are not next to each other.
            count = i - first + 1;
        }
    }
}

void CImageListInnerWindow::setSelectedIndex(int32_t index)
{
    if (index == m_selectedIndex)
        return;
    // Stored before the redraws and callbacks, so a callback that asks for the selection gets the
    // new one. The previous index must still name an item; an owner that has emptied the list
    // calls forgetSelection before it selects again.
    const int32_t previous = std::exchange(m_selectedIndex, index);
    if (previous != -1)
        redrawItem(previous);
    if (index != -1)
        redrawItem(index);
    // The owner may go in a callback.
    const P<CImageListView> owner(m_owner);
    korvo::callCallbacks(m_selectionCallbacks, owner.get());
}

void CImageListInnerWindow::redrawItem(int32_t index)
{
    const CRect rect = itemAt(index).rectangle;
    redraw(&rect, false);
}

// Draws from back to front: the window's background, the items, then the focus frame, so that no
// item covers the frame.
void CImageListInnerWindow::paint(ICanvasWindow*, IDraw* draw)
{
    paintBordered(*draw, getClientRect(), m_background);
    const CRect clip = draw->getClipRect();
    int32_t first = 0;
    int32_t count = 0;
    getVisibleItems(clip, first, count);
    for (int32_t i = first; i >= 0 && i < first + count; ++i) {
        const CImageListItem& item = itemAt(i);
        // In rows of three, a clip over the second column of the first two rows gives first 1 and
        // count 4; items 2 and 3 lie outside it and are skipped here.
        if (CRect::overlaps(item.rectangle, clip))
            paintItem(*draw, item, i == m_selectedIndex);
    }
    if (hasFocus()) {
        korvo::CColor color = listTextBlack;
        m_owner->getTextColor(color);
        draw->setColor(color);
        drawFocusFrame(*draw, focusedArea());
    }
}

CRect CImageListInnerWindow::focusedArea() const
{
    // The owner empties the array itself, so the index can point past the end; the frame then
    // falls back to the window.
    return m_selectedIndex >= 0 && m_selectedIndex < m_items->getSize() ? itemAt(m_selectedIndex).rectangle
                                                                        : getClientRect();
}

void CImageListInnerWindow::focusChanged(IWindow*)
{
    const bool focused = hasFocus();
    if (focused == m_focusShown)
        return;
    m_focusShown = focused;
    // The same area in which paint draws the frame, so gaining and losing the focus both refresh
    // the right place.
    const CRect area = focusedArea();
    redraw(&area, false);
}

void CImageListInnerWindow::paintItem(IDraw& draw, const CImageListItem& item, bool selected) const
{
    const CRect& rect = item.rectangle;
    // An item has an empty rectangle until its first layout.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    paintBordered(draw, rect, m_itemBackgrounds[selected ? 1 : 0]);
    // Keeps the full height of the thumbnail box whatever the picture's shape, so the captions of
    // a row stay level.
    const CRect imageArea{rect.x + m_itemMargins.left, rect.y + m_itemMargins.top,
                          rect.width - m_itemMargins.left - m_itemMargins.right,
                          m_imageAreaMargins.top + m_thumbnailSize.height + m_imageAreaMargins.bottom};
    if (item.image)
        paintThumbnail(draw, item, imageArea, selected);
    paintCaption(draw, item, imageArea, selected);
}

void CImageListInnerWindow::paintThumbnail(IDraw& draw, const CImageListItem& item, const CRect& imageArea,
                                           bool selected) const
{
    const CSize box = m_thumbnailSize;
    const CPoint corner{imageArea.x + m_imageAreaMargins.left, imageArea.y + m_imageAreaMargins.top};
    const CSize size = item.image->getSize();
    if (size.width <= 0 || size.height <= 0 || box.width <= 0 || box.height <= 0)
        return;
    const double boxAspect = static_cast<double>(box.width) / box.height;
    const double imageAspect = static_cast<double>(size.width) / size.height;
    CRect picture;
    // The picture fills the box in one direction and is centred in the other. In a box of 80 x 80,
    // a picture of 400 x 200 becomes 80 x 40, moved down by 20, and one of 200 x 400 becomes 40 x
    // 80, moved right by 20. Small pictures are enlarged in the same way.
    if (boxAspect < imageAspect) {
        const auto height = static_cast<int32_t>(box.width / imageAspect);
        picture = {corner.x, corner.y + (box.height - height) / 2, box.width, height};
    } else {
        const auto width = static_cast<int32_t>(imageAspect * box.height);
        picture = {corner.x + (box.width - width) / 2, corner.y, width, box.height};
    }
    // The background surrounds the scaled picture, not the whole image area: for the 80 x 40
    // picture it is 40 plus the margins high.
    const CRect frame{picture.x - m_imageAreaMargins.left, picture.y - m_imageAreaMargins.top,
                      picture.width + m_imageAreaMargins.left + m_imageAreaMargins.right,
                      picture.height + m_imageAreaMargins.top + m_imageAreaMargins.bottom};
    paintBordered(draw, frame, m_imageAreaBackgrounds[selected ? 1 : 0]);
    draw.drawImageScaled(picture, item.image.get(), nullptr);
}

void CImageListInnerWindow::paintCaption(IDraw& draw, const CImageListItem& item, const CRect& imageArea,
                                         bool selected) const
{
    const CRect& rect = item.rectangle;
    // The height is what getItemSize added for the text: with margins of 0 and an item height of
    // 96, 96 - 80 - 2 = 14.
    const CRect caption{rect.x + m_itemMargins.left, imageArea.y + imageArea.height + captionGap, imageArea.width,
                        rect.height - m_itemMargins.top - m_itemMargins.bottom - imageArea.height - captionGap};
    korvo::CColor color = listTextBlack;
    // A selected caption stays black whatever text colour the list view has.
    if (!selected)
        m_owner->getTextColor(color);
    draw.setColor(color);
    const korvo::String text = fittedCaption(draw, item.text, caption.width);
    // Even the dots alone may be too wide: then the start shows.
    const double horizontal = draw.getTextExtent(text).width > caption.width ? 0.0 : 0.5;
    draw.drawTextInRect(caption, text, horizontal, 0.0, true);
}

// The first item that contains the position is selected; a click between items keeps the selection
// and only takes the focus.
void CImageListInnerWindow::mouseButton(IMouseButtonEvent* event)
{
    const CPoint position = event->getPosition();
    for (int32_t i = 0; i < m_items->getSize(); ++i) {
        if (rectContainsPoint(position, itemAt(i).rectangle)) {
            setSelectedIndex(i);
            break;
        }
    }
    setFocus();
}

// The heights count as not set until doUpdateLayout meets a known width again, and the cached
// width of -1 makes it drop the computed sizes.
void CImageListInnerWindow::doInvalidateLayout()
{
    CCanvasWindow::doInvalidateLayout();
    for (SSizeLimitCache& cache : m_sizeLimits) {
        cache.computed = false;
        cache.size.widthSet = true;
        cache.size.heightSet = false;
    }
    m_cachedWidth = -1;
}

bool CImageListInnerWindow::doUpdateLayout(bool force)
{
    const bool changed = CCanvasWindow::doUpdateLayout(force);
    const SLayoutSize layout = getLayoutSize();
    if (layout.width != m_cachedWidth) {
        for (SSizeLimitCache& cache : m_sizeLimits)
            cache.computed = false;
        m_cachedWidth = layout.width;
    }
    bool flagSet = false;
    if (layout.widthSet) {
        for (const int32_t type : {sizeTypeMinimum, sizeTypePreferred}) {
            SLayoutSize& size = m_sizeLimits[static_cast<size_t>(type)].size;
            // Only the first pass after an invalidation finds a height not set and reports a
            // change; later passes answer what the base class says.
            flagSet = flagSet || !size.heightSet;
            size.heightSet = true;
        }
    }
    return changed || flagSet;
}

SLayoutSize CImageListInnerWindow::doGetSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return {-1, -1, true, true};
    if (type != sizeTypeMinimum && type != sizeTypePreferred)
        return CCanvasWindow::doGetSizeLimit(type);
    SSizeLimitCache& cache = m_sizeLimits[static_cast<size_t>(type)];
    if (!cache.computed) {
        // The canvas asks for no width of its own, only for the height its rows need at the width
        // the layout gave it.
        cache.size.width = 0;
        cache.size.height = getHeightForWidth(getLayoutSize().width);
        cache.computed = true;
    }
    return cache.size;
}

void CImageListInnerWindow::doSetLayoutPosition(CPoint position)
{
    CCanvasWindow::doSetLayoutPosition(position);
    // Must follow the base call, so that the items are placed for the window's size as it is after
    // the move.
    layoutItems();
}

}
