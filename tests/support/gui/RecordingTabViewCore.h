// The tab view core of the fake window system: a recording core
// (RecordingCoreWindow.h) that shows one tab text per page, reads the pages
// and the active index from the front when it is made, logs every tab-view
// call ("<name> pageInserted 0 \"General\"") and plays the user's picks of
// a tab with userPick.
#pragma once

#include "korvo/gui/widgets/TabView.h"
#include "support/gui/RecordingCoreWindow.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class CRecordingTabViewCore : public CRecordingCoreWindow, public virtual korvo::gui::ICoreTabView {
public:
    CRecordingTabViewCore(korvo::gui::ITabView* window, const korvo::IValueList* properties,
                          korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingCoreWindow(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , view(window)
    {
        for (int32_t index = 0; index < window->getPageCount(); ++index)
            tabs.push_back(utf8(window->getPage(index)->getText()));
        selected = window->getActivePageIndex();
    }

    // The front, not owned.
    korvo::gui::ITabView* const view;
    // The tab texts, in order.
    std::vector<std::string> tabs;
    int32_t selected = -1;

    // The user clicks the tab at the index (-1: the control lost its
    // selection).
    void userPick(int32_t index)
    {
        record("userPick " + std::to_string(index));
        selected = index;
        view->pageSelected(view->getPage(index).get(), index);
    }

    // ICoreTabView
    void pageInserting(int32_t index, korvo::gui::ITabViewPage* page) override
    {
        record("pageInserting " + std::to_string(index) + " " + recording::quoted(page->getText()));
    }
    void pageInserted(int32_t index, korvo::gui::ITabViewPage* page) override
    {
        record("pageInserted " + std::to_string(index) + " " + recording::quoted(page->getText()));
        tabs.insert(tabs.begin() + index, utf8(page->getText()));
    }
    void pageRemoving(korvo::gui::ITabViewPage* page, int32_t index) override
    {
        record("pageRemoving " + recording::quoted(page->getText()) + " " + std::to_string(index));
    }
    void pageRemoved(korvo::gui::ITabViewPage* page, int32_t index) override
    {
        record("pageRemoved " + recording::quoted(page->getText()) + " " + std::to_string(index));
        tabs.erase(tabs.begin() + index);
    }
    void allPagesRemoving() override { record("allPagesRemoving"); }
    void allPagesRemoved() override
    {
        record("allPagesRemoved");
        tabs.clear();
    }
    void setActivePageIndex(korvo::gui::ITabViewPage* page, int32_t index) override
    {
        record("setActivePageIndex " + (page ? recording::quoted(page->getText()) : std::string("null")) + " "
               + std::to_string(index));
        selected = index;
    }
    void pageChanged(korvo::gui::ITabViewPage* page) override
    {
        record("pageChanged " + recording::quoted(page->getText()));
        tabs[static_cast<size_t>(view->indexOfPage(page))] = utf8(page->getText());
    }
    void pageStateChanged(korvo::gui::ITabViewPage* page) override
    {
        record("pageStateChanged " + recording::quoted(page->getID()));
    }
};

}
