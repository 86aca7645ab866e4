/*
 * Checks how CSystem turns native paths into URIs and back, on a POSIX file system with
 * slash-separated paths. Tests that start from a URI text go through pathOf, which parses and
 * converts in one step. Besides the round trips, they fix what happens to relative, empty and
 * foreign URIs, and which paths are refused with a CURIError.
 */
#include "korvo/windows/System.h"

#include "korvo/Errors.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using korvo::adopt;
using korvo::IURI;
using korvo::P;
using korvo::String;
using korvo::win32::CSystem;

using testsupport::fromUtf8;
using testsupport::utf8;

namespace {

class SystemPaths : public testing::Test {
protected:
    testsupport::ScopedMutexFactory mutexFactory;
    // Declared after mutexFactory, so the factory is there before the system is built and until it
    // is destroyed.
    P<CSystem> system = adopt(new CSystem);

    std::string pathOf(const std::string& uriText, bool allowOtherSchemes = false)
    {
        P<IURI> uri = korvo::createURI(fromUtf8(uriText));
        return utf8(system->uriToNativePath(uri.get(), allowOtherSchemes));
    }
};

struct SPathCase {
    const char* path;
    const char* uri;
};

class SystemPathsRoundTrip : public SystemPaths, public testing::WithParamInterface<SPathCase> {};

}

TEST_P(SystemPathsRoundTrip, pathToURIAndBack)
{
    P<IURI> uri = system->nativePathToURI(fromUtf8(GetParam().path));
    ASSERT_TRUE(uri);
    EXPECT_EQ(utf8(uri->getText()), GetParam().uri);
    EXPECT_EQ(utf8(system->uriToNativePath(uri.get(), false)), GetParam().path);
}

// Each path must survive the round trip unchanged. A backslash is an ordinary character in a POSIX
// name, so it becomes %5c and not a slash; é is escaped as its two UTF-8 bytes, %c3%a9.
INSTANTIATE_TEST_SUITE_P(PosixPaths, SystemPathsRoundTrip,
                         testing::Values(SPathCase{"/", "file:///"}, SPathCase{"/a/b.txt", "file:///a/b.txt"},
                                         SPathCase{"/photos/", "file:///photos/"},
                                         SPathCase{"/with space/x.jpg", "file:///with%20space/x.jpg"},
                                         SPathCase{"/C:/x", "file:///C:/x"}, SPathCase{"/a\\b", "file:///a%5cb"},
                                         SPathCase{"/\xC3\xA9t\xC3\xA9.png", "file:///%c3%a9t%c3%a9.png"}));

TEST_F(SystemPaths, folderPathGivesFolderURI)
{
    // The trailing slash marks the folder.
    EXPECT_TRUE(system->nativePathToURI(fromUtf8("/photos/"))->isFolder());
    EXPECT_FALSE(system->nativePathToURI(fromUtf8("/photos/a.jpg"))->isFolder());
}

TEST_F(SystemPaths, relativePathGivesRelativeURI)
{
    P<IURI> uri = system->nativePathToURI(fromUtf8("a/b"));
    EXPECT_TRUE(uri->isRelative());
    EXPECT_EQ(utf8(uri->getPath()), "a/b");
}

TEST_F(SystemPaths, uriToNativePathOfOtherURIs)
{
    EXPECT_EQ(utf8(system->uriToNativePath(nullptr, true)), "");
    EXPECT_EQ(pathOf(""), "");
    // With the flag set, a URI of another scheme comes back as its own text; without it the result
    // is empty.
    EXPECT_EQ(pathOf("registry:HKCU/x", true), "registry:HKCU/x");
    EXPECT_EQ(pathOf("registry:HKCU/x", false), "");
    EXPECT_EQ(pathOf("file:///a%20b/c.txt"), "/a b/c.txt");
}

TEST_F(SystemPaths, relativeURIIsARelativePath)
{
    // A relative URI is decoded to a path whichever way the flag is set.
    EXPECT_EQ(pathOf("sub%20dir/x.txt"), "sub dir/x.txt");
    EXPECT_EQ(pathOf("sub%20dir/x.txt", true), "sub dir/x.txt");
    P<IURI> uri = system->nativePathToURI(fromUtf8("a/b"));
    EXPECT_EQ(utf8(system->uriToNativePath(uri.get(), false)), "a/b");
}

// A decoded NUL would cut the path short at the system's edge.
TEST_F(SystemPaths, refusesAPathWithNul)
{
    P<IURI> uri = korvo::createURI(fromUtf8("file:///a%00b.txt"));
    // Makes sure the NUL really reached the path, so the throw below is not tested on a harmless
    // one.
    ASSERT_EQ(uri->getPath().length(), 8) << "decoded to /a, NUL, b.txt";
    EXPECT_THROW(system->uriToNativePath(uri.get(), false), korvo::CURIError);
}

TEST_F(SystemPaths, refusesANetworkPath)
{
    // Dropping the server would give /share/x.jpg, a different local file, so the conversion must
    // throw.
    P<IURI> uri = korvo::createURI(fromUtf8("file://server/share/x.jpg"));
    EXPECT_THROW(system->uriToNativePath(uri.get(), false), korvo::CURIError);
}

TEST_F(SystemPaths, lineSeparator)
{
    EXPECT_EQ(utf8(system->getLineSeparator()), "\r\n");
}

TEST_F(SystemPaths, applicationURINamesTheRunningProgram)
{
    char buffer[PATH_MAX + 1] = {};
    // readlink doesn't terminate the text, so the expected path is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
    ASSERT_GT(length, 0);
    P<IURI> uri = system->getApplicationURI();
    ASSERT_TRUE(uri);
    EXPECT_TRUE(uri->hasScheme("file"));
    EXPECT_EQ(utf8(system->uriToNativePath(uri.get(), false)), std::string(buffer, static_cast<size_t>(length)));
}
