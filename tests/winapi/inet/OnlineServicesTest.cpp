/*
 * Checks the addresses built for online links and the life of the objects behind the service
 * handles. The link test compares whole addresses, so the order of the parameters and their
 * encoding are both fixed. The object test takes one handle of each kind through creation, use, a
 * destroy call of the wrong kind and the real destroy, and each step relies on the state the
 * earlier ones left.
 */
#include "winapi/ole32.h"
#include "winapi/quil_inet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SLinkCase {
    const char* key;
    const char* edition;
    const char* language;
    const char* address;
};

TEST(OnlineServiceLinks, followOneHttpsPatternWithEveryValueEncoded)
{
    // Values are encoded byte by byte: a blank becomes %20, and the single byte 0xE9 becomes %E9
    // without being turned into UTF-8 first. A null language leaves the parameter in place with
    // nothing after it.
    const SLinkCase cases[] = {
        {"homepage", "", "en-us",
         "https://www.quillomar.com/go/homepage?product=4711&version=3.03&edition=&lang=en-us"},
        // Separators and blanks in a value cannot start a parameter or a path.
        {"support", "pro&x=1 #2", "de",
         "https://www.quillomar.com/go/support?product=4711&version=3.03&edition=pro%26x%3D1%20%232&lang=de"},
        {"../admin?", "\xE9", nullptr,
         "https://www.quillomar.com/go/..%2Fadmin%3F?product=4711&version=3.03&edition=%E9&lang="},
    };
    for (const SLinkCase& c : cases) {
        SCOPED_TRACE(c.key);
        char* address = qinet_MakeLinkTargetURL(c.key, "4711", "3.03", c.edition, c.language, 0);
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(std::string(address), c.address);
        CoTaskMemFree(address);
    }
    // Without a key there is no address at all, unlike the other values, which may be empty.
    EXPECT_EQ(qinet_MakeLinkTargetURL(nullptr, "4711", "3.03", "", "en", 0), nullptr);
    EXPECT_EQ(qinet_MakeLinkTargetURL("", "4711", "3.03", "", "en", 0), nullptr);
}

TEST(OnlineServiceObjects, answerOnlyWhileLiveAndOnlyForTheirOwnKind)
{
    qinet_Init();
    const QINET_HANDLE news = qinet_InfoCheckCreate();
    const QINET_HANDLE updates = qinet_UpdateManagerCreate();
    ASSERT_NE(news, 0);
    ASSERT_NE(updates, 0);
    EXPECT_NE(news, updates);

    EXPECT_EQ(qinet_InfoCheckSetBaseFolder(news, u"/opt/lumivex/"), 1);
    EXPECT_EQ(qinet_InfoCheckSetRegistryKey(news, HKEY_LOCAL_MACHINE, "Software\\Key"), 1);
    EXPECT_EQ(qinet_InfoCheckSetProductLang(news, "en-us"), 1);
    EXPECT_EQ(qinet_InfoCheckSetProduct(news, nullptr), 0);
    EXPECT_EQ(qinet_InfoCheckSetRegistryKey(news, nullptr, "Software\\Key"), 0);
    EXPECT_EQ(qinet_UpdateManagerSetProductVersion(updates, "3.03"), 1);
    // A handle of the other kind is not one of these.
    EXPECT_EQ(qinet_InfoCheckSetProduct(updates, "4711"), 0);
    EXPECT_EQ(qinet_UpdateManagerSetProduct(news, "4711"), 0);
    // Destroying through the wrong kind must do nothing, which the next call shows by still
    // succeeding.
    qinet_UpdateManagerDestroy(news);
    EXPECT_EQ(qinet_InfoCheckSetProduct(news, "4711"), 1);

    // No channels, nothing started, nothing that would end the program.
    EXPECT_EQ(qinet_InfoCheckHasChannels(news), 0);
    EXPECT_EQ(qinet_InfoCheckStartAllAuto(news), 0);
    EXPECT_EQ(qinet_InfoCheckDoConfig(news, nullptr), 0);

    qinet_InfoCheckDestroy(news);
    qinet_UpdateManagerDestroy(updates);
    // The same call succeeded before the destroy, so the 0 comes from the dead handle.
    EXPECT_EQ(qinet_InfoCheckSetProduct(news, "4711"), 0);
    EXPECT_EQ(qinet_InfoCheckSetParentWindow(news, nullptr), 0);
    EXPECT_EQ(qinet_UpdateManagerSetProduct(updates, "4711"), 0);
    // A dead manager shows nothing and asks nothing.
    EXPECT_EQ(qinet_UpdateManagerDoModalCheck(updates, nullptr, 0x319), 0);
    // Handles are not reused.
    const QINET_HANDLE next = qinet_InfoCheckCreate();
    // Both old handles are dead by now, so a reused number would show here and let a stale handle
    // reach the new object.
    EXPECT_NE(next, news);
    EXPECT_NE(next, updates);
    qinet_InfoCheckDestroy(next);
}

}
