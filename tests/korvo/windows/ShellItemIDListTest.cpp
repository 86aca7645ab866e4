/*
 * Checks item ID lists, the shell's chains of length-prefixed items, and the shellid URIs that
 * spell them in hex. Lists built from plain strings are written to URI text, parsed back, appended
 * to, shortened and split, and results are compared byte by byte with a freshly built list. Bad
 * input is expected to end in one of three error types: bad hex digits, a malformed URI or a
 * foreign scheme.
 */
#include "korvo/windows/ShellItemIDList.h"

#include "korvo/Errors.h"
#include "korvo/windows/ShellTestSupport.h"
#include "support/ErrorText.h"
#include "support/ItemIdLists.h"

#include <gtest/gtest.h>
#include <string>

using korvo::adopt;
using korvo::IURI;
using korvo::P;
using korvo::win32::CItemIDList;
using shelltest::fromUtf8;
using shelltest::textOf;
using testsupport::makeList;

namespace {

// getSize leaves out the two zero bytes that end a list, so they are added to compare the
// terminator as well. A null list gives "<null>" and thus differs from an empty one, which is just
// the terminator.
std::string bytesOf(const CItemIDList& list)
{
    return list.get() ? std::string(reinterpret_cast<const char*>(list.get()), list.getSize() + 2) : "<null>";
}

P<CItemIDList> listOf(std::initializer_list<std::string> items)
{
    return adopt(new CItemIDList(makeList(items), false));
}

P<CItemIDList> parse(const std::string& text)
{
    return korvo::win32::parseShellURI(*korvo::createURI(fromUtf8(text)));
}

}

TEST(ShellItemIDList, shellURIsSpellEveryItemInHex)
{
    struct SCase {
        std::initializer_list<std::string> items;
        bool folder;
        const char* text;
    };
    // The folder flag adds a closing slash, except where no item was written. An item without data
    // leaves no digits, so a list holding only that item reads like an empty list. The explicit
    // length of 2 keeps the zero byte, which would otherwise end the literal.
    const SCase cases[] = {
        {{}, false, "shellid:/"},
        {{}, true, "shellid:/"},
        {{"\x1F\x50"}, false, "shellid:/1f50"},
        {{"\x1F\x50"}, true, "shellid:/1f50/"},
        {{"\x1F\x50", std::string("\x00\xFF", 2)}, true, "shellid:/1f50/00ff/"},
        {{""}, false, "shellid:/"},
        {{""}, true, "shellid:/"},
        {{"\x1F\x50", ""}, true, "shellid:/1f50/"},
    };
    for (const SCase& entry : cases) {
        P<CItemIDList> list = listOf(entry.items);
        P<IURI> uri = korvo::win32::createShellURI(list->get(), entry.folder);
        EXPECT_EQ(textOf(uri.get()), entry.text);
    }
    EXPECT_EQ(textOf(korvo::win32::createShellURI(nullptr, false).get()), "shellid:/");
}

TEST(ShellItemIDList, parsingGivesTheItemsBack)
{
    struct SCase {
        const char* text;
        std::initializer_list<std::string> items;
    };
    // Digits may be upper or lower case, and a closing slash adds no item. In "1f5" the pair 1f is
    // kept and the 5 dropped; in "2" nothing is left, which still makes an item without data.
    const SCase cases[] = {
        {"shellid:/", {}},
        {"shellid:/1f50", {"\x1F\x50"}},
        {"shellid:/1F50/", {"\x1F\x50"}},
        {"shellid:/1f50/00ff/", {"\x1F\x50", std::string("\x00\xFF", 2)}},
        // An odd last digit is dropped.
        {"shellid:/1f5", {"\x1F"}},
        {"shellid:/1f50/2", {"\x1F\x50", ""}},
    };
    for (const SCase& entry : cases) {
        P<CItemIDList> parsed = parse(entry.text);
        EXPECT_EQ(bytesOf(*parsed), bytesOf(*listOf(entry.items))) << entry.text;
    }
}

TEST(ShellItemIDList, badShellURIsAreRefused)
{
    EXPECT_EQ(testsupport::errorText<korvo::CParseError>([] { parse("shellid:/1f50/1g"); }),
              "Error parsing hex data.");
    // Without the slash after the colon the text is malformed, although its digits are fine.
    EXPECT_THROW(parse("shellid:1f50"), korvo::CURIFormatError);
    EXPECT_THROW(parse("file:///tmp/"), korvo::CURITypeNotSupportedError);
}

TEST(ShellItemIDList, aSegmentTooLongForOneItemIsAFormatError)
{
    // Regression: the 16-bit item size must not wrap around.
    const std::string largest(2 * (65535 - 2), 'a');
    // An item's 16-bit size counts its own two bytes, so 65535 - 2 = 65533 data bytes is the most
    // that fits. One byte more makes 65536, which would wrap to 0; the 65536 zero bytes further
    // down make 65538, which would wrap to 2.
    P<CItemIDList> list = parse("shellid:/" + largest);
    EXPECT_EQ(list->getSize(), 65535u);
    EXPECT_THROW(parse("shellid:/" + largest + "aa"), korvo::CURIFormatError);
    EXPECT_THROW(parse("shellid:/1f50/" + std::string(2 * 65536, '0') + "/"), korvo::CURIFormatError);
}

TEST(ShellItemIDList, appendsAndRemovesItems)
{
    CItemIDList list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.removeLastItem());
    P<CItemIDList> first = listOf({"abc"});
    list.append(first->get());
    P<CItemIDList> second = listOf({"d"});
    // A list begins with its first item, so its address can be passed as that item.
    list.appendItem(reinterpret_cast<const SHITEMID*>(second->get()));
    EXPECT_EQ(bytesOf(list), bytesOf(*listOf({"abc", "d"})));
    // The copy has its own bytes: it still holds both items after the original has been emptied.
    CItemIDList copy(list);
    EXPECT_EQ(bytesOf(copy), bytesOf(list));
    EXPECT_TRUE(list.removeLastItem());
    EXPECT_EQ(bytesOf(list), bytesOf(*first));
    EXPECT_TRUE(list.removeLastItem());
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.removeLastItem());
    EXPECT_EQ(bytesOf(copy), bytesOf(*listOf({"abc", "d"})));
    // Copying null leaves a null list, not an empty one.
    copy.setCopy(nullptr);
    EXPECT_EQ(copy.get(), nullptr);
}

TEST(ShellItemIDList, splitsIntoParentAndLastItem)
{
    P<CItemIDList> parent;
    P<CItemIDList> last;
    // The source list is a temporary that is gone after this statement, so both halves must own
    // their bytes.
    korvo::win32::split(listOf({"ab", "c"})->get(), parent, last);
    ASSERT_TRUE(parent && last);
    EXPECT_EQ(bytesOf(*parent), bytesOf(*listOf({"ab"})));
    EXPECT_EQ(bytesOf(*last), bytesOf(*listOf({"c"})));
    // The outputs still hold the earlier results and are replaced. A single item has an empty list
    // as its parent, while a null list gives a null parent and an empty last item.
    korvo::win32::split(listOf({"ab"})->get(), parent, last);
    EXPECT_TRUE(parent->isEmpty());
    EXPECT_EQ(bytesOf(*last), bytesOf(*listOf({"ab"})));
    korvo::win32::split(nullptr, parent, last);
    EXPECT_EQ(parent, nullptr);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->isEmpty());
}
