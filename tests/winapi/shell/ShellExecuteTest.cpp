/*
 * Checks that ShellExecuteW hands an address or an existing file to xdg-open as a single argument,
 * and reports an error for a missing file, another verb, parameters or an absent handler. The
 * fixture installs a fake xdg-open that records the argument count, the argument in brackets and
 * the working directory. Tests compare that record, or the code carried in the returned HINSTANCE.
 */
#include "support/FakeXdgOpen.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "winapi/shell32.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using testsupport::ScopedEnvironment;
using testsupport::TemporaryFolder;
using testsupport::utf16;

namespace fs = std::filesystem;

namespace {

// The HINSTANCE is really a number: above 32 means success, and anything up to 32 is an error
// code.
uintptr_t resultValue(HINSTANCE result)
{
    return reinterpret_cast<uintptr_t>(result);
}

class ShellExecute : public testing::Test {
protected:
    std::string readRecord() const { return xdgOpen.readRecord(); }

    testsupport::CFakeXdgOpen xdgOpen;
    // Refers to the folder that xdgOpen owns, so xdgOpen has to be declared first.
    const TemporaryFolder& folder = xdgOpen.folder();
};

}

// Spawned without a shell: blanks and ";" stay inside the one argument.
TEST_F(ShellExecute, passesTheAddressAsOneArgument)
{
    // Run through a shell, this text would create "pwned", so the file's absence at the end shows
    // that none was involved.
    const std::string address = "https://example.com/a b;touch " + folder.file("pwned") + " $(id)";
    const HINSTANCE result =
        ShellExecuteW(nullptr, u"open", utf16(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    ASSERT_GT(resultValue(result), 32u);
    EXPECT_EQ(readRecord(), "1\n[" + address + "]\ncwd=" + fs::canonical(fs::current_path()).string() + "\n");
    EXPECT_FALSE(fs::exists(folder.file("pwned")));
}

TEST_F(ShellExecute, opensAFileInTheGivenFolder)
{
    std::ofstream(folder.file("my picture;1.jpg")) << "x";
    std::ofstream(folder.file("-n")) << "x";
    ASSERT_GT(resultValue(ShellExecuteW(nullptr, nullptr, utf16(folder.file("my picture;1.jpg")).c_str(), nullptr,
                                        nullptr, SW_SHOWNORMAL)),
              32u);
    EXPECT_EQ(readRecord(),
              "1\n[" + folder.file("my picture;1.jpg") + "]\ncwd=" + fs::canonical(fs::current_path()).string()
                  + "\n");

    // A name that starts with "-" is never read as an option.
    ASSERT_GT(resultValue(
                  ShellExecuteW(nullptr, u"Open", u"-n", u"", utf16(folder.path().string()).c_str(), SW_SHOWNORMAL)),
              32u);
    // The name is looked up in the given folder, which also becomes the working directory, and
    // "./" keeps the dash away from the front. The verb "Open" counts as "open", and empty
    // parameters count as none.
    EXPECT_EQ(readRecord(), "1\n[./-n]\ncwd=" + fs::canonical(folder.path()).string() + "\n");
}

TEST_F(ShellExecute, missingFileIsNotHandedOver)
{
    const HINSTANCE result =
        ShellExecuteW(nullptr, u"open", utf16(folder.file("missing.jpg")).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(resultValue(result), static_cast<uintptr_t>(SE_ERR_FNF));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(resultValue(ShellExecuteW(nullptr, u"open", u"", nullptr, nullptr, SW_SHOWNORMAL)),
              static_cast<uintptr_t>(SE_ERR_FNF));
}

TEST_F(ShellExecute, refusesOtherVerbsAndParameters)
{
    std::ofstream(folder.file("a.jpg")) << "x";
    // The file exists, so the refusals below can only come from the verb or the parameters.
    const std::u16string file = utf16(folder.file("a.jpg"));
    EXPECT_EQ(resultValue(ShellExecuteW(nullptr, u"print", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
              static_cast<uintptr_t>(SE_ERR_NOASSOC));
    EXPECT_EQ(resultValue(ShellExecuteW(nullptr, u"open", file.c_str(), u"; rm -rf x", nullptr, SW_SHOWNORMAL)),
              static_cast<uintptr_t>(SE_ERR_NOASSOC));
}

TEST_F(ShellExecute, withoutAHandlerItFails)
{
    fs::create_directory(folder.file("empty"));
    // With PATH naming an empty folder, not even the fake opener can be found. A web address needs
    // no file, so the error comes from the missing handler.
    ScopedEnvironment emptyPath{"PATH", folder.file("empty")};
    EXPECT_EQ(resultValue(ShellExecuteW(nullptr, u"open", u"https://example.com/", nullptr, nullptr, SW_SHOWNORMAL)),
              static_cast<uintptr_t>(SE_ERR_NOASSOC));
}
