/*
 * Checks the functions that measure, shorten, copy and join item id lists. A list is a run of
 * items, each a two-byte size followed by its data, and ends with a two-byte zero. The tests build
 * lists with makeList, compare sizes or raw bytes, and free each list they receive.
 */
#include "support/ItemIdLists.h"
#include "winapi/shell32.h"

#include <gtest/gtest.h>
#include <string>

using testsupport::makeList;

namespace {

std::string bytesOf(const ITEMIDLIST* list)
{
    return {reinterpret_cast<const char*>(list), ILGetSize(list)};
}

}

TEST(ItemIdList, sizesCountItemsAndTerminator)
{
    ITEMIDLIST* list = makeList({"a", "bcd"});
    // "a" takes 2 + 1 bytes, "bcd" takes 2 + 3 and the terminator 2, so 10 in all.
    EXPECT_EQ(ILGetSize(list), 3u + 5u + 2u);
    EXPECT_EQ(ILGetSize(nullptr), 0u);
    ITEMIDLIST* empty = makeList({});
    EXPECT_EQ(ILGetSize(empty), 2u);
    EXPECT_EQ(ILGetNext(empty), nullptr);
    ILFree(list);
    ILFree(empty);
}

TEST(ItemIdList, findsAndRemovesTheLastItem)
{
    ITEMIDLIST* list = makeList({"a", "bcd", "ef"});
    const auto* last = reinterpret_cast<const BYTE*>(ILFindLastID(list));
    EXPECT_EQ(last - reinterpret_cast<const BYTE*>(list), 3 + 5);
    EXPECT_TRUE(ILRemoveLastID(list));
    EXPECT_EQ(ILGetSize(list), 3u + 5u + 2u);
    // Two more removals use up the three items and leave only the terminator.
    EXPECT_TRUE(ILRemoveLastID(list));
    EXPECT_TRUE(ILRemoveLastID(list));
    EXPECT_EQ(ILGetSize(list), 2u);
    // The empty list (the desktop) has no item to remove.
    EXPECT_FALSE(ILRemoveLastID(list));
    EXPECT_FALSE(ILRemoveLastID(nullptr));
    ILFree(list);
}

TEST(ItemIdList, clonesAndCombines)
{
    ITEMIDLIST* first = makeList({"abc"});
    ITEMIDLIST* second = makeList({"d", "ef"});
    ITEMIDLIST* clone = ILClone(second);
    ASSERT_NE(clone, second);
    EXPECT_EQ(bytesOf(clone), bytesOf(second));
    ITEMIDLIST* combined = ILCombine(first, second);
    ITEMIDLIST* expected = makeList({"abc", "d", "ef"});
    EXPECT_EQ(bytesOf(combined), bytesOf(expected));
    // A null side yields a separate copy of the other list, which is why the loop below can free
    // both.
    ITEMIDLIST* onlySecond = ILCombine(nullptr, second);
    EXPECT_EQ(bytesOf(onlySecond), bytesOf(second));
    EXPECT_EQ(ILCombine(nullptr, nullptr), nullptr);
    EXPECT_EQ(ILClone(nullptr), nullptr);
    for (ITEMIDLIST* list : {first, second, clone, combined, expected, onlySecond})
        ILFree(list);
}
