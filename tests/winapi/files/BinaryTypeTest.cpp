/*
 * Checks that GetBinaryTypeW judges a file by its execute permission or its first bytes, not by
 * its name.
 */
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using testsupport::TemporaryFolder;
using testsupport::utf16;

namespace {

TEST(BinaryType, programsAreTheFilesThatWouldRun)
{
    TemporaryFolder folder;
    // Each unnamed stream is closed at the end of its statement, so the contents are on disk
    // before the checks.
    std::ofstream(folder.file("photo.jpg")) << "\xFF\xD8\xFF";
    std::ofstream(folder.file("tool")) << "plain text";
    std::filesystem::permissions(folder.file("tool"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    std::ofstream(folder.file("script.jpg")) << "#!/bin/sh\n";
    // The literal is split because "\x7FE" would be read as one longer hex escape.
    std::ofstream(folder.file("image.jpg"), std::ios::binary) << "\x7F"
                                                                 "ELF\x02";
    const struct {
        const char* name;
        bool program;
    } cases[] = {{"photo.jpg", false}, {"tool", true}, {"script.jpg", true}, {"image.jpg", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD type = 0;
        // The empty name stands for the folder itself, which is no program.
        const std::string path = c.name[0] ? folder.file(c.name) : folder.path().string();
        EXPECT_EQ(GetBinaryTypeW(utf16(path).c_str(), &type) != FALSE, c.program);
        // A refused file leaves type at its initial 0.
        EXPECT_EQ(type, c.program ? SCS_64BIT_BINARY : 0u);
    }
    EXPECT_FALSE(GetBinaryTypeW(utf16(folder.file("missing")).c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}
