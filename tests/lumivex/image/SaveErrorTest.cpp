/*
 * Checks the message a user gets when a picture cannot be saved. One test feeds system error
 * numbers straight into lvx::saveErrorText; the other provokes real errors by saving onto a small
 * tmpfs mounted in a child process. The child hands its result back through a report file, and the
 * parent compares that with the same expected texts. Where such a mount is not possible, the
 * second test is skipped.
 */
#include "lumivex/image/SaveError.h"
#include "lumivex/image/PictureToolsFixture.h"

#include "korvo/Errors.h"

#include <cerrno>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;

// Expected for ENOENT and 0, which have no text of their own; it is the one text that names no
// folder.
const std::string generalSaveErrorText =
    "Error saving the picture.\n\nPlease ensure that you have enough free disk space and "
    "that the file is not open in any other application.";

std::string noPermissionSaveText(const std::string& folder)
{
    return "Error saving the picture.\n\nYou have no permission to write in the folder '" + folder
        + "'. Please save the picture in another folder.";
}

std::string readOnlySaveText(const std::string& folder)
{
    return "Error saving the picture.\n\nThe folder '" + folder
        + "' is on a medium that cannot be written to, such as a write-protected memory card or a disk mounted "
          "read-only. Please save the picture in another folder.";
}

std::string diskFullSaveText(const std::string& folder)
{
    return "Error saving the picture.\n\nThere is not enough room for the picture on the disk of the folder '"
        + folder
        + "' (the disk is full or your share of it is used up). Please make room or save the picture "
          "in another folder.";
}

std::string nameTooLongSaveText(const std::string& folder)
{
    return "Error saving the picture.\n\nThe file's name is too long for the folder '" + folder
        + "'. Please save the picture under a shorter name.";
}

std::string deviceErrorSaveText(const std::string& folder)
{
    return "Error saving the picture.\n\nThe disk of the folder '" + folder
        + "' reported an error while the picture was written. Please check the disk or save the picture in "
          "another folder.";
}

// Every cause a save can meet, from the system's error number.
TEST(SaveError, namesTheCauseOfEachSystemError)
{
    const std::string folder = "/media/card/DCIM";
    const struct {
        int error;
        std::string text;
    } cases[] = {
        {EROFS, readOnlySaveText(folder)},
        {ENOSPC, diskFullSaveText(folder)},
        {EDQUOT, diskFullSaveText(folder)},
        {EFBIG, diskFullSaveText(folder)},
        {EACCES, noPermissionSaveText(folder)},
        {EPERM, noPermissionSaveText(folder)},
        {ENAMETOOLONG, nameTooLongSaveText(folder)},
        {EIO, deviceErrorSaveText(folder)},
        {ENOENT, generalSaveErrorText},
        {0, generalSaveErrorText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(testsupport::utf8(lvx::saveErrorText(c.error, folder)), c.text);
    }
}

class SaveErrorOnDisk : public PictureToolsTest {
protected:
    // Saves a 512 x 512 picture as `name` in a folder that is a new
    // file-system of its own, mounted with the flags and options, in a
    // child process with mounts of its own; the save's error text, "saved"
    // when it saved, empty when no such file-system can be mounted here.
    std::string saveOnto(unsigned long flags, const char* options, const std::string& name)
    {
        const std::string mountPoint = path("mounted");
        const std::string report = path("report.txt");
        std::filesystem::create_directories(mountPoint);
        const pid_t child = ::fork();
        if (child == 0) {
            // Making every mount private first keeps the tmpfs from spreading back to the parent's
            // namespace; it goes away with the child. Without the rights for this, the child
            // leaves with 3 and the parent gets an empty text.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("lumivex-test", mountPoint.c_str(), "tmpfs", flags, options) != 0)
                ::_exit(3);
            // A save that succeeds reports this word, which matches none of the expected texts, so
            // the case fails.
            std::string text = "saved";
            try {
                const P<IImage> picture = makeImage(512, 512, 0, quarters);
                tools->saveImage(*picture, *uri("mounted/" + name), FIF_JPEG, nullptr);
            } catch (const korvo::CError& error) {
                text = testsupport::utf8(error.getDescription());
            }
            // The report lies beside the mount point, because the parent cannot see files inside
            // the child's tmpfs. The temporary stream closes at the end of this statement, so the
            // text is written out before _exit, which runs no destructors and so leaves the
            // fixture's folder to the parent.
            std::ofstream(report) << text;
            ::_exit(0);
        }
        int status = -1;
        // The report is read only after a clean exit with 0, so one left by an earlier case is not
        // taken for this one.
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return {};
        return testsupport::readText(report);
    }
};

// Regression: a save onto a write-protected card asked for free disk
// space. Real file-systems give the errors: a read-only one, a full one,
// and a name longer than any file-system takes.
TEST_F(SaveErrorOnDisk, aSaveSaysWhyTheFileSystemRefusedIt)
{
    const std::string mounted = path("mounted");
    // Each case leaves one cause: 1 MiB gives room enough where the flag or the name should fail,
    // 4 KiB is too little for the JPEG, and 300 letters plus ".jpg" make 304 bytes, above the
    // usual limit of 255.
    const struct {
        const char* name;
        unsigned long flags;
        const char* options;
        std::string file;
        std::string text;
    } cases[] = {
        {"read-only", MS_RDONLY, "size=1m", "photo.jpg", readOnlySaveText(mounted)},
        {"full", 0, "size=4k", "photo.jpg", diskFullSaveText(mounted)},
        {"name too long", 0, "size=1m", std::string(300, 'n') + ".jpg", nameTooLongSaveText(mounted)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = saveOnto(c.flags, c.options, c.file);
        if (text.empty())
            GTEST_SKIP() << "no file-system of its own can be mounted here";
        EXPECT_EQ(text, c.text);
    }
}

}
