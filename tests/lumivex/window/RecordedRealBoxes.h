// The display's own message boxes in a main-window test, where the fixture
// scripts them: each box shows for real and its title and answer are
// recorded.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/native/Dialogs.h"
#include "korvo/gui/window/MessageBox.h"
#include "support/StringText.h"

#include <string>
#include <vector>

namespace mainwindowtest {

// Only boxes shown through showMessageBox are recorded. A box from createMessageBox is handed back
// to the caller, and `shown` does not learn of it.
class CRecordedRealBoxes : public korvo::CObject, public korvo::gui::IMessageBoxFactory {
public:
    struct SShown {
        std::string title;
        int32_t answer;
    };

    korvo::P<korvo::gui::IMessageBox> createMessageBox(const korvo::String& title, const korvo::String& text,
                                                       int32_t iconKind, int32_t buttonSet) override
    {
        return m_real->createMessageBox(title, text, iconKind, buttonSet);
    }
    int32_t showMessageBox(korvo::gui::IWindow* owner, const korvo::String& title, const korvo::String& text,
                           int32_t iconKind, int32_t buttonSet) override
    {
        // The real call comes first because the record needs its answer. An entry therefore
        // appears once a box has returned, and a box that is still open is missing from `shown`. A
        // box opened and answered while another is open is recorded before that outer one.
        const int32_t answer = m_real->showMessageBox(owner, title, text, iconKind, buttonSet);
        shown.push_back({testsupport::utf8(title), answer});
        return answer;
    }

    std::vector<std::string> titles() const
    {
        // Titles keep the order of `shown`, and a title shown twice is listed twice.
        std::vector<std::string> result;
        for (const SShown& box : shown)
            result.push_back(box.title);
        return result;
    }

    std::vector<SShown> shown;

private:
    const korvo::P<korvo::gui::IMessageBoxFactory> m_real = korvo::adopt(new korvo::gui::win32::CMessageBoxFactory);
};

}
