// Construction, teardown and the window's own state: text, colours, flags,
// sequence, font, cursor, tool tip, user data, value list, menu and the
// core objects.
#include "korvo/gui/window/CWindow.h"

namespace korvo::gui {

CWindow::CWindow(const IValueList* properties, IWindowSystem* windowSystem)
    : CLayoutGroup(PFrail<ILayoutGroup>(), PFrail<ILayout>(), PFrail<ILayoutParams>())
    , m_text(String::emptyUTF8())
    , m_children(newArrayObject())
    , m_zOrder(newArrayObject())
    , m_windowSystem(windowSystem)
    , m_toolTipText(String::emptyUTF8())
    , m_keyTriggers(newArrayObject())
{
    // A missing property counts as true, so only an explicit false hides or disables the window.
    if (properties) {
        if (!properties->getBool(String::fromLatin1Literal("visible"), true) && m_bVisible) {
            m_bVisible = false;
            notifyVisibilityListeners();
        }
        if (!properties->getBool(String::fromLatin1Literal("enabled"), true))
            m_bEnabled = false;
        // A copy is kept, so later changes to the caller's list don't reach this window.
        m_properties = properties->clone();
    }
}

CWindow::~CWindow()
{
    // Does nothing if the window was disposed earlier, since m_bDisposed is then set.
    CWindow::dispose();
    // The list may outlive the window, as getValueList hands out references, and it doesn't keep
    // its listeners alive; left registered, it would call a window that is gone.
    if (m_valueList)
        m_valueList->removeValueListListener(this);
    clearCallbacks(m_mouseWheelCallbacks);
    clearCallbacks(m_keyCallbacks);
}

void CWindow::dispose()
{
    if (m_bDisposed)
        return;
    // Marked first, so a destruct listener that disposes the window again
    // changes nothing.
    m_bDisposed = true;
    const P<IWindow> self(this);
    // Listeners hear first, while children, parent and menu are still in place. self holds the
    // window when leaving the parent drops a reference.
    notifyDestructListeners();
    removeAllChildren();
    removeFromParent();
    setMenu(nullptr);
    CLayoutGroup::dispose();
}

void CWindow::setup(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                    const IValueList*)
{
    // Layout parameters and text are set before the parent takes the window in, so addChild finds
    // them ready. With no parent the window stays unattached.
    if (layoutParams)
        setLayoutParams(layoutParams);
    setText(text);
    if (parent)
        parent->addChild(this, group);
}

void CWindow::setText(const String& text)
{
    // The core, if there is one, is told first and the value is then kept here, so it can be read
    // without a core. Many setters below follow the same pattern.
    if (m_core)
        m_core->setText(text);
    m_text = text;
}

String CWindow::getText()
{
    // The core's text counts as the current one, so m_text is refreshed from it; without a core
    // the last stored text is returned.
    if (m_core)
        m_text = m_core->getText();
    return m_text;
}

void CWindow::setTextStyles(IBase* textStyles)
{
    if (m_core)
        m_core->setTextStyles(textStyles);
    m_textStyles = textStyles;
}

P<IBase> CWindow::getTextStyles() const
{
    return m_textStyles;
}

void CWindow::setTextColor(CColor color)
{
    doSetTextColor(color);
}

void CWindow::resetTextColor()
{
    doResetTextColor();
}

bool CWindow::getTextColor(CColor& color) const
{
    return doGetTextColor(color);
}

void CWindow::setBackColor(CColor color)
{
    doSetBackColor(color);
}

void CWindow::resetBackColor()
{
    doResetBackColor();
}

bool CWindow::getBackColor(CColor& color) const
{
    return doGetBackColor(color);
}

void CWindow::doSetTextColor(CColor color)
{
    if (m_core)
        m_core->setTextColor(color);
    m_textColor = color;
    m_bTextColorUnset = false;
}

void CWindow::doResetTextColor()
{
    if (m_core)
        m_core->resetTextColor();
    // The old colour stays in m_textColor, but the flag makes doGetTextColor report none.
    m_bTextColorUnset = true;
}

bool CWindow::doGetTextColor(CColor& color) const
{
    // With no colour set, color is left untouched, so callers must check the return value before
    // using it.
    if (m_bTextColorUnset)
        return false;
    color = m_textColor;
    return true;
}

void CWindow::doSetBackColor(CColor color)
{
    if (m_core)
        m_core->setBackColor(color);
    m_backColor = color;
    m_bBackColorUnset = false;
}

void CWindow::doResetBackColor()
{
    if (m_core)
        m_core->resetBackColor();
    m_bBackColorUnset = true;
}

bool CWindow::doGetBackColor(CColor& color) const
{
    if (m_bBackColorUnset)
        return false;
    color = m_backColor;
    return true;
}

void CWindow::setVisible(bool visible)
{
    // Listeners hear only of real changes, and m_bVisible is set before they are called, so
    // isVisible already gives them the new value.
    if (visible == m_bVisible)
        return;
    if (m_core)
        m_core->setVisible(visible);
    m_bVisible = visible;
    notifyVisibilityListeners();
}

bool CWindow::isVisible() const
{
    return m_bVisible;
}

bool CWindow::isShowing() const
{
    // Stricter than isVisible: there must also be a core that reports itself as showing.
    return m_bVisible && m_core && m_core->isShowing();
}

void CWindow::setEnabled(bool enabled)
{
    if (m_core)
        m_core->setEnabled(enabled);
    m_bEnabled = enabled;
}

bool CWindow::isEnabled() const
{
    return m_bEnabled;
}

void CWindow::setFocus()
{
    // Only passes the wish on; m_bHasFocus isn't set here, so hasFocus need not be true straight
    // after.
    if (m_core)
        m_core->setFocus();
}

bool CWindow::hasFocus() const
{
    return m_bHasFocus;
}

void CWindow::setWindowSequence(IWindowSequence* sequence)
{
    if (m_core)
        m_core->setWindowSequence(sequence);
    m_windowSequence = sequence;
}

P<IWindowSequence> CWindow::getWindowSequence() const
{
    return m_windowSequence;
}

PC<IWindow> CWindow::getNextInSequenceConst() const
{
    // Without a sequence there are no neighbours and the result is null.
    return m_windowSequence ? m_windowSequence->getNextConst(this) : PC<IWindow>();
}

P<IWindow> CWindow::getNextInSequence()
{
    return m_windowSequence ? m_windowSequence->getNext(this) : P<IWindow>();
}

PC<IWindow> CWindow::getPreviousInSequenceConst() const
{
    return m_windowSequence ? m_windowSequence->getPreviousConst(this) : PC<IWindow>();
}

P<IWindow> CWindow::getPreviousInSequence()
{
    return m_windowSequence ? m_windowSequence->getPrevious(this) : P<IWindow>();
}

void CWindow::redraw(const CRect* rect, bool flag)
{
    if (m_core)
        m_core->redraw(rect, flag);
}

void CWindow::invalidate(const CRect* rect, bool flag)
{
    if (m_core)
        m_core->invalidate(rect, flag);
}

void CWindow::update()
{
    if (m_core)
        m_core->update();
}

void CWindow::setFont(IFont* font)
{
    if (m_core)
        m_core->setFont(font);
    m_font = font;
}

P<IFont> CWindow::getFont() const
{
    return m_font;
}

P<IFont> CWindow::getDefaultFont() const
{
    return m_core ? m_core->getDefaultFont() : P<IFont>();
}

CSize CWindow::getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const
{
    return m_core ? m_core->getTextExtent(text, font, flags) : CSize{};
}

void CWindow::setUserData(IBase* userData)
{
    m_userData = userData;
}

P<IBase> CWindow::getUserData() const
{
    return m_userData;
}

void CWindow::setAcceptFiles(bool accept)
{
    if (m_core)
        m_core->setAcceptFiles(accept);
    m_bAcceptFiles = accept;
}

bool CWindow::getAcceptFiles() const
{
    return m_bAcceptFiles;
}

void CWindow::setMenu(IWindowMenu* menu)
{
    // Held from the start, because menu may be the one already set, and dropping the old reference
    // could otherwise free it.
    const P<IWindowMenu> newMenu(menu);
    if (m_core)
        m_core->setMenu(menu);
    // The old menu is unlinked before the new one is linked. If both are the same menu, it is
    // cleared and then set again, so it ends up linked to this window.
    if (const P<IWindowMenu> oldMenu = std::move(m_menu))
        oldMenu->clearWindow(this);
    m_menu = newMenu;
    if (newMenu)
        newMenu->setWindow(this);
    // The core hears twice: setMenu before the links change, and attachMenu once m_menu and the
    // menu's window are in place. menu may be null, as in dispose.
    if (m_core)
        m_core->attachMenu(menu);
}

PC<IWindowMenu> CWindow::getMenuConst() const
{
    return m_menu;
}

P<IWindowMenu> CWindow::getMenu()
{
    return m_menu;
}

void CWindow::setCursor(IMouseCursor* cursor)
{
    if (m_core)
        m_core->setCursor(cursor);
    m_cursor = cursor;
}

P<IMouseCursor> CWindow::getCursor() const
{
    return m_cursor;
}

void CWindow::setToolTipText(const String& text)
{
    if (m_core)
        m_core->setToolTipText(text);
    m_toolTipText = text;
}

String CWindow::getToolTipText() const
{
    return m_toolTipText;
}

P<IBase> CWindow::queryCoreObject(String key)
{
    return doQueryCoreObject(std::move(key));
}

void CWindow::queryCoreObjectInto(const String& key, P<IBase>& object)
{
    doQueryCoreObjectInto(key, object);
}

P<IBase> CWindow::doQueryCoreObject(String key)
{
    P<IBase> object;
    if (m_core)
        m_core->queryObjectInto(key, object);
    return object;
}

void CWindow::doQueryCoreObjectInto(const String& key, P<IBase>& object)
{
    // Cleared first, so a caller's old object doesn't pass for an answer when there is no core.
    object = nullptr;
    if (m_core)
        m_core->queryObjectInto(key, object);
}

PC<IValueList> CWindow::getValueListConst() const
{
    return PC<IValueList>(valueList());
}

P<IValueList> CWindow::getValueList()
{
    return P<IValueList>(valueList());
}

IObservableValueList* CWindow::valueList() const
{
    // Made on first use, also through the const getter, which is why a const method creates it and
    // casts const away for the listener.
    if (!m_valueList) {
        m_valueList = createObservableValueList();
        // Not kept: the list must not keep its window alive.
        m_valueList->addValueListListener(const_cast<CWindow*>(this));
    }
    return m_valueList.get();
}

void CWindow::valueChanged(IObservableValueList* list, const String& name)
{
    // Events from lists other than this window's own are ignored.
    if (list == m_valueList.get())
        propertyChanged(name);
}

void CWindow::valueAdded(IObservableValueList* list, const String& name)
{
    if (list == m_valueList.get())
        propertyAdded(name);
}

void CWindow::valueRemoved(IObservableValueList* list, const String& name)
{
    if (list == m_valueList.get())
        propertyRemoved(name);
}

void CWindow::valuesCleared(IObservableValueList* list)
{
    if (list == m_valueList.get())
        propertiesCleared();
}

void CWindow::propertyChanged(const String& name)
{
    // Here a change goes only to the core; with no core nothing happens.
    if (m_core)
        m_core->propertyChanged(name);
}

void CWindow::propertyAdded(const String& name)
{
    if (m_core)
        m_core->propertyAdded(name);
}

void CWindow::propertyRemoved(const String& name)
{
    if (m_core)
        m_core->propertyRemoved(name);
}

void CWindow::propertiesCleared()
{
    if (m_core)
        m_core->propertiesCleared();
}

const IValueList* CWindow::getProperties() const
{
    // No reference is added, so the pointer is good only while the window keeps its copy. It is
    // null if the window has none.
    return m_properties.get();
}

}
