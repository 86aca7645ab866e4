/*
 * Turns the edit field core into a multi-line one and converts line ends between its callers and
 * the control. The Win32 edit control breaks lines at a carriage return and line feed pair, while
 * the text given out by getText() has single line feeds. setText() converts on the way in and
 * getText() on the way out.
 */
#include "korvo/gui/native/controls/CoreEditArea.h"

#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/windows/WideText.h"

namespace korvo::gui::win32 {

namespace {

std::u16string withPairedLineEnds(std::u16string_view text)
{
    std::u16string paired;
    paired.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        // "a\nb" becomes "a\r\nb", while a line feed that already follows a carriage return gets
        // no second one. Text that is already paired passes through unchanged.
        if (text[at] == u'\n' && (at == 0 || text[at - 1] != u'\r'))
            paired.push_back(u'\r');
        paired.push_back(text[at]);
    }
    return paired;
}

std::u16string withSingleLineFeeds(std::u16string_view text)
{
    std::u16string single;
    single.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        // Drops a carriage return only when a line feed comes right after it; a lone one, also at
        // the very end, stays in the text.
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
            continue;
        single.push_back(text[at]);
    }
    return single;
}

}

P<CCoreEditArea> CCoreEditArea::create(IEditArea* front, IWin32WindowSystem* windowSystem)
{
    return createControlCore<CCoreEditArea>(
        front, windowSystem, SControlClass{WC_EDITW, WS_VSCROLL | ES_AUTOVSCROLL | ES_MULTILINE, WS_EX_CLIENTEDGE});
}

CCoreEditArea::CCoreEditArea(IEditArea* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreEditField(front, windowSystem, window)
{
    // Sets the text through this class's conversion, so the control starts with paired line ends.
    CCoreEditArea::setText(front->getText());
}

void CCoreEditArea::setText(const String& text)
{
    const std::u16string paired = withPairedLineEnds(korvo::win32::wideTextOf(text));
    CCoreWindow::setText(String::fromWideCount(paired.data(), static_cast<int32_t>(paired.size())));
}

String CCoreEditArea::getText() const
{
    const std::u16string single = withSingleLineFeeds(korvo::win32::wideTextOf(CCoreWindow::getText()));
    return String::fromWideCount(single.data(), static_cast<int32_t>(single.size()));
}

}
