/*
 * Checks that links carry the page name and the escaped product data, and that the news calls
 * report no channels and start nothing, both before and after prepareNews.
 */
#include "lumivex/shell/services/OnlineServices.h"

#include "support/TestSystem.h"

#include "support/StringText.h"

#include <gtest/gtest.h>

namespace {

lvx::SProductData product()
{
    // The space in the edition makes the links prove their escaping: "Pro Plus" has to arrive as
    // "Pro%20Plus".
    return lvx::SProductData{korvo::String("3.03"), korvo::String("Pro Plus"), korvo::String("de-ch")};
}

TEST(OnlineServices, linksCarryTheProductDataOfTheRun)
{
    const lvx::COnlineServices services(product());
    EXPECT_EQ(testsupport::textOf(services.makeLinkURI(korvo::String("homepage")).get()),
              "https://www.quillomar.com/go/homepage?product=4715&version=3.03&edition=Pro%20Plus&lang=de-ch");
    EXPECT_EQ(testsupport::textOf(services.makeLinkURI(korvo::String("update")).get()),
              "https://www.quillomar.com/go/update?product=4715&version=3.03&edition=Pro%20Plus&lang=de-ch");
    // A link needs a page name: an empty one gives null, not an address without a page.
    EXPECT_FALSE(services.makeLinkURI(korvo::String("")));
}

TEST(OnlineServices, theNewsOfTheRunHaveNoChannelsAndNeverEndTheProgram)
{
    testsupport::ScopedGlobalSystem system{korvo::adopt(new testsupport::CTestSystem)};
    lvx::COnlineServices services(product());
    EXPECT_FALSE(services.hasNewsChannels());
    EXPECT_FALSE(services.startNews(nullptr));

    services.prepareNews(*korvo::nativePathToURI(korvo::String("/opt/lumivex/")));
    EXPECT_FALSE(services.hasNewsChannels());
    services.configureNews(nullptr);
    EXPECT_FALSE(services.startNews(nullptr));
}

}
