/*
 * Checks a drawing context that writes each drawing call into calls as one line of text, so that
 * painting code can be tested by comparing lists of strings. The tests cover the wording of the
 * lines, the names objects get in them, saving and restoring state, and text measuring. Each test
 * makes its own recorder, so no lines carry over from one to the next.
 */
#include "support/gui/RecordingDraw.h"

#include "korvo/Errors.h"
#include "korvo/P.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvo::adopt;
using korvo::CColor;
using korvo::CPoint;
using korvo::CRect;
using korvo::CSize;
using korvo::P;
using korvo::String;
using testsupport::CRecordingDraw;

namespace {

class CTestIcon : public korvo::CObject, public korvo::gui::IIcon {
public:
    CSize getSize() const override { return {16, 16}; }
};

}

TEST(RecordingDraw, recordsEachCallAsOneLine)
{
    P<CRecordingDraw> draw = adopt(new CRecordingDraw());
    // Passed by address below: with a rectangle the line ends in "src 0,0,5,5", with a null
    // pointer that part is left out.
    const CRect source{0, 0, 5, 5};
    // Each channel takes two upper-case hex digits, so 0x0F keeps its leading zero and the line
    // ends in 12AB0F.
    draw->setColor(CColor::fromRGB(0x12, 0xAB, 0x0F));
    draw->setOpacity(0.5);
    // The line holds the argument, 0.25, and not the resulting opacity of 0.5 * 0.25 = 0.125.
    draw->multiplyOpacity(0.25);
    draw->setFont(nullptr);
    draw->translate({10, 5});
    draw->pushClipRect({0, 0, 20, 20});
    draw->setClipRect({1, 2, 3, 4});
    draw->popClipRect();
    draw->drawPixel({1, 2});
    draw->drawLine({0, 0}, {3, 0});
    draw->drawRect({1, 2, 3, 4});
    draw->fillRect({5, 6, 7, 8});
    draw->drawEllipse({0, 0, 9, 9}, 2);
    draw->fillEllipse({0, 0, 9, 9});
    draw->drawText({1, 2}, String("Hi"));
    draw->drawTextInRect({0, 0, 100, 20}, String("OK"), 0.5, 1, true);
    draw->drawTextInRect({0, 0, 100, 20}, String("OK"), 0, 0, false);
    draw->drawImage({10, 20}, nullptr, &source);
    draw->drawImage({10, 20}, nullptr, nullptr);
    draw->drawImageScaled({0, 0, 40, 30}, nullptr, &source);
    draw->drawIcon({1, 1}, nullptr);
    draw->flush();
    const std::vector<std::string> expected = {
        "setColor #12AB0F",
        "setOpacity 0.5",
        "multiplyOpacity 0.25",
        "setFont null",
        "translate 10,5",
        "pushClipRect 0,0,20,20",
        "setClipRect 1,2,3,4",
        "popClipRect",
        "drawPixel 1,2",
        "drawLine 0,0 3,0",
        "drawRect 1,2,3,4",
        "fillRect 5,6,7,8",
        "drawEllipse 0,0,9,9 pen 2",
        "fillEllipse 0,0,9,9",
        "drawText 1,2 \"Hi\"",
        "drawTextInRect 0,0,100,20 \"OK\" 0.5 1 clip",
        "drawTextInRect 0,0,100,20 \"OK\" 0 0 noclip",
        "drawImage 10,20 null src 0,0,5,5",
        "drawImage 10,20 null",
        "drawImageScaled 0,0,40,30 null src 0,0,5,5",
        "drawIcon 1,1 null",
        "flush",
    };
    EXPECT_EQ(draw->calls, expected);
}

TEST(RecordingDraw, namesObjectsByIdentity)
{
    P<CRecordingDraw> draw = adopt(new CRecordingDraw());
    P<CTestIcon> first = adopt(new CTestIcon());
    P<CTestIcon> second = adopt(new CTestIcon());
    P<CTestIcon> named = adopt(new CTestIcon());
    draw->name(named.get(), "app");
    // Numbers follow the first use in a call, not the order of creation: the icon drawn first
    // becomes icon#1 and keeps that number when it is drawn again in the last call.
    draw->drawIcon({0, 0}, second.get());
    draw->drawIcon({0, 0}, first.get());
    draw->drawIcon({0, 0}, named.get());
    draw->drawIcon({0, 0}, second.get());
    const std::vector<std::string> expected = {"drawIcon 0,0 icon#1", "drawIcon 0,0 icon#2", "drawIcon 0,0 app",
                                               "drawIcon 0,0 icon#1"};
    EXPECT_EQ(draw->calls, expected);
}

TEST(RecordingDraw, restoreStateBringsBackColourAndOpacity)
{
    P<CRecordingDraw> draw = adopt(new CRecordingDraw());
    draw->setColor(CColor(0x0000FF));
    draw->setOpacity(0.75);
    P<korvo::gui::IDrawState> saved = draw->saveState();
    // Both values must differ from the saved ones, or the checks below would pass even if
    // restoring did nothing.
    draw->setColor(CColor(0x00FF00));
    draw->setOpacity(0.25);
    draw->restoreState(saved.get());
    EXPECT_EQ(draw->getColor(), CColor(0x0000FF));
    EXPECT_EQ(draw->getOpacity(), 0.75);
    // The restore is the last line, so bringing the values back adds no setColor or setOpacity
    // line after it.
    EXPECT_EQ(draw->calls.back(), "restoreState state#1");
}

TEST(RecordingDraw, restoringAStateOfAnotherKindIsACastError)
{
    P<CRecordingDraw> draw = adopt(new CRecordingDraw());
    // Implements the interface but is not the recorder's own state type, which is what makes the
    // cast fail.
    class CForeignState : public korvo::CObject, public korvo::gui::IDrawState {};
    P<CForeignState> foreign = adopt(new CForeignState());
    EXPECT_THROW(draw->restoreState(foreign.get()), korvo::CCastError);
    // The line is there although the call threw, so it is recorded before the exception leaves.
    EXPECT_EQ(draw->calls.back(), "restoreState foreign");
}

TEST(RecordingDraw, measuresTextByCharacterCount)
{
    P<CRecordingDraw> draw = adopt(new CRecordingDraw());
    EXPECT_EQ(draw->getTextExtent(String("abc")), (CSize{21, 13}));
    draw->characterWidth = 5;
    draw->lineHeight = 9;
    EXPECT_EQ(draw->getTextWidth(String("abcd")), 20);
    // Empty text has no width but keeps the full line height.
    EXPECT_EQ(draw->getTextExtent(String("")), (CSize{0, 9}));
    EXPECT_TRUE(draw->calls.empty());
}
