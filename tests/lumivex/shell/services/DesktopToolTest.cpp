/*
 * Puts a small shell script in the place of a desktop tool, to see that it is found through PATH,
 * gets its argument in one piece and has ended before the call returns.
 */
#include "lumivex/shell/services/DesktopTool.h"

#include "support/FileText.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(DesktopTool, runsTheToolFromThePathWithItsArgumentsAndWaitsForIt)
{
    testsupport::TemporaryFolder folder;
    std::filesystem::create_directory(folder.path() / "bin");
    // The record is written only after the pause, so a call that did not wait would find none.
    // printf repeats its format for each argument, so a split path would show several brackets.
    testsupport::writeFile(folder.file("bin/update-desktop-database"),
                           "#!/bin/sh\nsleep 0.2\nprintf '[%s]' \"$@\" > \"$RECORD\"\n", true);
    const testsupport::ScopedEnvironment record{"RECORD", folder.file("record")};
    {
        // The system folders stay in PATH because the script itself calls sleep.
        const testsupport::ScopedEnvironment path{"PATH", folder.file("bin") + ":/usr/bin:/bin"};
        lvx::runDesktopTool({"update-desktop-database", "/a folder/with; signs $HOME"});
        EXPECT_EQ(testsupport::readText(folder.file("record")), "[/a folder/with; signs $HOME]");
    }
    // A tool that is not installed changes nothing.
    const testsupport::ScopedEnvironment path{"PATH", folder.file("bin")};
    lvx::runDesktopTool({"update-mime-database", "/x"});
    lvx::runDesktopTool({});
}
