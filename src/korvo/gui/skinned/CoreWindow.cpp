// The skinned core's construction and the state it keeps for its front:
// text, colours, flags, rectangle, font, and the operations it passes to
// its host.
#include "korvo/gui/skinned/CoreWindow.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/skinned/LayerState.h"

namespace korvo::gui::skin {

namespace {

// Held in m_backColor while no colour has been set; getBackColor then returns false and does not
// hand it out.
constexpr CColor defaultBackColor{0x00FFFFFF};

PFrail<IWindow> notKept(IWindow* window)
{
    return PFrail<IWindow>(window, false);
}

}

// The errors name the front: the core is not made, so it cannot stand in
// an error that outlives its constructor.
CCoreWindow::CCoreWindow(IWindow* outerWindow)
    : m_outerWindow(outerWindow)
    , m_layerManager(notKept(outerWindow), adopt<ITextSource>(new CWindowTextSource(notKept(outerWindow))))
{
    // Both checks on the parent come before addChild, so an error thrown by them leaves nothing to
    // undo at the host.
    const P<IWindow> parent = outerWindow->getParent();
    if (!parent)
        throw CInvalidObjectStateError(
            localize(String::fromLatin1Literal("korvo.gui.skin.CCoreWindow.OuterWindowHasNoParent"),
                     String::fromLatin1Literal(
                         "The outer window of a korvo.gui.skin.CCoreWindow must have a parent window.")),
            outerWindow);
    m_parentWindow = parent.get();
    // The host is found through the parent under virtualWindowParentKey. queryObjectInto answers
    // the same key with m_childHost, which is how a skinned window can be a host in its turn.
    P<IBase> hostObject;
    parent->queryCoreObjectInto(String::fromLatin1Literal(virtualWindowParentKey), hostObject);
    m_host = mustCast<IVirtualWindowParent>(hostObject.get());
    if (!m_host)
        throw CInvalidObjectStateError(
            localize(String::fromLatin1Literal("korvo.gui.skin.CCoreWindow.OuterWindowHasNoVirtualWindowParent"),
                     String::fromLatin1Literal("The outer window of a korvo.gui.skin.CCoreWindow must have a parent "
                                               "window that supports the IVirtualWindowParent feature.")),
            outerWindow);

    // Has to come before the steps below: the layers need m_rect, and computeEventFlags needs the
    // listener lists and m_acceptFiles.
    takeOverFrontState();
    // The layers draw at the size taken over until the next one comes.
    m_layerManager.setSize(m_rect.width, m_rect.height);
    m_childHost = adopt(new CVirtualWindowParent(outerWindow, static_cast<IVirtualWindow*>(this)));
    // The host must know the child before flags or focus can be set for it.
    m_host->addChild(outerWindow, this, 0);
    // The destructor does not run for an object whose constructor throws, so its removeChild call
    // has to be made by hand.
    try {
        const uint32_t flags = computeEventFlags();
        if (flags != 0) {
            // Remembers what the host was told, so that updateEventFlags can tell later whether
            // anything changed.
            m_eventFlags = flags;
            m_host->setChildFlags(this, flags);
        }
        if (outerWindow->hasFocus())
            m_host->setFocusChild(this);
    } catch (...) {
        // No core is made: the host must not keep the control.
        m_host->removeChild(this);
        throw;
    }
}

CCoreWindow::~CCoreWindow()
{
    // The host was given a pointer to this core in addChild and must drop it before the core is
    // gone.
    m_host->removeChild(this);
}

void CCoreWindow::takeOverFrontState()
{
    IWindow& front = *m_outerWindow;
    // The front returns false when it has no colour of its own, hence the negation. The field then
    // gets a fixed value instead of whatever the call left in it.
    m_textColorDefault = !front.getTextColor(m_textColor);
    if (m_textColorDefault)
        m_textColor = CColor();
    m_backColorDefault = !front.getBackColor(m_backColor);
    if (m_backColorDefault)
        m_backColor = defaultBackColor;
    m_text = front.getText();
    m_visible = front.isVisible();
    m_enabled = front.isEnabled();
    m_focused = front.hasFocus();
    m_rect = front.getRect();
    m_font = front.getFont();
    m_acceptFiles = front.getAcceptFiles();
    // The lists are filled directly, without updateEventFlags, which would call the host before
    // addChild. The constructor works out the flags once, after all lists are filled.
    m_mouseCrossListeners.addAll(front.enumMouseCrossListeners());
    m_mouseMoveListeners.addAll(front.enumMouseMoveListeners());
    m_mouseButtonListeners.addAll(front.enumMouseButtonListeners());
    m_fileDropListeners.addAll(front.enumFileDropListeners());
}

void CCoreWindow::setText(const String& text)
{
    m_text = text;
}

String CCoreWindow::getText() const
{
    return m_text;
}

void CCoreWindow::setTextStyles(IBase* textStyles)
{
    m_textStyles = textStyles;
}

// Setting a colour ends the default state even if the colour equals the default one, so
// getTextColor returns true from then on.
void CCoreWindow::setTextColor(CColor color)
{
    m_textColor = color;
    m_textColorDefault = false;
    invalidateWhole();
}

void CCoreWindow::resetTextColor()
{
    // Already at the default, so a repaint would show nothing new.
    if (m_textColorDefault)
        return;
    m_textColor = CColor();
    m_textColorDefault = true;
    invalidateWhole();
}

// Returns false and leaves `color` untouched while the default is in use, so callers must test the
// result before reading it.
bool CCoreWindow::getTextColor(CColor& color) const
{
    if (m_textColorDefault)
        return false;
    color = m_textColor;
    return true;
}

void CCoreWindow::setBackColor(CColor color)
{
    m_backColor = color;
    m_backColorDefault = false;
    invalidateWhole();
}

// Works like resetTextColor, except that the stored colour goes back to defaultBackColor.
void CCoreWindow::resetBackColor()
{
    if (m_backColorDefault)
        return;
    m_backColor = defaultBackColor;
    m_backColorDefault = true;
    invalidateWhole();
}

bool CCoreWindow::getBackColor(CColor& color) const
{
    if (m_backColorDefault)
        return false;
    color = m_backColor;
    return true;
}

void CCoreWindow::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    showState(false);
    // Asked for on hiding as well, since the area must then show what lies behind the window.
    invalidateWhole();
}

bool CCoreWindow::isVisible() const
{
    return m_visible;
}

// True only if the window and its parent chain are showing: the parent is asked in turn, and a
// front without a parent counts as not showing. isVisible, in contrast, gives this window's own
// flag alone.
bool CCoreWindow::isShowing() const
{
    const PC<IWindow> parent = m_outerWindow->getParentConst();
    return m_visible && parent && parent->isShowing();
}

void CCoreWindow::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    invalidateWhole();
}

bool CCoreWindow::isEnabled() const
{
    return m_enabled;
}

// Only asks the host for the focus; m_focused is not touched here but in setFocused.
void CCoreWindow::setFocus()
{
    m_host->setFocusChild(this);
}

void CCoreWindow::setWindowSequence(IWindowSequence* sequence)
{
    m_windowSequence = sequence;
}

// The size stays the same, so the layers need no sizeChanged call. The old rectangle is kept
// because the host needs both places, the one left and the one taken.
void CCoreWindow::setPosition(CPoint position)
{
    const CRect oldRect = m_rect;
    m_rect.x = position.x;
    m_rect.y = position.y;
    rectChanged(oldRect);
}

CPoint CCoreWindow::getPosition() const
{
    return {m_rect.x, m_rect.y};
}

void CCoreWindow::setSize(CSize size)
{
    const CRect oldRect = m_rect;
    m_rect.width = size.width;
    m_rect.height = size.height;
    // The layers get the new size before the host hears of the change, so a repaint it starts
    // finds them fitted.
    sizeChanged();
    rectChanged(oldRect);
}

CSize CCoreWindow::getSize() const
{
    return {m_rect.width, m_rect.height};
}

// Calls sizeChanged even if only the position differs, in contrast to setPosition.
void CCoreWindow::setRect(const CRect& rect)
{
    const CRect oldRect = m_rect;
    m_rect = rect;
    sizeChanged();
    rectChanged(oldRect);
}

CRect CCoreWindow::getRect() const
{
    return m_rect;
}

// The position is in the host's coordinates, as m_rect is. With x 10 and width 5 the columns 10 to
// 14 hit and 15 does not; with width 0 the last column would be 9, so nothing hits.
bool CCoreWindow::hitTest(CPoint hostPosition)
{
    return m_rect.x <= hostPosition.x && hostPosition.x <= m_rect.x + m_rect.width - 1 && m_rect.y <= hostPosition.y
        && hostPosition.y <= m_rect.y + m_rect.height - 1;
}

// Starts at zero because client coordinates count from the window's own corner, not from the
// host's.
CRect CCoreWindow::getClientRect() const
{
    return {0, 0, m_rect.width, m_rect.height};
}

// There is no frame around the client area, so both sizes are equal. windowToClientSize,
// getClientOffset and getFrameInset rest on the same rule and must change together with this.
CSize CCoreWindow::clientToWindowSize(CSize size) const
{
    return size;
}

CSize CCoreWindow::clientToWindowLimitSize(CSize size) const
{
    return clientToWindowSize(size);
}

CSize CCoreWindow::windowToClientSize(CSize size) const
{
    return size;
}

CPoint CCoreWindow::getClientOffset(CPoint position) const
{
    return position;
}

CPoint CCoreWindow::getFrameInset() const
{
    return {};
}

void CCoreWindow::raise()
{
    m_host->raiseChild(this);
}

void CCoreWindow::sizeChanged()
{
    m_layerManager.setSize(m_rect.width, m_rect.height);
}

// Must be called after m_rect holds the new values, with the rectangle from before the change.
void CCoreWindow::rectChanged(const CRect& oldRect)
{
    m_host->invalidateRects(this, oldRect, m_rect);
}

void CCoreWindow::invalidateWhole()
{
    // A null rectangle stands for the whole window; the erase flag is ignored by invalidate below.
    invalidate(nullptr, true);
}

// The parent's platform core serves as the host core too, so this and getHostCore follow whatever
// the two methods below return.
PC<ICoreWindow> CCoreWindow::getHostCoreConst() const
{
    return getPlatformCoreConst();
}

P<ICoreWindow> CCoreWindow::getHostCore()
{
    return getPlatformCore();
}

// The parent window found at construction: the front leaves it only with
// its core.
PC<ICoreWindow> CCoreWindow::getPlatformCoreConst() const
{
    return m_parentWindow->getPlatformCoreConst();
}

P<ICoreWindow> CCoreWindow::getPlatformCore()
{
    return m_parentWindow->getPlatformCore();
}

// The host redraws and invalidates without erasing: it paints the area
// whole.
void CCoreWindow::redraw(const CRect* rect, bool)
{
    m_host->redrawChild(this, rect);
}

void CCoreWindow::invalidate(const CRect* rect, bool)
{
    m_host->invalidateChild(this, rect);
}

void CCoreWindow::update()
{
    m_host->updateChild(this);
}

void CCoreWindow::setFont(IFont* font)
{
    m_font = font;
}

P<IFont> CCoreWindow::getFont() const
{
    return m_font;
}

P<IFont> CCoreWindow::getDefaultFont() const
{
    return m_parentWindow->getDefaultFont();
}

// Returns null for a key that queryObjectInto does not know.
P<IBase> CCoreWindow::queryObject(const String& key)
{
    P<IBase> object;
    queryObjectInto(key, object);
    return object;
}

// An unknown key clears `object`, so a caller never goes on with a value it held before the call.
void CCoreWindow::queryObjectInto(const String& key, P<IBase>& object)
{
    if (key == String::fromLatin1Literal(virtualWindowParentKey))
        object = P<IBase>(static_cast<IVirtualWindowParent*>(m_childHost.get()));
    else
        object.reset();
}

void CCoreWindow::setSizeLimits(int32_t, IGUISizeLimits*)
{
}

void CCoreWindow::setCursor(IMouseCursor*)
{
}

void CCoreWindow::setMenu(IWindowMenu*)
{
}

void CCoreWindow::attachMenu(IWindowMenu*)
{
}

void CCoreWindow::propertyChanged(const String&)
{
}

void CCoreWindow::propertyAdded(const String&)
{
}

void CCoreWindow::propertyRemoved(const String&)
{
}

void CCoreWindow::propertiesCleared()
{
}

void CCoreWindow::addRectListener(IWindowRectListener*)
{
}

void CCoreWindow::addKeptRectListener(IWindowRectListener*)
{
}

// The two add methods above keep nothing, so there is never a listener to remove.
bool CCoreWindow::removeRectListener(IWindowRectListener*)
{
    return false;
}

void CCoreWindow::setDragDropTarget(IDragDropTarget*)
{
}

void CCoreWindow::setOwnedDragDropTarget(IDragDropTarget*)
{
}

void CCoreWindow::setToolTipText(const String&)
{
}

}
