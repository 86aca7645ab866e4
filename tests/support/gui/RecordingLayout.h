// A layout for tests of layout groups and windows: every call appends one
// line to calls ("setSize 40x30", "layout 5,5,30,20", "setClient set"), and
// the answers are fields a test sets.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/layout/Layout.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "support/gui/RecordingCoreWindow.h"

#include <string>
#include <vector>

namespace testsupport {

class CRecordingLayout : public korvo::CObject, public korvo::gui::ILayout {
public:
    std::vector<std::string> calls;

    korvo::gui::ILayoutClient* client = nullptr;
    bool changes = false;
    bool flexible = false;
    korvo::gui::SLayoutSize size;
    korvo::gui::SLayoutSize sizeLimit{0, 0, true, true};
    // Added to both dimensions by fitSize.
    int32_t fitGrowth = 0;

    void setClient(korvo::gui::ILayoutClient* newClient) override
    {
        calls.push_back(std::string("setClient ") + recording::presence(newClient));
        client = newClient;
    }
    korvo::PC<korvo::gui::ILayoutClient> getClientConst() const override
    {
        return korvo::PC<korvo::gui::ILayoutClient>(client);
    }
    korvo::P<korvo::gui::ILayoutClient> getClient() override { return korvo::P<korvo::gui::ILayoutClient>(client); }
    void invalidate() override { calls.push_back("invalidate"); }
    bool update(bool force) override
    {
        calls.push_back("update " + recording::text(force));
        return changes;
    }
    void reset() override { calls.push_back("reset"); }
    void setPosition(korvo::CPoint position) override
    {
        calls.push_back("setPosition " + recording::text(position));
    }
    void setSize(const korvo::gui::SLayoutSize& newSize) override
    {
        calls.push_back("setSize " + recording::text(newSize));
        size = newSize;
    }
    korvo::gui::SLayoutSize getSize() const override { return size; }
    korvo::gui::SLayoutSize getSizeLimit(int32_t type) override
    {
        calls.push_back("getSizeLimit " + std::to_string(type));
        return sizeLimit;
    }
    bool isFlexible() override { return flexible; }
    void fitSize(korvo::gui::SLayoutSize& proposed) override
    {
        calls.push_back("fitSize " + recording::text(proposed));
        proposed.width += fitGrowth;
        proposed.height += fitGrowth;
    }
    void layout(const korvo::CRect& rect) override { calls.push_back("layout " + recording::text(rect)); }
};

}
