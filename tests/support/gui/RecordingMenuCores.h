// Menu cores for the fake window system: each writes its life and the calls
// it gets into the window system's log as "<name> <operation>", where the
// name is the front's text ("bar" for a menu bar, "separator" for a
// separator). "create at <index>" reads the place from the parent menu, as
// a platform core would; "release" comes from the destructor.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/menu/MenuItem.h"
#include "korvo/gui/menu/MenuSeparator.h"
#include "korvo/gui/menu/SubMenu.h"
#include "korvo/gui/menu/WindowMenu.h"
#include "support/StringText.h"
#include "support/gui/CallLog.h"

#include <string>
#include <utility>

namespace testsupport {

template <class TCore>
class TRecordingMenuCore : public korvo::CObject, public TCore {
public:
    TRecordingMenuCore(korvo::gui::IMenuElement* front, std::string name, korvo::P<CCallLog> log)
        : m_name(std::move(name))
        , m_log(std::move(log))
    {
        const korvo::P<korvo::gui::IMenu> parent = front->getParentMenu();
        record("create at " + std::to_string(parent ? parent->indexOfElement(front) : -1));
    }
    ~TRecordingMenuCore() override { record("release"); }

    void setEnabled(bool enabled) override { record(std::string("setEnabled ") + (enabled ? "1" : "0")); }

protected:
    void record(const std::string& line) { m_log->add(m_name + " " + line); }

private:
    std::string m_name;
    korvo::P<CCallLog> m_log;
};

// The separator's core is a TRecordingMenuCore itself; the others add the
// calls of their kinds (the template declares none of them, so that none
// overrides a virtual of some kinds only).
class CRecordingWindowMenuCore : public TRecordingMenuCore<korvo::gui::ICoreWindowMenu> {
public:
    using TRecordingMenuCore::TRecordingMenuCore;
    void setText(const korvo::String& text) override { record("setText " + utf8(text)); }
};

class CRecordingSubMenuCore : public TRecordingMenuCore<korvo::gui::ICoreSubMenu> {
public:
    using TRecordingMenuCore::TRecordingMenuCore;
    void setText(const korvo::String& text) override { record("setText " + utf8(text)); }
};

class CRecordingMenuItemCore : public TRecordingMenuCore<korvo::gui::ICoreMenuItem> {
public:
    using TRecordingMenuCore::TRecordingMenuCore;
    void setText(const korvo::String& text) override { record("setText " + utf8(text)); }
    void setShortcutText(const korvo::String& text) override { record("setShortcutText " + utf8(text)); }
    void addMenuItemListener(korvo::gui::IMenuItemListener*) override { record("addMenuItemListener"); }
    void addKeptMenuItemListener(korvo::gui::IMenuItemListener*) override { record("addKeptMenuItemListener"); }
    void removeMenuItemListener(korvo::gui::IMenuItemListener*) override { record("removeMenuItemListener"); }
};

// The four menu core factories in one object.
class CRecordingMenuCoreFactory : public korvo::CObject,
                                  public korvo::gui::ICoreWindowMenuFactory,
                                  public korvo::gui::ICoreSubMenuFactory,
                                  public korvo::gui::ICoreMenuSeparatorFactory,
                                  public korvo::gui::ICoreMenuItemFactory {
public:
    explicit CRecordingMenuCoreFactory(korvo::P<CCallLog> log);

    korvo::P<korvo::gui::ICoreWindowMenu> createCore(korvo::gui::IWindowMenu* front) override;
    korvo::P<korvo::gui::ICoreSubMenu> createCore(korvo::gui::ISubMenu* front) override;
    korvo::P<korvo::gui::ICoreMenuSeparator> createCore(korvo::gui::IMenuSeparator* front) override;
    korvo::P<korvo::gui::ICoreMenuItem> createCore(korvo::gui::IMenuItem* front) override;

private:
    korvo::P<CCallLog> m_log;
};

}
