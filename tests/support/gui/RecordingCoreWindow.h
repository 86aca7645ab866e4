// The core of the fake window system (FakeWindowSystem.h): it does what a
// real core does for its front, minus the screen, and writes every call
// that changes it into the window system's call log, one line each:
//
//   "title setText \"Hello\""
//   "title setRect 0,0,100,20"
//   "title addMouseButtonListener kept"
//
// The first word is the front's ID when the core was made ("window" without
// one). Questions (getters, conversions, measures) write no line; queries
// counts them by operation name.
//
// Like a real core it takes over the front's state when it is made (the
// fields below) and copies the front's mouse, rect, focus and file-drop
// listener lists into lists of its own; the fire operations play the input
// a window system would detect and call those lists, newest first, with the
// front as the event source. Its answers to layout and geometry questions
// are fields a test may set: the frame adds frameExtent to the client size
// and puts the client area at frameInset.
//
// Later kinds derive their recording cores from it and add their typed
// core interface. GUI thread only.
#pragma once

#include "korvo/Array.h"
#include "korvo/Callbacks.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/FrailArray.h"
#include "korvo/Object.h"
#include "korvo/gui/window/CoreWindow.h"
#include "korvo/gui/window/FileDropEvent.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/LazyFrailArray.h"
#include "korvo/gui/window/MouseEvents.h"
#include "korvo/gui/window/Window.h"
#include "korvo/gui/window/WindowSystem.h"
#include "support/StringText.h"
#include "support/gui/CallLog.h"
#include "support/gui/MeasuringFont.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Where a core's window places its children (getClientOffset).
enum class EChildPlacement {
    // In the window's own client area, whose origin is (0, 0): native cores.
    clientArea,
    // In the host window's coordinates, from the window's position on:
    // skinned cores.
    hostCoordinates,
};

// The drag phases fireDrag plays.
enum class EDragPhase { started, moved, ended };

namespace recording {

inline std::string text(korvo::CPoint point)
{
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

inline std::string text(korvo::CSize size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

inline std::string text(const korvo::CRect& rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + ","
        + std::to_string(rect.height);
}

inline std::string text(const korvo::gui::SLayoutSize& size)
{
    return std::to_string(size.width) + (size.widthSet ? "" : "?") + "x" + std::to_string(size.height)
        + (size.heightSet ? "" : "?");
}

inline std::string text(bool flag)
{
    return flag ? "true" : "false";
}

inline std::string quoted(const korvo::String& string)
{
    return string.isNull() ? "<null>" : "\"" + utf8(string) + "\"";
}

inline std::string presence(const void* object)
{
    return object ? "set" : "null";
}

}

class CRecordingCoreWindow : public korvo::CObject, public virtual korvo::gui::ICoreWindow {
public:
    CRecordingCoreWindow(korvo::gui::IWindow* window, const korvo::IValueList* properties,
                         korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : front(window)
        , creationProperties(properties)
        , windowSystem(madeBy)
        , log(std::move(callLog))
        , name(window->getID().isNull() ? "window" : utf8(window->getID()))
    {
        takeOverFrontState();
        log->add(name + " create by " + systemName);
    }
    ~CRecordingCoreWindow() override { log->add(name + " destroy"); }
    CRecordingCoreWindow(const CRecordingCoreWindow&) = delete;
    CRecordingCoreWindow& operator=(const CRecordingCoreWindow&) = delete;

    // The core of a window of the fake window system; null without one.
    static CRecordingCoreWindow* of(korvo::gui::IWindow* window)
    {
        return dynamic_cast<CRecordingCoreWindow*>(window->getPlatformCore().get());
    }

    // Made with; the front is not owned.
    korvo::gui::IWindow* const front;
    const korvo::PC<korvo::IValueList> creationProperties;
    const korvo::P<korvo::gui::IWindowSystem> windowSystem;
    const korvo::P<CCallLog> log;
    const std::string name;

    // What the core shows, taken over from the front and changed by its calls.
    korvo::String text;
    korvo::P<korvo::IBase> textStyles;
    bool textColorSet = false;
    korvo::CColor textColor;
    bool backColorSet = false;
    korvo::CColor backColor;
    bool visible = true;
    bool enabled = true;
    bool focus = false;
    korvo::CRect rect;
    korvo::gui::SLayoutSize layoutSize;
    korvo::P<korvo::gui::IFont> font;
    korvo::P<korvo::gui::IMouseCursor> cursor;
    korvo::P<korvo::gui::IWindowSequence> sequence;
    korvo::P<korvo::gui::IWindowMenu> menu;
    korvo::String toolTipText;
    bool acceptFiles = false;
    korvo::PFrail<korvo::gui::IDragDropTarget> dragDropTarget;
    std::vector<korvo::P<korvo::IKeyTrigger>> keyTriggers;
    korvo::P<korvo::gui::IGUISizeLimits> sizeLimits[korvo::gui::sizeTypeCount];

    // The core's answers.
    korvo::CSize frameExtent;
    korvo::CPoint frameInset;
    EChildPlacement childPlacement = EChildPlacement::clientArea;
    korvo::gui::SLayoutSize sizeLimitAnswers[korvo::gui::sizeTypeCount];
    bool flexible = false;
    // What updateLayout answers, once per call, front first; false when used up.
    std::vector<bool> layoutChanges;
    std::map<std::string, korvo::P<korvo::IBase>> objects;
    mutable std::map<std::string, int> queries;

    // The core's own listener lists.
    korvo::gui::TLazyFrailArray<korvo::gui::IMouseCrossListener> mouseCrossListeners;
    korvo::gui::TLazyFrailArray<korvo::gui::IMouseMoveListener> mouseMoveListeners;
    korvo::gui::TLazyFrailArray<korvo::gui::IMouseDragListener> mouseDragListeners;
    korvo::gui::TLazyFrailArray<korvo::gui::IMouseButtonListener> mouseButtonListeners;
    korvo::gui::TLazyFrailArray<korvo::gui::IFileDropListener> fileDropListeners;
    korvo::gui::TLazyFrailArray<korvo::gui::IWindowFocusListener> focusListeners;
    korvo::gui::TLazyFrailArray<korvo::gui::IWindowRectListener> rectListeners;

    // Input, as the window system would report it.

    // The user edits the text.
    void typeText(const korvo::String& typed) { text = typed; }
    void fireMouseButton(int32_t button, int32_t action, korvo::CPoint position)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseButtonEvent(front, button, action, position));
        mouseButtonListeners.notifyNewestFirst(
            [&](korvo::gui::IMouseButtonListener* listener) { listener->mouseButton(event.get()); });
    }
    void fireMouseMove(korvo::CPoint position)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseMoveEvent(front, position));
        mouseMoveListeners.notifyNewestFirst(
            [&](korvo::gui::IMouseMoveListener* listener) { listener->mouseMoved(event.get()); });
    }
    void fireMouseCross(int32_t kind)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseCrossEvent(front, kind));
        mouseCrossListeners.notifyNewestFirst(
            [&](korvo::gui::IMouseCrossListener* listener) { listener->mouseCrossed(event.get()); });
    }
    void fireDrag(EDragPhase phase, korvo::CPoint start, korvo::CPoint position, int32_t button)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseDragEvent(front, start, position, button));
        mouseDragListeners.notifyNewestFirst([&](korvo::gui::IMouseDragListener* listener) {
            if (phase == EDragPhase::started)
                listener->dragStarted(event.get());
            else if (phase == EDragPhase::moved)
                listener->dragMoved(event.get());
            else
                listener->dragEnded(event.get());
        });
    }
    void fireFilesDropped(korvo::CPoint position, const std::vector<korvo::P<korvo::IURI>>& files)
    {
        const auto event = korvo::adopt(new korvo::gui::CFileDropEvent(front, position, nullptr));
        for (const korvo::P<korvo::IURI>& file : files)
            event->addURI(file.get());
        fileDropListeners.notifyNewestFirst(
            [&](korvo::gui::IFileDropListener* listener) { listener->filesDropped(event.get()); });
    }
    // The window gains or loses the keyboard focus.
    void fireFocus(bool focused)
    {
        focus = focused;
        front->setHasFocus(focused);
        focusListeners.notifyNewestFirst(
            [&](korvo::gui::IWindowFocusListener* listener) { listener->focusChanged(front); });
    }
    // The user moved or sized the window.
    void fireRectChanged(const korvo::CRect& newRect)
    {
        rect = newRect;
        rectListeners.notifyNewestFirst(
            [&](korvo::gui::IWindowRectListener* listener) { listener->rectChanged(front); });
    }
    void fireWheel(double delta, korvo::CPoint position)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseWheelEvent(delta, position, front));
        korvo::callCallbacks(front->getMouseWheelCallbacks(), event.get());
    }
    void fireKey(int32_t action, int32_t key)
    {
        const auto event = korvo::adopt(new korvo::gui::CKeyEvent(front, action, key));
        korvo::callCallbacks(front->getKeyCallbacks(), event.get());
    }

    // ICoreWindow
    void setText(const korvo::String& newText) override
    {
        record("setText " + recording::quoted(newText));
        text = newText;
    }
    korvo::String getText() const override { return query("getText", text); }
    void setTextStyles(korvo::IBase* styles) override
    {
        record("setTextStyles " + recording::presence(styles));
        textStyles = styles;
    }
    void setTextColor(korvo::CColor color) override
    {
        record("setTextColor " + std::to_string(color.getValue()));
        textColor = color;
        textColorSet = true;
    }
    void resetTextColor() override
    {
        record("resetTextColor");
        textColorSet = false;
    }
    bool getTextColor(korvo::CColor& color) const override
    {
        color = textColor;
        return query("getTextColor", textColorSet);
    }
    void setBackColor(korvo::CColor color) override
    {
        record("setBackColor " + std::to_string(color.getValue()));
        backColor = color;
        backColorSet = true;
    }
    void resetBackColor() override
    {
        record("resetBackColor");
        backColorSet = false;
    }
    bool getBackColor(korvo::CColor& color) const override
    {
        color = backColor;
        return query("getBackColor", backColorSet);
    }
    void setVisible(bool flag) override
    {
        record("setVisible " + recording::text(flag));
        visible = flag;
    }
    bool isVisible() const override { return query("isVisible", visible); }
    // Visible together with the parent window, when there is one.
    bool isShowing() const override
    {
        const korvo::PC<korvo::gui::IWindow> parent = front->getParentConst();
        return query("isShowing", visible && (!parent || parent->isShowing()));
    }
    void setEnabled(bool flag) override
    {
        record("setEnabled " + recording::text(flag));
        enabled = flag;
    }
    bool isEnabled() const override { return query("isEnabled", enabled); }
    void setFocus() override
    {
        record("setFocus");
        fireFocus(true);
    }
    void setWindowSequence(korvo::gui::IWindowSequence* newSequence) override
    {
        record("setWindowSequence " + recording::presence(newSequence));
        sequence = newSequence;
    }
    void setPosition(korvo::CPoint position) override
    {
        record("setPosition " + recording::text(position));
        rect.x = position.x;
        rect.y = position.y;
    }
    korvo::CPoint getPosition() const override { return query("getPosition", korvo::CPoint{rect.x, rect.y}); }
    void setSize(korvo::CSize size) override
    {
        record("setSize " + recording::text(size));
        rect.width = size.width;
        rect.height = size.height;
    }
    korvo::CSize getSize() const override { return query("getSize", korvo::CSize{rect.width, rect.height}); }
    void setRect(const korvo::CRect& newRect) override
    {
        record("setRect " + recording::text(newRect));
        rect = newRect;
    }
    korvo::CRect getRect() const override { return query("getRect", rect); }
    korvo::CRect getClientRect() const override
    {
        return query("getClientRect",
                     korvo::CRect{0, 0, rect.width - frameExtent.width, rect.height - frameExtent.height});
    }
    korvo::CSize clientToWindowSize(korvo::CSize size) const override
    {
        return query("clientToWindowSize", grown(size, 1));
    }
    korvo::CSize clientToWindowLimitSize(korvo::CSize size) const override
    {
        return query("clientToWindowLimitSize", grown(size, 1));
    }
    korvo::CSize windowToClientSize(korvo::CSize size) const override
    {
        return query("windowToClientSize", grown(size, -1));
    }
    korvo::CPoint getClientOffset(korvo::CPoint position) const override
    {
        return query("getClientOffset", childPlacement == EChildPlacement::clientArea ? korvo::CPoint{} : position);
    }
    korvo::CPoint getFrameInset() const override { return query("getFrameInset", frameInset); }
    void raise() override { record("raise"); }
    void setSizeLimits(int32_t type, korvo::gui::IGUISizeLimits* limits) override
    {
        record("setSizeLimits " + std::to_string(type) + " " + recording::presence(limits));
        if (korvo::gui::isSizeType(type))
            sizeLimits[type] = limits;
    }
    void setCursor(korvo::gui::IMouseCursor* newCursor) override
    {
        record("setCursor " + recording::presence(newCursor));
        cursor = newCursor;
    }

    void addMouseCrossListener(korvo::gui::IMouseCrossListener* listener) override
    {
        add("addMouseCrossListener", mouseCrossListeners, listener, false);
    }
    void addKeptMouseCrossListener(korvo::gui::IMouseCrossListener* listener) override
    {
        add("addMouseCrossListener", mouseCrossListeners, listener, true);
    }
    bool removeMouseCrossListener(korvo::gui::IMouseCrossListener* listener) override
    {
        return remove("removeMouseCrossListener", mouseCrossListeners, listener);
    }
    void addMouseMoveListener(korvo::gui::IMouseMoveListener* listener) override
    {
        add("addMouseMoveListener", mouseMoveListeners, listener, false);
    }
    void addKeptMouseMoveListener(korvo::gui::IMouseMoveListener* listener) override
    {
        add("addMouseMoveListener", mouseMoveListeners, listener, true);
    }
    bool removeMouseMoveListener(korvo::gui::IMouseMoveListener* listener) override
    {
        return remove("removeMouseMoveListener", mouseMoveListeners, listener);
    }
    void addMouseDragListener(korvo::gui::IMouseDragListener* listener) override
    {
        add("addMouseDragListener", mouseDragListeners, listener, false);
    }
    void addKeptMouseDragListener(korvo::gui::IMouseDragListener* listener) override
    {
        add("addMouseDragListener", mouseDragListeners, listener, true);
    }
    bool removeMouseDragListener(korvo::gui::IMouseDragListener* listener) override
    {
        return remove("removeMouseDragListener", mouseDragListeners, listener);
    }
    void addMouseButtonListener(korvo::gui::IMouseButtonListener* listener) override
    {
        add("addMouseButtonListener", mouseButtonListeners, listener, false);
    }
    void addKeptMouseButtonListener(korvo::gui::IMouseButtonListener* listener) override
    {
        add("addMouseButtonListener", mouseButtonListeners, listener, true);
    }
    bool removeMouseButtonListener(korvo::gui::IMouseButtonListener* listener) override
    {
        return remove("removeMouseButtonListener", mouseButtonListeners, listener);
    }

    // The fake hosts every window itself.
    korvo::PC<korvo::gui::ICoreWindow> getHostCoreConst() const override
    {
        return query("getHostCoreConst", korvo::PC<korvo::gui::ICoreWindow>(this));
    }
    korvo::P<korvo::gui::ICoreWindow> getHostCore() override
    {
        return query("getHostCore", korvo::P<korvo::gui::ICoreWindow>(this));
    }
    korvo::PC<korvo::gui::ICoreWindow> getPlatformCoreConst() const override
    {
        return query("getPlatformCoreConst", korvo::PC<korvo::gui::ICoreWindow>(this));
    }
    korvo::P<korvo::gui::ICoreWindow> getPlatformCore() override
    {
        return query("getPlatformCore", korvo::P<korvo::gui::ICoreWindow>(this));
    }

    void invalidateLayout() override { record("invalidateLayout"); }
    bool updateLayout(bool force) override
    {
        record("updateLayout " + recording::text(force));
        if (layoutChanges.empty())
            return false;
        const bool changed = layoutChanges.front();
        layoutChanges.erase(layoutChanges.begin());
        return changed;
    }
    void resetLayout() override { record("resetLayout"); }
    void setLayoutPosition(korvo::CPoint position) override
    {
        record("setLayoutPosition " + recording::text(position));
        rect = {position.x, position.y, layoutSize.width, layoutSize.height};
    }
    void setLayoutSize(const korvo::gui::SLayoutSize& size) override
    {
        record("setLayoutSize " + recording::text(size));
        layoutSize = size;
    }
    korvo::gui::SLayoutSize getLayoutSize() const override { return query("getLayoutSize", layoutSize); }
    korvo::gui::SLayoutSize getSizeLimit(int32_t type) override
    {
        return query("getSizeLimit",
                     korvo::gui::isSizeType(type) ? sizeLimitAnswers[type] : korvo::gui::SLayoutSize{});
    }
    bool isFlexible() override { return query("isFlexible", flexible); }
    // Takes every size as it is.
    void fitSize(korvo::gui::SLayoutSize& size) override { record("fitSize " + recording::text(size)); }

    void redraw(const korvo::CRect* area, bool flag) override
    {
        record("redraw " + (area ? recording::text(*area) : "all") + " " + recording::text(flag));
    }
    void invalidate(const korvo::CRect* area, bool flag) override
    {
        record("invalidate " + (area ? recording::text(*area) : "all") + " " + recording::text(flag));
    }
    void update() override { record("update"); }

    void setFont(korvo::gui::IFont* newFont) override
    {
        record("setFont " + recording::presence(newFont));
        font = newFont;
    }
    korvo::P<korvo::gui::IFont> getFont() const override { return query("getFont", font); }
    korvo::P<korvo::gui::IFont> getDefaultFont() const override
    {
        return query("getDefaultFont", windowSystem->getDefaultFont());
    }
    // In the given font, else the window's, else the window system's default
    // one; each must be a CMeasuringFont.
    korvo::CSize getTextExtent(const korvo::String& measured, const korvo::PFrail<korvo::gui::IFont>& given,
                               int32_t) const override
    {
        const korvo::P<korvo::gui::IFont> used = given ? korvo::P<korvo::gui::IFont>(given.get())
            : font                                     ? font
                                                       : windowSystem->getDefaultFont();
        const auto* measuring = dynamic_cast<const CMeasuringFont*>(used.get());
        if (!measuring)
            throw korvo::CInvalidArgError(korvo::String::fromLatin1Literal("font"),
                                          korvo::String::fromLatin1Literal("CRecordingCoreWindow::getTextExtent"));
        return query("getTextExtent", measuring->measure(measured));
    }

    void addFileDropListener(korvo::gui::IFileDropListener* listener) override
    {
        add("addFileDropListener", fileDropListeners, listener, false);
    }
    void addKeptFileDropListener(korvo::gui::IFileDropListener* listener) override
    {
        add("addFileDropListener", fileDropListeners, listener, true);
    }
    bool removeFileDropListener(korvo::gui::IFileDropListener* listener) override
    {
        return remove("removeFileDropListener", fileDropListeners, listener);
    }
    void setAcceptFiles(bool accept) override
    {
        record("setAcceptFiles " + recording::text(accept));
        acceptFiles = accept;
    }
    void addFocusListener(korvo::gui::IWindowFocusListener* listener) override
    {
        add("addFocusListener", focusListeners, listener, false);
    }
    void addKeptFocusListener(korvo::gui::IWindowFocusListener* listener) override
    {
        add("addFocusListener", focusListeners, listener, true);
    }
    bool removeFocusListener(korvo::gui::IWindowFocusListener* listener) override
    {
        return remove("removeFocusListener", focusListeners, listener);
    }

    void setMenu(korvo::gui::IWindowMenu* newMenu) override
    {
        record("setMenu " + recording::presence(newMenu));
        menu = newMenu;
    }
    void attachMenu(korvo::gui::IWindowMenu* attached) override
    {
        record("attachMenu " + recording::presence(attached));
    }

    korvo::P<korvo::IBase> queryObject(const korvo::String& key) override
    {
        const auto found = objects.find(utf8(key));
        return query("queryObject", found == objects.end() ? korvo::P<korvo::IBase>() : found->second);
    }
    void queryObjectInto(const korvo::String& key, korvo::P<korvo::IBase>& object) override
    {
        const auto found = objects.find(utf8(key));
        object = query("queryObjectInto", found == objects.end() ? korvo::P<korvo::IBase>() : found->second);
    }

    void propertyChanged(const korvo::String& property) override
    {
        record("propertyChanged " + recording::quoted(property));
    }
    void propertyAdded(const korvo::String& property) override
    {
        record("propertyAdded " + recording::quoted(property));
    }
    void propertyRemoved(const korvo::String& property) override
    {
        record("propertyRemoved " + recording::quoted(property));
    }
    void propertiesCleared() override { record("propertiesCleared"); }

    void addRectListener(korvo::gui::IWindowRectListener* listener) override
    {
        add("addRectListener", rectListeners, listener, false);
    }
    void addKeptRectListener(korvo::gui::IWindowRectListener* listener) override
    {
        add("addRectListener", rectListeners, listener, true);
    }
    bool removeRectListener(korvo::gui::IWindowRectListener* listener) override
    {
        return remove("removeRectListener", rectListeners, listener);
    }
    void setDragDropTarget(korvo::gui::IDragDropTarget* target) override
    {
        record("setDragDropTarget " + recording::presence(target));
        dragDropTarget = korvo::PFrail<korvo::gui::IDragDropTarget>(target, false);
    }
    void setOwnedDragDropTarget(korvo::gui::IDragDropTarget* target) override
    {
        record("setOwnedDragDropTarget " + recording::presence(target));
        dragDropTarget = korvo::PFrail<korvo::gui::IDragDropTarget>(target, true);
    }
    void setToolTipText(const korvo::String& tip) override
    {
        record("setToolTipText " + recording::quoted(tip));
        toolTipText = tip;
    }
    bool addKeyTrigger(korvo::IKeyTrigger* trigger) override
    {
        record("addKeyTrigger");
        keyTriggers.emplace_back(trigger);
        return true;
    }
    bool removeKeyTrigger(korvo::IKeyTrigger* trigger) override
    {
        record("removeKeyTrigger");
        for (auto held = keyTriggers.begin(); held != keyTriggers.end(); ++held) {
            if (held->get() == trigger) {
                keyTriggers.erase(held);
                return true;
            }
        }
        return false;
    }
    void processKeyEvent(korvo::gui::IKeyEvent* event) override
    {
        record("processKeyEvent " + std::to_string(event->getAction()) + " " + std::to_string(event->getKey()));
    }
    void childFocusChanged(korvo::gui::IWindow* child) override
    {
        const korvo::String childID = child->getID();
        record("childFocusChanged " + (childID.isNull() ? std::string("window") : utf8(childID)));
    }

protected:
    void record(const std::string& call) { log->add(name + " " + call); }

    template <class T>
    T query(const char* operation, T answer) const
    {
        ++queries[operation];
        return answer;
    }

private:
    // What a native core reads from its front when it is made.
    void takeOverFrontState()
    {
        text = front->getText();
        textStyles = front->getTextStyles();
        textColorSet = front->getTextColor(textColor);
        backColorSet = front->getBackColor(backColor);
        visible = front->isVisible();
        enabled = front->isEnabled();
        focus = front->hasFocus();
        rect = front->getRect();
        font = front->getFont();
        cursor = front->getCursor();
        sequence = front->getWindowSequence();
        menu = front->getMenu();
        toolTipText = front->getToolTipText();
        acceptFiles = front->getAcceptFiles();
        dragDropTarget = front->getDragDropTarget();
        for (const korvo::P<korvo::IEnum> triggers = front->enumKeyTriggers(); triggers->hasMoreElements();)
            keyTriggers.push_back(korvo::nextAs<korvo::IKeyTrigger>(triggers));
        for (int32_t type = 0; type < korvo::gui::sizeTypeCount; ++type)
            sizeLimits[type] = front->getSizeLimits(type);
        mouseCrossListeners.addAll(front->enumMouseCrossListeners());
        mouseMoveListeners.addAll(front->enumMouseMoveListeners());
        mouseDragListeners.addAll(front->enumMouseDragListeners());
        mouseButtonListeners.addAll(front->enumMouseButtonListeners());
        fileDropListeners.addAll(front->enumFileDropListeners());
        focusListeners.addAll(front->enumFocusListeners());
        rectListeners.addAll(front->enumRectListeners());
    }

    korvo::CSize grown(korvo::CSize size, int32_t sign) const
    {
        return {size.width + sign * frameExtent.width, size.height + sign * frameExtent.height};
    }

    template <class TListener>
    void add(const char* operation, korvo::gui::TLazyFrailArray<TListener>& list, TListener* listener, bool kept)
    {
        record(std::string(operation) + (kept ? " kept" : ""));
        if (kept)
            list.addKept(listener);
        else
            list.add(listener);
    }

    template <class TListener>
    bool remove(const char* operation, korvo::gui::TLazyFrailArray<TListener>& list, TListener* listener)
    {
        record(operation);
        return list.remove(listener);
    }
};

}
