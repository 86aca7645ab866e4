/*
 * Supplies the text a skin layer shows, along with its styles. A localized text for the key comes
 * first, and the window's or the page's own text is used when there is none. The styles pointer
 * may be null; when given, it is written on each path, so nothing stale stays in it.
 */
#include "korvo/Cast.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/skinned/LayerState.h"

namespace korvo::gui::skin {

CWindowTextSource::CWindowTextSource(const PFrail<IWindow>& window) : m_window(window)
{
}

String CWindowTextSource::getText(const String& key, const String& defaultText, P<ITextStyles>* styles)
{
    String text = localize(key, defaultText);
    if (!text.isNull()) {
        // The window's styles belong to its own text, so a localized one goes without.
        if (styles)
            *styles = nullptr;
        return text;
    }
    text = m_window->getText();
    if (styles) {
        // Styles left from an earlier text would split this one wrongly.
        P<ITextStyles> own(cast<ITextStyles>(m_window->getTextStyles().get()));
        *styles = own && own->isCompatibleWithText(text) ? own : nullptr;
    }
    return text;
}

CTabTextSource::CTabTextSource(const P<ITabViewPage>& page) : m_page(page)
{
}

String CTabTextSource::getText(const String& key, const String& defaultText, P<ITextStyles>* styles)
{
    if (styles)
        *styles = nullptr;
    String text = localize(key, defaultText);
    return text.isNull() ? m_page->getText() : text;
}

}
