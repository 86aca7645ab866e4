/*
 * Draws an owner-drawn push button with a picture, a text or both. With a theme handle in m_theme
 * the visual styles draw frame and text; without one, classic GDI calls do. Painting fills the
 * background, chooses a state, draws the frame, which yields the content rectangle, then the text,
 * the picture and the focus frame. The handle is opened in the constructor, renewed on a theme
 * change and closed with the window. Mouse moves set m_hover and setMouseInside() clears it, each
 * asking for a redraw.
 */
#include "korvo/gui/native/controls/CoreImageButton.h"

#include "korvo/Cast.h"
#include "korvo/gui/draw/FocusFrame.h"
#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/controls/ControlMeasures.h"
#include "korvo/gui/native/draw/DCDraw.h"
#include "korvo/gui/window/WindowSystemTable.h"
#include "korvo/windows/WideText.h"

#include <algorithm>
#include <string>

namespace korvo::gui::win32 {

namespace {

constexpr const char16_t* themeClass = u"Button";
// The part and state numbers are those the visual styles define for the button class, so they
// cannot be renumbered.
constexpr int pushButtonPart = 1;
constexpr int stateNormal = 1;
constexpr int stateHot = 2;
constexpr int statePressed = 3;
constexpr int stateDisabled = 4;
constexpr int stateDefaulted = 5;
// Left-aligned beside a picture; centred without one.
constexpr UINT besidePictureFormat = DT_VCENTER;
constexpr UINT centredFormat = DT_CENTER | DT_VCENTER;
// The gap between the picture and the text.
constexpr int pictureGap = 2;
// A disabled button shows its picture faded into the face.
constexpr double disabledPictureOpacity = 0.35;

// Finds the window system through the global on each call rather than through the button's own
// pointer.
IWin32WindowSystem& themes()
{
    return *mustCast<IWin32WindowSystem>(defaultWindowSystem.get());
}

}

P<CCoreImageButton> CCoreImageButton::create(IImageButton* front, IWin32WindowSystem* windowSystem)
{
    return createControlCore<CCoreImageButton>(front, windowSystem, SControlClass{u"BUTTON", BS_OWNERDRAW, 0});
}

CCoreImageButton::CCoreImageButton(IImageButton* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreButton(front, windowSystem, window)
    , m_image(front->getImage())
{
    openTheme();
}

CCoreImageButton::~CCoreImageButton()
{
    // After onDestroy() the handle is already null and nothing is left to do. Otherwise closing
    // needs the default window system, which is checked first because it may be gone by now.
    if (m_theme && cast<IWin32WindowSystem>(defaultWindowSystem.get()))
        closeTheme();
}

void CCoreImageButton::setImage(IImage* image)
{
    m_image = image;
}

void CCoreImageButton::openTheme()
{
    // The old handle is closed before its only copy is overwritten. The new one is null when no
    // visual style applies, which switches the button to classic drawing.
    if (m_theme)
        closeTheme();
    m_theme = themes().openThemeData(m_window, themeClass);
}

void CCoreImageButton::closeTheme()
{
    themes().closeThemeData(m_theme);
    // Clearing the handle keeps the destructor from closing it a second time after onDestroy().
    m_theme = nullptr;
}

int CCoreImageButton::themeState(UINT itemState) const
{
    // The order of the tests is the order of precedence: disabled, pressed, hot, default. A button
    // pressed under the pointer is both selected and hot, and is drawn pressed.
    if (itemState & ODS_DISABLED)
        return stateDisabled;
    if (itemState & ODS_SELECTED)
        return statePressed;
    if ((itemState & ODS_HOTLIGHT) || m_hover)
        return stateHot;
    if (itemState & ODS_DEFAULT)
        return stateDefaulted;
    return stateNormal;
}

RECT CCoreImageButton::drawFrame(const DRAWITEMSTRUCT& item, int state)
{
    RECT content = item.rcItem;
    if (m_theme) {
        themes().drawThemeBackground(m_theme, item.hDC, pushButtonPart, state, &item.rcItem, nullptr);
        themes().getThemeBackgroundContentRect(m_theme, item.hDC, pushButtonPart, state, &item.rcItem, &content);
        return content;
    }
    UINT frame = DFCS_BUTTONPUSH;
    if (item.itemState & ODS_DISABLED)
        frame |= DFCS_INACTIVE;
    else if (item.itemState & ODS_SELECTED)
        frame |= DFCS_PUSHED;
    else if ((item.itemState & ODS_HOTLIGHT) || m_hover)
        frame |= DFCS_HOT;
    // DrawFrameControl takes a rectangle it may write to, so it gets a copy of the item's.
    RECT bounds = item.rcItem;
    DrawFrameControl(item.hDC, &bounds, DFC_BUTTON, frame);
    // With an edge width of 2, dx is 3, and an item 100 wide has its content from 3 to 97.
    const int dx = GetSystemMetrics(SM_CXEDGE) + 1;
    const int dy = GetSystemMetrics(SM_CYEDGE) + 1;
    return RECT{content.left + dx, content.top + dy, content.right - dx, content.bottom - dy};
}

void CCoreImageButton::drawText(const DRAWITEMSTRUCT& item, const RECT& content, const String& text, int state)
{
    const auto font = reinterpret_cast<HFONT>(SendMessageW(m_window, WM_GETFONT, 0, 0));
    // WM_GETFONT gives null when the control uses the system font; the font already in the device
    // context is then left alone.
    const HGDIOBJ previousFont = font ? SelectObject(item.hDC, font) : nullptr;
    CColor textColor;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    if (disabled)
        textColor = CColor(GetSysColor(COLOR_GRAYTEXT));
    // A disabled button is always grey: getTextColor() is asked only when it is enabled. If that
    // has no colour either, the context keeps its own.
    const bool coloured = disabled || getTextColor(textColor);
    const COLORREF previousColour = coloured ? SetTextColor(item.hDC, textColor.getValue()) : 0;
    const int previousMode = SetBkMode(item.hDC, TRANSPARENT);
    RECT textRect = content;
    UINT format = centredFormat;
    if (m_image) {
        // Leaves room for the picture at the left edge: one 16 wide moves the text 18 to the
        // right.
        textRect.left += m_image->getSize().width + pictureGap;
        format = besidePictureFormat;
    }
    const std::u16string shown = korvo::win32::wideTextOf(text);
    if (m_theme)
        themes().drawThemeText(m_theme, item.hDC, pushButtonPart, state, shown.c_str(),
                               static_cast<int>(shown.size()), format, 0, &textRect);
    else
        DrawTextW(item.hDC, shown.c_str(), static_cast<int>(shown.size()), &textRect, format);
    // The device context belongs to the caller, so mode, colour and font are put back as they
    // were.
    SetBkMode(item.hDC, previousMode);
    if (coloured)
        SetTextColor(item.hDC, previousColour);
    if (previousFont)
        SelectObject(item.hDC, previousFont);
}

bool CCoreImageButton::onDrawItemReflected(LRESULT& result, DRAWITEMSTRUCT* item)
{
    const P<CDCDraw> draw = adopt(new CDCDraw(item->hDC));
    const CRect bounds{item->rcItem.left, item->rcItem.top, item->rcItem.right - item->rcItem.left,
                       item->rcItem.bottom - item->rcItem.top};
    CColor backColor;
    // The fill has to come before the frame, or it would paint over it.
    if (getBackColor(backColor)) {
        const CColor previous = draw->getColor();
        draw->setColor(backColor);
        draw->fillRect(bounds);
        draw->setColor(previous);
    }
    const int state = themeState(item->itemState);
    const RECT content = drawFrame(*item, state);
    const String text = getText();
    if (!text.isEmpty())
        drawText(*item, content, text, state);
    if (m_image) {
        const CRect contentRect{content.left, content.top, content.right - content.left,
                                content.bottom - content.top};
        const CSize picture = m_image->getSize();
        // Centres the picture vertically: 16 high in a content height of 24 starts 4 down. It is
        // centred across only without text; otherwise it stays at the left, where drawText() has
        // left room.
        CPoint at{contentRect.x, contentRect.y + (contentRect.height - picture.height) / 2};
        if (text.isEmpty())
            at.x += (contentRect.width - picture.width) / 2;
        // A picture larger than the content gets a negative offset, and the clip cuts off what
        // would cover the frame.
        draw->pushClipRect(contentRect);
        if (item->itemState & ODS_DISABLED)
            draw->setOpacity(disabledPictureOpacity);
        draw->drawImage(at, m_image.get(), nullptr);
        draw->popClipRect();
    }
    if (item->itemState & ODS_FOCUS) {
        CColor frameColour;
        if (!getTextColor(frameColour))
            frameColour = CColor(GetSysColor(COLOR_BTNTEXT));
        // Undoes the faded opacity that a disabled picture may have left, so the focus frame is
        // drawn in full.
        draw->setOpacity(1.0);
        draw->setColor(frameColour);
        drawFocusFrame(*draw, bounds);
    }
    draw->flush();
    result = 1;
    return true;
}

bool CCoreImageButton::onThemeChanged(LRESULT& result)
{
    openTheme();
    result = 0;
    return true;
}

bool CCoreImageButton::onDestroy(LRESULT& result)
{
    if (m_theme)
        closeTheme();
    return CCoreButton::onDestroy(result);
}

bool CCoreImageButton::onMouseMove(LRESULT& result, UINT keys, CPoint position)
{
    // Only the first move after entering gets in here, so leave tracking is asked for and the
    // button redrawn once per visit. Once setMouseInside() has cleared m_hover, the next move
    // starts this again.
    if (m_theme && !m_hover) {
        m_windowSystem->trackMouseLeave(m_window);
        m_hover = true;
        redraw(nullptr, false);
    }
    return CCoreButton::onMouseMove(result, keys, position);
}

void CCoreImageButton::setMouseInside(bool inside)
{
    if (!inside && m_hover) {
        m_hover = false;
        redraw(nullptr, false);
    }
    CCoreButton::setMouseInside(inside);
}

SLayoutSize CCoreImageButton::getSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return unlimitedSize();
    CSize content = getTextExtent(getText(), PFrail<IFont>(), 0);
    if (m_image) {
        const CSize picture = m_image->getSize();
        // Text and picture stand side by side: a 40 by 16 text with a 24 by 24 picture needs 66 by
        // 24. The gap is counted even when the text is empty.
        content.width += picture.width + pictureGap;
        content.height = std::max(content.height, picture.height);
    }
    return sizeLimitOf(clientToWindowLimitSize(content));
}

CSize CCoreImageButton::clientToWindowLimitSize(CSize size) const
{
    if (!m_theme)
        return withPushButtonFrame(size);
    CSize limit = size;
    const RECT content{0, 0, size.width, size.height};
    // Takes the largest extent over the five states, so the button needs no other size when its
    // state changes. The result starts from the content size and can only grow; a state whose
    // extent cannot be had, shown by a negative result, is passed over.
    for (int state : {stateDefaulted, stateDisabled, stateHot, stateNormal, statePressed}) {
        RECT extent{};
        if (themes().getThemeBackgroundExtent(m_theme, nullptr, pushButtonPart, state, &content, &extent) < 0)
            continue;
        limit.width = std::max<int32_t>(limit.width, extent.right - extent.left);
        limit.height = std::max<int32_t>(limit.height, extent.bottom - extent.top);
    }
    return limit;
}

}
