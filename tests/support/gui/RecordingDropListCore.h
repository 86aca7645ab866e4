// The drop list core of the fake window system: a recording core
// (RecordingCoreWindow.h) that shows the list's entries as texts, reads the
// entries and the selection from the front when it is made, logs every
// drop-list call ("<name> itemInserted 0 \"Red\"") and plays the user's
// picks with userSelect. indexOfItem hands the question back to the front,
// as a core that keeps no entries of its own does.
#pragma once

#include "korvo/gui/widgets/DropList.h"
#include "support/gui/RecordingCoreWindow.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class CRecordingDropListCore : public CRecordingCoreWindow, public virtual korvo::gui::ICoreDropList {
public:
    CRecordingDropListCore(korvo::gui::IDropList* window, const korvo::IValueList* properties,
                           korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingCoreWindow(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , list(window)
    {
        for (int32_t index = 0; index < window->getListItemCount(); ++index)
            shown.push_back(utf8(window->getListItem(index)->getText()));
        selected = window->getSelectedIndex();
    }

    // The front, not owned.
    korvo::gui::IDropList* const list;
    // The texts the control shows, in order.
    std::vector<std::string> shown;
    int32_t selected = -1;

    // The user picks the entry at the index.
    void userSelect(int32_t index)
    {
        record("userSelect " + std::to_string(index));
        selected = index;
        list->setSelectedIndex(index);
    }

    // ICoreDropList
    void itemInserting(int32_t index, korvo::gui::IDropListItem* item) override
    {
        record("itemInserting " + std::to_string(index) + " " + recording::quoted(item->getText()));
    }
    void itemInserted(int32_t index, korvo::gui::IDropListItem* item) override
    {
        record("itemInserted " + std::to_string(index) + " " + recording::quoted(item->getText()));
        shown.insert(shown.begin() + index, utf8(item->getText()));
    }
    void itemRemoving(korvo::gui::IDropListItem* item, int32_t index) override
    {
        record("itemRemoving " + recording::quoted(item->getText()) + " " + std::to_string(index));
    }
    void itemRemoved(korvo::gui::IDropListItem* item, int32_t index) override
    {
        record("itemRemoved " + recording::quoted(item->getText()) + " " + std::to_string(index));
        shown.erase(shown.begin() + index);
    }
    void allItemsRemoving() override { record("allItemsRemoving"); }
    void allItemsRemoved() override
    {
        record("allItemsRemoved");
        shown.clear();
    }
    int32_t indexOfItem(korvo::gui::IDropListItem* item) override
    {
        return query("indexOfItem", list->indexOfItem(item));
    }
    void setSelectedIndex(int32_t index) override
    {
        record("setSelectedIndex " + std::to_string(index));
        selected = index;
    }
    void itemChanged(korvo::gui::IDropListItem* item) override
    {
        record("itemChanged " + recording::quoted(item->getText()));
        const int32_t index = list->indexOfItem(item);
        shown[static_cast<size_t>(index)] = utf8(item->getText());
    }
};

}
