// A menu bar for tests of windows: it writes the calls a window makes on it
// into a call log ("menu setWindow frame", "menu ensureCore"), keeps the
// window it is attached to and has no elements. Its core is a flag.
#pragma once

#include "korvo/Array.h"
#include "korvo/Object.h"
#include "korvo/gui/menu/WindowMenu.h"
#include "korvo/gui/window/Window.h"
#include "support/StringText.h"
#include "support/gui/CallLog.h"

#include <string>

namespace korvotest {

// Stands in for a real menu bar and follows the attach and detach calls of a window. Attaching
// stores the window and, if that window already has a core, goes straight on to ensureCore();
// clearing by the same window releases the core before the pointer is dropped. Calls made from
// inside the class are logged like calls from outside, so the log shows the nested order too. The
// element and parent-menu methods do nothing or give empty answers, and they leave no log entry.
class CRecordingWindowMenu : public korvo::CObject, public korvo::gui::IWindowMenu {
public:
    explicit CRecordingWindowMenu(korvo::P<testsupport::CCallLog> callLog) : m_log(std::move(callLog)) {}

    // A plain pointer that holds no reference, so the window has to be detached before it is
    // destroyed.
    korvo::gui::IWindow* window = nullptr;
    bool hasCoreFlag = false;

    // IWindowMenu
    korvo::PC<korvo::gui::IWindow> getWindowConst() const override { return korvo::PC<korvo::gui::IWindow>(window); }
    korvo::P<korvo::gui::IWindow> getWindow() override { return korvo::P<korvo::gui::IWindow>(window); }
    void removeFromWindow() override
    {
        record("removeFromWindow");
        if (window && window->getMenuConst().get() == this)
            window->setMenu(nullptr);
        // Nulled only after setMenu(nullptr), so a clearWindow() call made during it still finds
        // its window here.
        window = nullptr;
    }
    void setWindow(korvo::gui::IWindow* newWindow) override
    {
        // Needs a non-null window, since nameOf() reads its ID.
        record("setWindow " + nameOf(newWindow));
        // Set before ensureCore(), which reads this field.
        window = newWindow;
        if (window->hasCore())
            ensureCore();
    }
    void clearWindow(korvo::gui::IWindow* oldWindow) override
    {
        record("clearWindow " + nameOf(oldWindow));
        // A window that is not the current one leaves only its log entry; attachment and core flag
        // stay as they are.
        if (oldWindow != window)
            return;
        releaseCore();
        window = nullptr;
    }

    // IMenu: a bar without elements.
    void setText(const korvo::String&) override {}
    korvo::String getText() const override { return {}; }
    void addElement(korvo::IBase*) override {}
    void insertElementBefore(korvo::IBase*, korvo::IBase*) override {}
    void insertElementAt(int32_t, korvo::IBase*) override {}
    void removeElement(korvo::IBase*) override {}
    void removeElementAt(int32_t) override {}
    void removeAllElements() override {}
    int32_t getElementCount() const override { return 0; }
    korvo::PC<korvo::gui::IMenuElement> getElementConst(int32_t) const override { return {}; }
    korvo::P<korvo::gui::IMenuElement> getElement(int32_t) override { return {}; }
    korvo::P<korvo::IEnum> enumElements() override { return korvo::newArray()->getEnum(); }
    korvo::P<korvo::IConstEnum> enumElementsConst() const override { return korvo::newArray()->getConstEnum(); }
    int32_t indexOfElement(const korvo::IBase*) const override { return -1; }

    // IMenuElement
    void setEnabled(bool) override {}
    bool isEnabled() const override { return true; }
    korvo::PC<korvo::gui::IMenu> getParentMenuConst() const override { return {}; }
    korvo::P<korvo::gui::IMenu> getParentMenu() override { return {}; }
    void setUserData(korvo::IBase*) override {}
    korvo::P<korvo::IBase> getUserData() const override { return {}; }
    void setParentMenu(korvo::gui::IMenu*) override {}
    void clearParentMenu(korvo::gui::IMenu*) override {}
    void removeFromParentMenu() override {}
    bool hasCore() const override { return hasCoreFlag; }
    void releaseCore() override
    {
        record("releaseCore");
        hasCoreFlag = false;
    }
    void ensureCore() override
    {
        record("ensureCore");
        // Copies the window's state, so a call with no window, or with one that has no core, sets
        // the flag to false.
        hasCoreFlag = window && window->hasCore();
    }
    // Empty even while hasCore() answers true, so that answer is no promise of an object here.
    korvo::PC<korvo::gui::ICoreMenuElement> getCoreConst() const override { return {}; }
    korvo::P<korvo::gui::ICoreMenuElement> getCore() override { return {}; }

private:
    static std::string nameOf(korvo::gui::IWindow* named) { return testsupport::utf8(named->getID()); }
    void record(const std::string& call) { m_log->add("menu " + call); }

    korvo::P<testsupport::CCallLog> m_log;
};

}
