/*
 * Shows text in a static control and tells the layout how high it is when wrapped to a given
 * width. The height depends on the width, so it is settled in two steps: invalidateLayout reports
 * the heights as open, and updateLayout marks them as set once the layout has a width.
 * getSizeLimit then counts the wrapped lines and keeps the height for each limit type until the
 * width changes or the layout is invalidated.
 */
#include "korvo/gui/native/controls/CoreTextArea.h"

#include "StaticAlignment.h"
#include "WrappedLineCount.h"
#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/controls/ControlMeasures.h"
#include "korvo/windows/WideText.h"

namespace korvo::gui::win32 {

P<CCoreTextArea> CCoreTextArea::create(ITextArea* front, IWin32WindowSystem* windowSystem)
{
    return createControlCore<CCoreTextArea>(front, windowSystem,
                                            SControlClass{WC_STATICW, SS_NOPREFIX | SS_NOTIFY, 0});
}

CCoreTextArea::CCoreTextArea(ITextArea* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
{
    CCoreTextArea::setTextAlignment(front->getTextAlignment());
}

void CCoreTextArea::setTextAlignment(int32_t alignment)
{
    if (m_window)
        applyAlignment(m_window, alignment, withTextAreaAlignment);
}

int32_t CCoreTextArea::getTextAlignment() const
{
    return m_window ? alignmentOfControl(m_window) : textAlignLeft;
}

void CCoreTextArea::invalidateLayout()
{
    CCoreWindow::invalidateLayout();
    for (SCachedLimit& limit : m_limits) {
        limit.size.widthSet = true;
        limit.size.heightSet = false;
        limit.computed = false;
    }
    // Matches no real width, so the next updateLayout takes the layout's width as new.
    m_layoutWidth = -1;
}

bool CCoreTextArea::updateLayout(bool)
{
    const SLayoutSize layoutSize = getLayoutSize();
    // A height worked out for another width would have the wrong number of lines.
    if (layoutSize.width != m_layoutWidth) {
        for (SCachedLimit& limit : m_limits)
            limit.computed = false;
        m_layoutWidth = layoutSize.width;
    }
    if (!layoutSize.widthSet)
        return false;
    // True goes back only when a height was newly marked, so a second call without
    // invalidateLayout in between returns false.
    bool heightsMarked = false;
    for (SCachedLimit& limit : m_limits) {
        if (!limit.size.heightSet) {
            limit.size.heightSet = true;
            heightsMarked = true;
        }
    }
    return heightsMarked;
}

SLayoutSize CCoreTextArea::getSizeLimit(int32_t type)
{
    // Also keeps other types from being used as an index into m_limits.
    if (type != sizeTypeMinimum && type != sizeTypePreferred)
        return unlimitedSize();
    SCachedLimit& limit = m_limits[type];
    if (!limit.computed) {
        limit.size.height = wrappedTextHeight(getLayoutSize().width);
        limit.computed = true;
    }
    return SLayoutSize{0, limit.size.height, limit.size.widthSet, limit.size.heightSet};
}

int32_t CCoreTextArea::wrappedTextHeight(int32_t width) const
{
    const HDC dc = m_window ? GetWindowDC(m_window) : nullptr;
    if (!dc)
        return 0;
    // The device context does not come with the control's font, so it is selected for measuring
    // and the previous one put back before the release.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(m_window, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const std::u16string text = korvo::win32::wideTextOf(getText());
    const int32_t lines = countWrappedLines(text, width, [dc](std::u16string_view piece) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, piece.data(), static_cast<int>(piece.size()), &extent);
        return static_cast<int32_t>(extent.cx);
    });
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(m_window, dc);
    // Three lines at a text height of 16 give 48.
    return lines * metrics.tmHeight;
}

}
