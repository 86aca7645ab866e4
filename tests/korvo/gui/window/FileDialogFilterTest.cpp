/*
 * Tests the filter of a file dialog, which is a description with an ordered list of patterns.
 * Filters are made by makeFilter and used through IFileDialogFilter, and patternsOf reads the
 * whole list back as UTF-8 for comparison. The rules checked are that the list is neither sorted
 * nor freed of duplicates, that removal goes by exact text, and that a null string is handled
 * differently by the constructor and by setDescription.
 */
#include "korvo/gui/window/CFileDialogFilter.h"

#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using testsupport::utf8;

namespace {

// A null first pattern adds nothing, so tests pass String() to begin with an empty list.
P<IFileDialogFilter> makeFilter(const String& description, const String& firstPattern)
{
    return adopt<IFileDialogFilter>(new CFileDialogFilter(description, firstPattern));
}

std::vector<std::string> patternsOf(const IFileDialogFilter& filter)
{
    std::vector<std::string> result;
    // Each call takes a new enumeration and leaves the filter as it was, so the list can be read
    // again after every change.
    const P<IConstEnum> patterns = filter.enumPatterns();
    while (patterns->hasMoreElements())
        result.push_back(utf8(String(nextAs<IString>(patterns))));
    return result;
}

TEST(FileDialogFilter, constructorKeepsTheDescriptionAndTheFirstPattern)
{
    const P<IFileDialogFilter> filter = makeFilter(String("jpeg Files"), String("*.jpg"));
    EXPECT_EQ(utf8(filter->getDescription()), "jpeg Files");
    EXPECT_EQ(patternsOf(*filter), (std::vector<std::string>{"*.jpg"}));
}

TEST(FileDialogFilter, nullArgumentsGiveAnEmptyDescriptionAndNoPatterns)
{
    // The constructor turns a null description into an empty string that is not null, whereas
    // setDescription further down keeps the null.
    const P<IFileDialogFilter> filter = makeFilter(String(), String());
    EXPECT_FALSE(filter->getDescription().isNull());
    EXPECT_TRUE(filter->getDescription().isEmpty());
    EXPECT_TRUE(patternsOf(*filter).empty());
    filter->setDescription(String());
    EXPECT_TRUE(filter->getDescription().isNull()) << "setDescription stores the null string as given";
}

TEST(FileDialogFilter, setDescriptionReplacesTheText)
{
    const P<IFileDialogFilter> filter = makeFilter(String("old"), String());
    filter->setDescription(String("All Pictures"));
    EXPECT_EQ(utf8(filter->getDescription()), "All Pictures");
}

TEST(FileDialogFilter, patternsKeepTheirOrderAndDuplicates)
{
    const P<IFileDialogFilter> filter = makeFilter(String("Pictures"), String("*.png"));
    filter->addPattern(String("*.jpg"));
    filter->addPattern(String("*.png"));
    filter->addPattern(String("*"));
    // The constructor's "*.png" stays in front and the later one keeps its own place, since
    // addPattern does not look for an equal entry.
    EXPECT_EQ(patternsOf(*filter), (std::vector<std::string>{"*.png", "*.jpg", "*.png", "*"}));
}

TEST(FileDialogFilter, removePatternTakesTheFirstExactMatchOnly)
{
    // Each row fills a new filter, removes one pattern, then checks the answer and what is left.
    // For example "*.png", "*.jpg", "*.png" without "*.png" leaves "*.jpg", "*.png": the first
    // copy goes and the second stays. Rows that expect false also show that a failed removal
    // leaves the list alone. An empty string is a pattern like any other and can be removed,
    // unlike the null string, which the constructor skips.
    const struct {
        const char* name;
        std::vector<const char*> patterns;
        const char* removed;
        bool found;
        std::vector<std::string> left;
    } cases[] = {
        {"upper case only", {"*.jpg", "*.JPG"}, "*.JPG", true, {"*.jpg"}},
        {"lower case only", {"*.jpg", "*.JPG"}, "*.jpg", true, {"*.JPG"}},
        {"other case absent", {"*.jpg"}, "*.JPG", false, {"*.jpg"}},
        {"first of two equal", {"*.png", "*.jpg", "*.png"}, "*.png", true, {"*.jpg", "*.png"}},
        {"prefix is no match", {"*.jpeg"}, "*.jpe", false, {"*.jpeg"}},
        {"longer is no match", {"*.jpe"}, "*.jpeg", false, {"*.jpe"}},
        {"empty list", {}, "*", false, {}},
        {"empty pattern", {"", "*"}, "", true, {"*"}},
    };
    for (const auto& entry : cases) {
        const P<IFileDialogFilter> filter = makeFilter(String("Files"), String());
        for (const char* pattern : entry.patterns)
            filter->addPattern(String(pattern));
        EXPECT_EQ(filter->removePattern(String(entry.removed)), entry.found) << entry.name;
        EXPECT_EQ(patternsOf(*filter), entry.left) << entry.name;
    }
}

TEST(FileDialogFilter, removingTheSamePatternTwiceFailsTheSecondTime)
{
    const P<IFileDialogFilter> filter = makeFilter(String("jpeg Files"), String("*.jpg"));
    filter->addPattern(String("*.JPG"));
    EXPECT_TRUE(filter->removePattern(String("*.JPG")));
    // The only exact match is gone, and "*.jpg" does not count because it differs in case.
    EXPECT_FALSE(filter->removePattern(String("*.JPG")));
    EXPECT_EQ(patternsOf(*filter), (std::vector<std::string>{"*.jpg"}));
}

TEST(FileDialogFilter, patternsAreComparedByTextWhateverTheirEncoding)
{
    // The pattern is stored from 16-bit characters and removed by a narrow literal, so the
    // comparison has to go by characters and not by stored bytes.
    const P<IFileDialogFilter> filter = makeFilter(String("Files"), String::fromWideLiteral(u"*.tif"));
    EXPECT_TRUE(filter->removePattern(String("*.tif")));
    EXPECT_TRUE(patternsOf(*filter).empty());
}

}
