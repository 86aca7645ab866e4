#include "lumivex/shell/NarrowCommandLine.h"

#include "lumivex/util/CommandLineToken.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SCase {
    std::vector<const char*> arguments;
    std::string commandLine;
};

TEST(NarrowCommandLine, isTheFirstArgumentQuotedWhenItHoldsABlank)
{
    const SCase cases[] = {
        {{"lumivex"}, ""},
        {{"lumivex", ""}, ""},
        {{"lumivex", "photo.jpg"}, "photo.jpg"},
        {{"lumivex", "-u"}, "-u"},
        {{"lumivex", "/home/me/my photo.jpg"}, "\"/home/me/my photo.jpg\""},
        {{"lumivex", "/home/me/\xC3\xA4rger.jpg", "second", "third"}, "/home/me/\xC3\xA4rger.jpg"},
    };
    for (const SCase& item : cases) {
        std::vector<const char*> arguments = item.arguments;
        arguments.push_back(nullptr);
        EXPECT_EQ(lvx::narrowCommandLine(static_cast<int>(item.arguments.size()), arguments.data()),
                  item.commandLine);
    }
}

TEST(NarrowCommandLine, givesTheFirstArgumentBackWholeToTheTokenSplitter)
{
    for (const char* argument : {"photo.jpg", "/home/me/my photo.jpg", "/a b/c d/\xC3\xA4 e.png"}) {
        const char* arguments[] = {"lumivex", argument, nullptr};
        const std::string commandLine = lvx::narrowCommandLine(2, arguments);
        EXPECT_EQ(testsupport::utf8(lvx::firstCommandLineToken(testsupport::fromUtf8(commandLine))), argument);
    }
}

}
