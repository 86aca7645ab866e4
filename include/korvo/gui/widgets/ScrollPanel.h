// A window that shows a region larger than itself: a content panel that
// scrolls both ways and, above it, a top panel (a header) that scrolls only
// sideways with it. The user puts windows into the two sub-panels, sizes
// the content panel through its size limits and hears of every change of
// the scroll position through the scroll callbacks.
//
//   scroll panel's client area
//   +--------------------------+
//   | top panel at (-x, 0)     |
//   +--------------------------+
//   | content panel at         |  scroll position (x, y): the content
//   | (-x, top height - y)     |  point shown at the view's top-left
//   +--------------------------+
//
// The front keeps the mode, the position, the step factors and the wheel
// flag; its core draws the scroll bars, turns their input and the wheel's
// into new positions for the front and reports the view: the part of the
// panel below the top panel that the bars leave. GUI thread only.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/window/CoreWindow.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>

namespace korvo::gui {

class IScrollPanel;

// Which directions a scroll panel scrolls in: bit 0 horizontal, bit 1
// vertical.
enum EScrollMode : int32_t {
    scrollModeNone = 0,
    scrollModeHorizontal = 1,
    scrollModeVertical = 2,
    scrollModeBoth = 3,
};

class IScrollSubPanel : public virtual IWindow {
public:
    // The panel the sub-panel belongs to; null once that panel is gone.
    virtual PC<IScrollPanel> getScrollPanelConst() const = 0;
    virtual P<IScrollPanel> getScrollPanel() = 0;
};

class IScrollTopPanel : public virtual IScrollSubPanel {};

class IScrollContentPanel : public virtual IScrollSubPanel {};

class IScrollPanel : public virtual IWindow {
public:
    // An EScrollMode; passed on unchecked.
    virtual void setScrollMode(int32_t mode) = 0;
    virtual int32_t getScrollMode() const = 0;
    // The line steps as fractions of the view's extent.
    virtual void setVertScrollFactor(double factor) = 0;
    virtual double getVertScrollFactor() const = 0;
    virtual void setHorzScrollFactor(double factor) = 0;
    virtual double getHorzScrollFactor() const = 0;
    // Whether the mouse wheel scrolls the content.
    virtual void setWheelScrolling(bool wheelScrolling) = 0;
    virtual bool isWheelScrolling() const = 0;
    // Moves the sub-panels and tells the core and the callbacks; nothing
    // when unchanged. The front does not limit the position: the core's
    // next scroll-bar update pulls one beyond the content back.
    virtual void setScrollPosition(CPoint position) = 0;
    virtual CPoint getScrollPosition() const = 0;
    // The view's size; without a core the panel's own size.
    virtual CSize getViewSize() const = 0;
    // The visible part of the content: the scroll position and the view size.
    virtual CRect getVisibleRect() const = 0;
    // The view's size for a proposed size of the panel, judged with the
    // sub-panels' minimum sizes; without a core the size itself.
    virtual CSize getViewSizeFor(CSize size) const = 0;
    // Scrolls as little as brings the rectangle (content coordinates) into
    // view; when it is larger than the view its left and top edges win.
    virtual void ensureVisible(const CRect& rect) = 0;
    virtual PC<IScrollContentPanel> getContentPanelConst() const = 0;
    virtual P<IScrollContentPanel> getContentPanel() = 0;
    virtual PC<IScrollTopPanel> getTopPanelConst() const = 0;
    virtual P<IScrollTopPanel> getTopPanel() = 0;
    // Called with the panel after every change of the scroll position,
    // newest first.
    virtual CCallbackRecord*& getScrollCallbacks() = 0;
};

class ICoreScrollPanel : public virtual ICoreWindow {
public:
    // Takes the mode and brings the bars up to date.
    virtual void setScrollMode(int32_t mode) = 0;
    // Moves the bars' thumbs; the front has moved the sub-panels already.
    virtual void setScrollPosition(CPoint position) = 0;
    // Recompute the line step from the front's factor and the view.
    virtual void setHorzScrollFactor(double factor) = 0;
    virtual void setVertScrollFactor(double factor) = 0;
    virtual void setWheelScrolling(bool wheelScrolling) = 0;
    // The panel's size less the top panel's height and the bars the
    // sub-panels' present sizes need.
    virtual CSize getViewSize() const = 0;
    // The same for a proposed size, with the sub-panels' minimum sizes.
    virtual CSize getViewSizeFor(CSize size) const = 0;
    // Steps, ranges and visibility of the bars from the content's size and
    // the view; pulls a position beyond the content back through the front.
    virtual void updateScrollBars() = 0;
};

class ICoreScrollSubPanel : public virtual ICoreWindow {};

class ICoreScrollTopPanel : public virtual ICoreScrollSubPanel {};

class ICoreScrollContentPanel : public virtual ICoreScrollSubPanel {};

// Registered under "korvo.gui.CoreScrollPanelFactory" (GuiKeys.h).
class ICoreScrollPanelFactory : public virtual IBase {
public:
    virtual P<ICoreScrollPanel> create(IScrollPanel* front, const IValueList* properties) = 0;
};

// Registered under "korvo.gui.CoreScrollTopPanelFactory".
class ICoreScrollTopPanelFactory : public virtual IBase {
public:
    virtual P<ICoreScrollTopPanel> create(IScrollTopPanel* front, const IValueList* properties) = 0;
};

// Registered under "korvo.gui.CoreScrollContentPanelFactory".
class ICoreScrollContentPanelFactory : public virtual IBase {
public:
    virtual P<ICoreScrollContentPanel> create(IScrollContentPanel* front, const IValueList* properties) = 0;
};

}
