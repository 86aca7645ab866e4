/*
 * Checks that HtmlHelpW turns a help folder and an optional page into one file address for
 * xdg-open, and that it opens nothing when the page can't be found. The fixture lays out a help
 * folder with three pages inside the fake opener's own folder. Each test then looks at the
 * returned window, the opener's record or the last error.
 */
#include "winapi/htmlhelp.h"
#include "support/FakeXdgOpen.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using testsupport::utf16;

namespace {

class HtmlHelp : public testing::Test {
protected:
    HtmlHelp()
    {
        std::filesystem::create_directory(help);
        for (const char* page : {"index.htm", "lvx_redeye_module.htm", "a_b.htm"})
            std::ofstream(help + "/" + page) << "<html></html>";
    }

    testsupport::CFakeXdgOpen xdgOpen;
    // Must stay below xdgOpen: members are initialised in declaration order, and this path comes
    // from its folder. The blank in the name forces a %20 in the address.
    std::string help = xdgOpen.folder().file("Lumivex-en-us help");
    const HWND caller = reinterpret_cast<HWND>(uintptr_t{0x40});
};

}

TEST_F(HtmlHelp, showsThePageOrTheStartPageAsAFileAddress)
{
    const std::string folderAddress = "file://" + xdgOpen.folder().file("Lumivex-en-us%20help");
    const struct {
        std::string file;
        std::string address;
    } cases[] = {
        {help, folderAddress + "/index.htm"},
        {help + "::/lvx_redeye_module.htm", folderAddress + "/lvx_redeye_module.htm"},
        {help + "::/a_b.htm#c d", folderAddress + "/a_b.htm#c%20d"},
    };
    for (const auto& [file, address] : cases) {
        EXPECT_EQ(HtmlHelpW(caller, utf16(file).c_str(), HH_DISPLAY_TOPIC, 0), caller) << file;
        const std::string record = xdgOpen.readRecord();
        EXPECT_EQ(record.substr(0, record.find("cwd=")), "1\n[" + address + "]\n") << file;
    }
}

TEST_F(HtmlHelp, aMissingPageOrAnotherCommandOpensNothing)
{
    for (const std::string& file : {help + "::/missing.htm", help + "::/../index.htm",
                                    xdgOpen.folder().file("missing"), std::string("relative::/index.htm")}) {
        EXPECT_EQ(HtmlHelpW(caller, utf16(file).c_str(), HH_DISPLAY_TOPIC, 0), nullptr) << file;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << file;
    }
    // The folder exists, so only the command can cause this refusal.
    EXPECT_EQ(HtmlHelpW(caller, utf16(help).c_str(), 0x0F, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
