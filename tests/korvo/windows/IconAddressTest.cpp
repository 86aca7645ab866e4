/*
 * Checks the addresses that name icons, "winsysicon:" with an index and "iconfile:" with a path
 * and an index in the fragment, and the loading of an icon through a "file:" URI. Values go
 * through the make functions and back through the get functions, so both directions must agree.
 * The get functions throw on malformed text or another scheme, while loadIconFromURI() answers
 * null for what it does not load. The fixture keeps a test system installed while each test runs.
 */
#include "korvo/windows/IconAddress.h"

#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "support/IconFixture.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using korvo::adopt;
using korvo::IURI;
using korvo::P;
using korvo::String;
using namespace korvo::win32;
using testsupport::fromUtf8;
using testsupport::uriOf;
using testsupport::utf8;

namespace {

// True if the action throws Error or a type derived from it. Other exceptions pass through and
// fail the test, so a wrong error type is not taken for the expected one.
template <class Error>
bool throws(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error&) {
        return true;
    }
    return false;
}

class IconAddress : public testing::Test {
protected:
    testsupport::ScopedGlobalSystem system{adopt<korvo::ISystem>(new testsupport::CTestSystem)};
};

struct SystemIconCase {
    int32_t index;
    const char* text;
};

TEST_F(IconAddress, systemIconsWriteAndReadTheirIndex)
{
    // Zero, a negative index and the largest 32-bit value: sign and full range must survive the
    // text form.
    const SystemIconCase cases[] = {
        {0, "winsysicon:0"}, {4, "winsysicon:4"}, {-3, "winsysicon:-3"}, {2147483647, "winsysicon:2147483647"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const P<IURI> uri = makeSystemIconURI(c.index);
        EXPECT_EQ(utf8(uri->getText()), c.text);
        EXPECT_TRUE(uri->hasScheme("winsysicon"));
        EXPECT_EQ(getSystemIconIndexOfURI(*uriOf(c.text)), c.index);
    }
    // The whole text after the scheme must be a number, so "4a" is not read as 4.
    for (const char* bad : {"winsysicon:", "winsysicon:x", "winsysicon:4a", "winsysicon:/4"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(throws<korvo::CParseError>([&] { getSystemIconIndexOfURI(*uriOf(bad)); }));
    }
    EXPECT_TRUE(throws<korvo::CURITypeNotSupportedError>([&] { getSystemIconIndexOfURI(*uriOf("winHandle:/4")); }));
}

TEST_F(IconAddress, iconFilesKeepBlanksAndHashInTheirPath)
{
    const std::string path = "/pictures/my icons #1/set #2.ico";
    const P<IURI> uri = makeIconFileURI(fromUtf8(path), 4);
    // Inside the path a blank becomes %20 and "#" becomes %23. The one bare "#" left divides the
    // path from the index 4.
    EXPECT_EQ(utf8(uri->getText()), "iconfile:///pictures/my%20icons%20%231/set%20%232.ico#4");
    const P<IURI> read = uriOf(utf8(uri->getText()));
    EXPECT_EQ(utf8(getIconFilePathOfURI(*read)), path);
    EXPECT_EQ(getIconFileIndexOfURI(*read), 4);
    EXPECT_EQ(utf8(read->getFragment()), "4");

    // -1 can be passed in and is also the answer for a missing or empty fragment. A fragment that
    // is no number throws instead.
    EXPECT_EQ(getIconFileIndexOfURI(*makeIconFileURI(fromUtf8(path), -1)), -1);
    EXPECT_EQ(getIconFileIndexOfURI(*uriOf("iconfile:///a.ico")), -1);
    EXPECT_EQ(getIconFileIndexOfURI(*uriOf("iconfile:///a.ico#")), -1);
    EXPECT_TRUE(throws<korvo::CParseError>([&] { getIconFileIndexOfURI(*uriOf("iconfile:///a.ico#two")); }));
    EXPECT_TRUE(throws<korvo::CURITypeNotSupportedError>([&] { getIconFilePathOfURI(*uriOf("file:///a.ico")); }));
}

TEST_F(IconAddress, fileURIsLoadIconFilesFromDisk)
{
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("my icons #1.ico");
    {
        // The stream lives only in this block, so the file is closed and complete before it is
        // loaded.
        const auto bytes = testsupport::standardIconFile();
        std::ofstream stream(path, std::ios::binary);
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const P<IURI> fileURI = korvo::nativePathToURI(fromUtf8(path));
    HICON icon = loadIconFromURI(fileURI.get(), 32, 32);
    ASSERT_NE(icon, nullptr);
    winapi::IconImage image;
    ASSERT_TRUE(winapi::getIconImage(icon, image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.bytes.front(), 0x32);

    EXPECT_EQ(loadIconFromURI(korvo::nativePathToURI(fromUtf8(folder.file("missing.ico"))).get(), 32, 32), nullptr);
    // Read by the icon factory, not here.
    EXPECT_EQ(loadIconFromURI(makeIconFileURI(fromUtf8(path), 0).get(), 32, 32), nullptr);
    EXPECT_EQ(loadIconFromURI(makeSystemIconURI(3).get(), 32, 32), nullptr);
    EXPECT_EQ(loadIconFromURI(nullptr, 32, 32), nullptr);
}

}
