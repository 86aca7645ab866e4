// A fixture for the skinned tab view core: a CTabView front on the panel of
// SkinnedCoreTest, its core made by CCoreTabViewFactory registered in the
// fake window system, and skins built in the set "tabs" that the frame
// names. Every state of a tab skin or area skin shows a picture named
// after the state, so a paint reads as "name@x,y": which picture was drawn
// with the drawing moved to x,y.
#pragma once

#include "korvo/gui/skinned/CoreWindowTestSupport.h"

#include "korvo/gui/skinned/controls/CoreTabView.h"
#include "korvo/gui/skinned/controls/CoreTabViewFactory.h"
#include "korvo/gui/widgets/CTabView.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/gui/window/MouseEvents.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace skintest {

// Keeps the last core it made, for the tests to reach it.
class CKeepingTabViewFactory : public korvo::gui::skin::CCoreTabViewFactory {
public:
    korvo::P<korvo::gui::ICoreTabView> create(korvo::gui::ITabView* front,
                                              const korvo::IValueList* properties) override
    {
        korvo::P<korvo::gui::ICoreTabView> core = CCoreTabViewFactory::create(front, properties);
        made = dynamic_cast<korvo::gui::skin::CCoreTabView*>(core.get());
        return core;
    }

    korvo::gui::skin::CCoreTabView* made = nullptr;
};

inline const char* const tabStateNames[] = {"active_normal", "active_hover", "inactive_normal", "inactive_hover",
                                            "disabled"};
inline const char* const areaStateNames[] = {"normal", "hover", "disabled"};
// Tabs that overlap their neighbours by 5 on each side.
inline constexpr korvo::gui::skin::SFactorMargins sideOverlap{5, 0, 5, 0, 0, 0, 0, 0};

class TabViewCoreTest : public SkinnedCoreTest {
protected:
    TabViewCoreTest()
    {
        // In place of the fake system's recording tab view cores.
        const korvo::String key = korvo::String::fromLatin1Literal(korvo::gui::coreTabViewFactoryKey);
        native->removeCoreWindowFactory(key, native->findCoreWindowFactory(key).get());
        native->addCoreWindowFactory(key, factory);
        frame->getValueList()->set(korvo::String::fromLatin1Literal("skinset"),
                                   korvo::P<korvo::IBase>(korvo::String::fromLatin1Literal("tabs").get()));
    }

    // A view with a page per text at the rectangle on the panel, its core
    // made; the pages come before the core unless pagesLater.
    korvo::gui::skin::CCoreTabView& makeView(const std::vector<const char*>& texts,
                                             korvo::CRect rect = {0, 0, 300, 200}, bool pagesLater = false)
    {
        view = korvo::adopt(new korvo::gui::CTabView(nullptr, nullptr));
        view->setRect(rect);
        if (!pagesLater)
            addPages(texts);
        panel->addChild(view.get(), nullptr);
        if (pagesLater)
            addPages(texts);
        return *factory->made;
    }

    void addPages(const std::vector<const char*>& texts)
    {
        for (const char* text : texts)
            view->addPage(view->createPage(korvo::String::fromLatin1Literal(text)).get());
    }

    // The kind skin "tabview" of the set "tabs", made on first use.
    korvo::gui::skin::CTabViewSkin& viewSkin()
    {
        if (!m_viewSkin) {
            m_viewSkin =
                korvo::adopt(new korvo::gui::skin::CTabViewSkin(korvo::String::fromLatin1Literal("tabview")));
            tabSet().addSkin(m_viewSkin);
        }
        return *m_viewSkin;
    }

    // Forgets the kind skin, for a test that builds a new set.
    void viewSkinReset() { m_viewSkin = nullptr; }

    // A tab skin of the tab id whose states show pictures of the size,
    // named "<prefix><state>".
    korvo::P<korvo::gui::skin::CTabSkin> addTabSkin(const char* tabID, korvo::CSize size,
                                                    korvo::gui::skin::SFactorMargins overlap = {},
                                                    const std::string& prefix = "")
    {
        const auto skin = korvo::adopt(new korvo::gui::skin::CTabSkin(korvo::String::fromLatin1Literal(tabID)));
        skin->overlapMargins = overlap;
        for (int32_t state = 0; state < 5; ++state)
            skin->layers().addStateLayer(state, namedPicture(size, prefix + tabStateNames[state]));
        viewSkin().addTabSkin(korvo::String::fromLatin1Literal(tabID), skin);
        return skin;
    }

    // An area skin whose states show pictures named "<prefix><state>".
    korvo::P<korvo::gui::skin::CActiveFieldSkin> areaSkin(const std::string& prefix)
    {
        const auto skin =
            korvo::adopt(new korvo::gui::skin::CActiveFieldSkin(korvo::String::fromLatin1Literal("area")));
        for (int32_t state = 0; state < 3; ++state)
            skin->layers().addStateLayer(state, namedPicture({4, 4}, prefix + areaStateNames[state]));
        return skin;
    }

    korvo::P<korvo::gui::skin::ILayer> namedPicture(korvo::CSize size, const std::string& name)
    {
        const korvo::P<korvo::gui::skin::ILayer> layer = pictureLayer(size, 1);
        m_names.emplace_back(pictures.back().get(), name);
        return layer;
    }

    korvo::P<testsupport::CRecordingDraw> newDraw()
    {
        const auto draw = korvo::adopt(new testsupport::CRecordingDraw);
        for (const auto& [picture, name] : m_names) {
            draw->name(picture->image(), name);
            draw->name(picture->still(), name);
        }
        return draw;
    }

    // The core painted as the host paints it.
    std::vector<std::string> paintCalls(korvo::gui::skin::CCoreTabView& core)
    {
        const auto draw = newDraw();
        static_cast<korvo::gui::IVirtualWindow&>(core).paint(draw.get());
        return draw->calls;
    }

    // The pictures drawn, each as "name@x,y" with the drawing's offset.
    std::vector<std::string> paintedPictures(korvo::gui::skin::CCoreTabView& core)
    {
        std::vector<std::string> drawn;
        int32_t x = 0;
        int32_t y = 0;
        for (const std::string& call : paintCalls(core)) {
            int32_t dx = 0;
            int32_t dy = 0;
            if (std::sscanf(call.c_str(), "translate %d,%d", &dx, &dy) == 2) {
                x += dx;
                y += dy;
                continue;
            }
            if (call.rfind("drawImage", 0) != 0)
                continue;
            const size_t nameStart = call.find(' ', call.find(' ') + 1) + 1;
            const std::string name = call.substr(nameStart, call.find(' ', nameStart) - nameStart);
            const std::string entry = name + "@" + std::to_string(x) + "," + std::to_string(y);
            if (drawn.empty() || drawn.back() != entry)
                drawn.push_back(entry);
        }
        return drawn;
    }

    // Mouse events as the host hands them on, in the view's coordinates.
    void press(korvo::gui::skin::CCoreTabView& core, korvo::CPoint point, int32_t button = 0, int32_t action = 0)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseButtonEvent(view.get(), button, action, point));
        static_cast<korvo::gui::IVirtualWindow&>(core).mouseButton(event.get());
    }
    void move(korvo::gui::skin::CCoreTabView& core, korvo::CPoint point)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseMoveEvent(view.get(), point));
        static_cast<korvo::gui::IVirtualWindow&>(core).mouseMoved(event.get());
    }
    void cross(korvo::gui::skin::CCoreTabView& core, int32_t kind)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseCrossEvent(view.get(), kind));
        static_cast<korvo::gui::IVirtualWindow&>(core).mouseCrossed(event.get());
    }

    korvo::P<CKeepingTabViewFactory> factory = korvo::adopt(new CKeepingTabViewFactory);
    korvo::P<korvo::gui::CTabView> view;

private:
    korvo::gui::skin::CSkinSet& tabSet()
    {
        korvo::P<korvo::gui::skin::CSkinSet>& set = package->sets["tabs"];
        if (!set)
            set = korvo::adopt(new korvo::gui::skin::CSkinSet(korvo::String::fromLatin1Literal("tabs")));
        return *set;
    }

    korvo::P<korvo::gui::skin::CTabViewSkin> m_viewSkin;
    std::vector<std::pair<CScriptedAnimation*, std::string>> m_names;
};

}
