/*
 * Checks which library files the layer agrees to open and where it looks for them. openLibraryFile
 * takes a path and reports its error through a parameter, while LoadLibraryA takes a program's
 * name for a library and uses the last error. A text file under the library's name serves as a
 * probe: ERROR_BAD_EXE_FORMAT shows that it was opened, ERROR_MOD_NOT_FOUND that it was not.
 */
#include "winapi/support/ProgramLibraries.h"
#include "winapi/kernel32.h"

#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ProgramLibraries, lookInTheFolderOfTheRunningProgram)
{
    const std::string folder = winapi::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(std::filesystem::path(folder), std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

TEST(ProgramLibraries, openOnlyAnAbsolutePathToALibrary)
{
    testsupport::TemporaryFolder folder;
    std::ofstream(folder.file("HDX4ImageProcessor.dll")) << "not a library";
    // A folder counts as not found, and so does a relative path, even one that names the library.
    const struct {
        std::string path;
        DWORD error;
    } cases[] = {
        {folder.file("missing.dll"), ERROR_MOD_NOT_FOUND},
        {folder.path().string(), ERROR_MOD_NOT_FOUND},
        {folder.file("HDX4ImageProcessor.dll"), ERROR_BAD_EXE_FORMAT},
        // dlopen would search the library path for a bare name.
        {"libc.so.6", ERROR_MOD_NOT_FOUND},
        {"./HDX4ImageProcessor.dll", ERROR_MOD_NOT_FOUND},
        {"", ERROR_MOD_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        DWORD error = 0;
        EXPECT_EQ(winapi::openLibraryFile(c.path, error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST(ProgramLibraries, refuseNamesOutsideTheirTableAndNamesWithAFolder)
{
    testsupport::TemporaryFolder folder;
    std::ofstream(folder.file("HDX4ImageProcessor.dll")) << "not a library";
    const LPCSTR names[] = {
        "libc.so.6",
        "OtherProcessor.dll",
        "./HDX4ImageProcessor.dll",
        "C:\\Program Files\\Lumivex\\HDX4ImageProcessor.dll",
    };
    for (const LPCSTR name : names) {
        SCOPED_TRACE(name);
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(name), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    }
    // The file exists and its name is the right one, yet the path in front is enough to refuse it.
    // Had it been opened, the error would be ERROR_BAD_EXE_FORMAT.
    const std::string absolute = folder.file("HDX4ImageProcessor.dll");
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(absolute.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

// The library is never taken from the current folder: a file there under
// its name is not opened (it would fail as no library).
TEST(ProgramLibraries, ignoreTheCurrentFolder)
{
    // A real library beside the program would be loaded rightly, so the expected outcome depends
    // on it.
    const bool besideProgram = std::filesystem::exists(winapi::programFolder() + "/HDX4ImageProcessor.dll");
    testsupport::TemporaryFolder folder;
    std::ofstream(folder.file("HDX4ImageProcessor.dll")) << "not a library";
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    SetLastError(0);
    const HMODULE module = LoadLibraryA("HDX4ImageProcessor.dll");
    // Read at once, before the calls that restore the folder can change it.
    const DWORD error = GetLastError();
    // The current folder belongs to the whole process; it must be restored before the temporary
    // folder is removed.
    std::filesystem::current_path(saved);
    if (besideProgram) {
        EXPECT_NE(module, nullptr);
    } else {
        EXPECT_EQ(module, nullptr);
        EXPECT_EQ(error, ERROR_MOD_NOT_FOUND);
    }
}

}
