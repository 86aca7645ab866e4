// A spacer for layout tests that can also be flexible (fitSize runs a
// function the test gives), answers updateLayout from a script, and notes
// its raises and fits in a journal shared by the items of a test.
#pragma once

#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/layout/CLayoutSpace.h"
#include "support/StringText.h"

#include <functional>
#include <string>
#include <vector>

namespace korvotest {

using Journal = std::vector<std::string>;

class CTestLayoutItem : public korvo::gui::CLayoutSpace {
public:
    CTestLayoutItem(const char* id, int32_t width, int32_t height, korvo::gui::ILayoutParams* params,
                    Journal* journal = nullptr)
        : CLayoutSpace(width, height, params)
        , m_journal(journal)
    {
        setID(korvo::String::fromLatin1Literal(id));
    }

    // Set: the item is flexible and fitSize runs it.
    std::function<void(korvo::gui::SLayoutSize&)> fit;
    // What updateLayout answers, one per call; false when used up.
    std::vector<bool> changes;
    int updates = 0;

    bool updateLayout(bool) override
    {
        ++updates;
        if (changes.empty())
            return false;
        const bool changed = changes.front();
        changes.erase(changes.begin());
        return changed;
    }
    bool isFlexible() override { return static_cast<bool>(fit); }
    void fitSize(korvo::gui::SLayoutSize& size) override
    {
        note("fitSize");
        if (fit)
            fit(size);
    }
    void raise() override { note("raise"); }

private:
    void note(const std::string& step)
    {
        if (m_journal)
            m_journal->push_back(testsupport::utf8(getID()) + " " + step);
    }

    Journal* m_journal;
};

inline korvo::P<CTestLayoutItem> makeItem(const char* id, int32_t width, int32_t height, double horzGrow = 0,
                                          double vertGrow = 0, double horzAlign = 0, double vertAlign = 0,
                                          Journal* journal = nullptr)
{
    const korvo::P<korvo::gui::CGrowLayoutParams> params =
        korvo::adopt(new korvo::gui::CGrowLayoutParams(horzGrow, vertGrow, horzAlign, vertAlign));
    return korvo::adopt(new CTestLayoutItem(id, width, height, params.get(), journal));
}

}
