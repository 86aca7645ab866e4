// The main window's rules that need no window: where the frame goes at
// start, which menus list which commands under which switches, and which
// commands are enabled in which state.
#include <gtest/gtest.h>

#include "lumivex/mainwindow/MainWindowMenu.h"
#include "lumivex/mainwindow/MainWindowState.h"
#include "lumivex/mainwindow/WindowPlacement.h"

#include <string>
#include <vector>

namespace {

using lvx::SStoredPlacement;

// Position and size are judged apart. A position counts only when both x and y are stored;
// otherwise the origin is 0, 0 and the centred flag is set. A size of -1, -1 falls back to the
// share of the work area while a stored position still holds, so {40, 30, -1, -1} gives {40, 30,
// 1366, 692} uncentred.
TEST(WindowPlacement, followsTheStoredValuesElseTakesNinetyPercentOfTheWorkAreaCentred)
{
    // Marks a coordinate that was never stored; a missing size is written as -1 instead.
    const int32_t unset = SStoredPlacement::unset;
    struct SCase {
        const char* name;
        SStoredPlacement stored;
        korvo::CRect rect;
        bool centred;
        bool maximized;
    };
    const SCase cases[] = {
        {"nothing stored", {unset, unset, -1, -1, false}, {0, 0, 1366, 692}, true, false},
        {"everything stored", {40, 30, 800, 600, false}, {40, 30, 800, 600}, false, false},
        {"x without y", {40, unset, 800, 600, false}, {0, 0, 800, 600}, true, false},
        {"y without x", {unset, 30, 800, 600, false}, {0, 0, 800, 600}, true, false},
        {"no size", {40, 30, -1, -1, false}, {40, 30, 1366, 692}, false, false},
        {"maximized", {40, 30, 800, 600, true}, {40, 30, 800, 600}, false, true},
    };
    for (const SCase& c : cases) {
        // 0.9 of 1518 x 769 is 1366.2 x 692.1: cut toward zero.
        const lvx::SPlacement placement = lvx::placementOf(c.stored, 1518, 769);
        EXPECT_EQ(placement.rect, c.rect) << c.name;
        EXPECT_EQ(placement.centred, c.centred) << c.name;
        EXPECT_EQ(placement.maximized, c.maximized) << c.name;
    }
}

// The menu bar as text: "File: 18 19 - 26 ..." per menu.
std::vector<std::string> menuText(const lvx::SMenuConditions& conditions)
{
    std::vector<std::string> menus;
    for (const lvx::SMenuLayout& menu : lvx::menuBarLayout(conditions)) {
        std::string text = std::string(menu.defaultTitle) + ":";
        for (int32_t id : menu.entries)
            text += id == lvx::menuSeparator ? " -" : " " + std::to_string(id);
        menus.push_back(text);
    }
    return menus;
}

// Starts from twelve set bits, switches 0 to 11, and clears the given ones: allBut({11}) is 0x7FF
// and allBut({3, 4, 10, 11}) is 0x3E7. The indexes must stay below 32, or the shift is undefined.
uint32_t allBut(std::initializer_list<uint32_t> off)
{
    uint32_t features = 0xFFFu;
    for (uint32_t feature : off)
        features &= ~(1u << feature);
    return features;
}

TEST(MainWindowMenu, theMenusFollowTheFeatureSwitchesAndTheOffers)
{
    struct SCase {
        const char* name;
        lvx::SMenuConditions conditions;
        std::vector<std::string> menus;
    };
    // These texts are shared by several rows below; a row spells a menu out only where its
    // switches or offers change it.
    const std::string file = "File: 18 19 - 26 27 - 29 30 - 33 32 31 - 35 - 0";
    const std::string view = "View: 28";
    const std::string help = "Help: 12 - 13 14 - 16";
    const std::string internet = "Internet: 5 - 4 6 7 8 9 10";
    // A menu without entries disappears with its title, as Effects does in the third row.
    // Separators come and go with their neighbours: the last row differs from the one before only
    // in the final condition, and that adds both the separator and entry 17.
    const SCase cases[] = {
        {"the program's switches (0 to 10)",
         {allBut({11}), false, 0, 0},
         {file, "Edit: 37 - 20 21 - 22 39 - 40 - 24 25", "Effects: 41 42 43", view, "Settings: 2 34 36 - 44 45",
          internet, help}},
        {"every switch and every offer",
         {0xFFFu, true, 1, 2},
         {"File: 18 19 - 26 27 46 - 29 30 - 33 32 31 - 35 - 0", "Edit: 37 - 20 21 - 22 39 - 40 - 24 25",
          "Effects: 41 42 43", view, "Settings: 1 2 34 36 - 44 45", internet + " - 11 17", help}},
        {"no effects, no colour correction, no undo item",
         {allBut({3, 4, 10, 11}), false, 0, 0},
         {file, "Edit: 20 21 - 22 39 24 25", view, "Settings: 2 34 36 - 44 45", internet, help}},
        {"nothing switched on",
         {0, false, 0, 0},
         {file, "Edit: 20 21 - 22 24 25", view, "Settings: 2 34", internet, help}},
        {"an upgrade only",
         {0, false, 0, 3},
         {file, "Edit: 20 21 - 22 24 25", view, "Settings: 2 34", internet + " - 17", help}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(menuText(c.conditions), c.menus) << c.name;
}

TEST(MainWindowMenu, everyMenuItemHasAKeyAndAnEnglishText)
{
    // Every switch and offer is on, so the fullest menu bar is walked.
    for (const lvx::SMenuLayout& menu : lvx::menuBarLayout({0xFFFu, true, 1, 1}))
        for (int32_t id : menu.entries) {
            // Separators carry no text, and the test claims nothing about the texts of entries 1
            // and 17.
            if (id == lvx::menuSeparator || id == 1 || id == 17)
                continue;
            const lvx::SCommandText text = lvx::commandText(id);
            EXPECT_NE(text.key, nullptr) << id;
            EXPECT_NE(text.defaultText, nullptr) << id;
        }
}

TEST(MainWindowState, enablesTheCommandsByTheState)
{
    struct SCase {
        const char* name;
        // One digit per flag in the order below, which must match the flags array further down.
        lvx::SWindowState state;
        // save editMenu toolCommands browse zoomIn zoomOut zoomAll showOriginal undo standardMode
        std::string enabled;
    };
    lvx::SWindowState none;
    lvx::SWindowState loaded;
    loaded.hasFile = true;
    lvx::SWindowState edited = loaded;
    // The states after this one are copies, so this must be complete before they are taken from
    // it.
    edited.modified = edited.canUndo = edited.nonRotate = true;
    lvx::SWindowState turnedOnly = loaded;
    // Without nonRotate the edit can be saved and undone, but showOriginal stays off: "1111100011"
    // against "1111100111".
    turnedOnly.modified = turnedOnly.canUndo = true;
    lvx::SWindowState tuned = loaded;
    // Tuning alone enables showOriginal, yet neither save nor undo, because modified and canUndo
    // stay false.
    tuned.tuned = true;
    lvx::SWindowState untouchedShown = edited;
    untouchedShown.showUntouched = true;
    lvx::SWindowState inRedEyeTool = edited;
    inRedEyeTool.toolMode = lvx::toolModeRedEye;
    lvx::SWindowState single = loaded;
    single.single = true;
    lvx::SWindowState zoomedMost = loaded;
    // At this factor zoomIn goes off while zoomOut and zoomAll come on; at 1.69 all three are on.
    zoomedMost.zoom = 20.0;
    lvx::SWindowState zoomedSome = loaded;
    zoomedSome.zoom = 1.69;
    const SCase cases[] = {
        {"no picture", none, "0000000001"},
        {"a picture", loaded, "0111100001"},
        {"an edited picture", edited, "1111100111"},
        {"only turned: nothing to compare", turnedOnly, "1111100011"},
        {"colour tuned", tuned, "0111100101"},
        {"the untouched picture shown", untouchedShown, "0001100101"},
        {"inside the red-eye tool", inRedEyeTool, "1101100110"},
        {"the only picture", single, "0110100001"},
        {"zoomed to the largest factor", zoomedMost, "0111011001"},
        {"zoomed a little", zoomedSome, "0111111001"},
    };
    for (const SCase& c : cases) {
        const lvx::SEnabling on = lvx::enablingOf(c.state);
        const bool flags[] = {on.save,    on.editMenu, on.toolCommands, on.browse, on.zoomIn,
                              on.zoomOut, on.zoomAll,  on.showOriginal, on.undo,   on.standardMode};
        std::string enabled;
        for (bool flag : flags)
            enabled += flag ? '1' : '0';
        EXPECT_EQ(enabled, c.enabled) << c.name;
    }
}

// 0.29 is the delicate value: in double arithmetic 0.29 * 100 is 28.999999999999996, which a bare
// cast would cut to 28. The 0.999 row keeps the opposite remedy out, since rounding to the nearest
// would give 100 instead of 99.
TEST(MainWindowState, storesTheJpegQualityAsWholePercentCutTowardZero)
{
    EXPECT_EQ(lvx::jpegQualityPercent(0.855), 85);
    EXPECT_EQ(lvx::jpegQualityPercent(0.29), 29);
    EXPECT_EQ(lvx::jpegQualityPercent(0.999), 99);
    EXPECT_EQ(lvx::jpegQualityPercent(1.0), 100);
}

}
