// File errors name the native path once the system service converts
// addresses; anything it cannot convert keeps the address's own text.
#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "korvo/windows/System.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvo;
using testsupport::utf8;

namespace {

class FileErrorPath : public testing::Test {
protected:
    testsupport::ScopedMutexFactory mutexFactory;
    testsupport::ScopedGlobalSystem system{adopt<ISystem>(new win32::CSystem)};

    static std::string notFoundText(const char* uriText)
    {
        const P<IURI> uri = createURI(String::fromLatin1(uriText));
        return utf8(CFileNotFoundError(*uri).getDescription());
    }
};

}

TEST_F(FileErrorPath, fileAddressesShowTheirNativePath)
{
    EXPECT_EQ(notFoundText("file:///tmp/a%20b.jpg"), "The file '/tmp/a b.jpg' was not found.");
}

TEST_F(FileErrorPath, otherSchemesAndUnconvertibleAddressesKeepTheirText)
{
    EXPECT_EQ(notFoundText("registry:HKEY_CURRENT_USER/Software"),
              "The file 'registry:HKEY_CURRENT_USER/Software' was not found.");
    // A network path is refused by the conversion, which throws an error of
    // its own: the description still comes out, with the address's text.
    EXPECT_EQ(notFoundText("file://server/share/a.jpg"), "The file 'file://server/share/a.jpg' was not found.");
}

namespace {

// Runs out of memory on its first conversion only.
class CFailingOnceSystem : public testsupport::CTestSystem {
public:
    String uriToNativePath(const IURI* uri, bool allowOtherSchemes) override
    {
        if (!m_failed) {
            m_failed = true;
            throw std::bad_alloc();
        }
        return CTestSystem::uriToNativePath(uri, allowOtherSchemes);
    }

private:
    bool m_failed = false;
};

}

// A conversion that ended by an error passing through once left every later
// error of the thread with the address's text.
TEST(FileErrorPathAfterFailure, aConversionEndedByAnyErrorLetsTheNextOneRun)
{
    testsupport::ScopedGlobalSystem system{adopt<ISystem>(new CFailingOnceSystem)};
    const P<IURI> uri = createURI(String::fromLatin1("file:///tmp/a%20b.jpg"));
    EXPECT_THROW(CFileNotFoundError{*uri}, std::bad_alloc);
    EXPECT_EQ(utf8(CFileNotFoundError(*uri).getDescription()), "The file '/tmp/a b.jpg' was not found.");
}
