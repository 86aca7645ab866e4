// Alt and a letter on a frame's menu bar: the first enabled entry whose
// title begins with the letter answers WM_MENUCHAR.
#include "korvo/gui/native/controls/MenuBarKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuBarKeys, theFirstEnabledTitleWithTheLetterIsSelected)
{
    const HMENU bar = CreateMenu();
    const struct {
        const char16_t* title;
        UINT flags;
    } entries[] = {
        {u"File", 0}, {u"Gray", MF_GRAYED}, {u"Edit", 0}, {u"effects", 0}, {u"&&More", 0}, {u"\u00c4nderungen", 0},
    };
    for (const auto& entry : entries)
        ASSERT_TRUE(
            AppendMenuW(bar, MF_POPUP | entry.flags, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), entry.title));
    // The separator has no title, and a search that finds nothing, such as the one for x, has to
    // pass it as well.
    ASSERT_TRUE(AppendMenuW(bar, MF_SEPARATOR, 0, nullptr));
    // The low word is the position from 0. Edit at 2 and effects at 3 both begin with e, so the
    // first wins; Gray is disabled, so g is ignored. The doubled ampersand in &&More is a literal
    // one, so & finds 4 and m nothing. ä finds Ä, so case folds beyond ASCII.
    const struct {
        char16_t character;
        LRESULT answer;
    } cases[] = {
        {u'f', MAKELRESULT(0, MNC_SELECT)}, {u'F', MAKELRESULT(0, MNC_SELECT)},
        {u'e', MAKELRESULT(2, MNC_SELECT)}, {u'E', MAKELRESULT(2, MNC_SELECT)},
        {u'g', MAKELRESULT(0, MNC_IGNORE)}, {u'&', MAKELRESULT(4, MNC_SELECT)},
        {u'm', MAKELRESULT(0, MNC_IGNORE)}, {u'\u00e4', MAKELRESULT(5, MNC_SELECT)},
        {u'x', MAKELRESULT(0, MNC_IGNORE)},
    };
    for (const auto& each : cases)
        EXPECT_EQ(korvo::gui::win32::menuBarEntryForCharacter(bar, each.character), each.answer)
            << static_cast<int>(each.character);
    DestroyMenu(bar);
}

}
