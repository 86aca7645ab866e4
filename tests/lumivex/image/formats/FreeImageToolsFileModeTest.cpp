#include "lumivex/image/PictureToolsFixture.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;

// Sets the process's umask for one test.
class CScopedUmask {
public:
    explicit CScopedUmask(mode_t mask) : m_saved(::umask(mask)) {}
    ~CScopedUmask() { ::umask(m_saved); }
    CScopedUmask(const CScopedUmask&) = delete;
    CScopedUmask& operator=(const CScopedUmask&) = delete;

private:
    mode_t m_saved;
};

struct stat statusOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

// "644" and the like.
std::string permissionsOf(const std::string& path)
{
    char text[8];
    std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(statusOf(path).st_mode & 0777));
    return text;
}

class FreeImageToolsFileMode : public PictureToolsTest {
protected:
    // A JPEG of whole blocks, so it turns losslessly.
    void writePicture(const std::string& name, mode_t mode)
    {
        const Bitmap bitmap = makeBitmap(16, 16, 24, quarters);
        saveWithFreeImage(bitmap.get(), FIF_JPEG, name, 90);
        ASSERT_EQ(::chmod(path(name).c_str(), mode), 0);
    }

    P<IImage> picture = makeImage(16, 16, 8, quarters);
};

// Regression: a replaced picture took the temporary file's mode (0666 less
// the umask) instead of its own, so a private picture could come back
// readable by everyone.
TEST_F(FreeImageToolsFileMode, keepsThePermissionsOfTheReplacedPicture)
{
    // Each umask gives a temporary file a mode other than the picture's.
    const struct {
        const char* operation;
        mode_t mode;
        mode_t umask;
        const char* expected;
    } cases[] = {
        {"save", 0644, 0077, "644"},
        {"save", 0640, 0022, "640"},
        {"save", 0600, 0022, "600"},
        {"rotate", 0644, 0077, "644"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.operation << " over " << std::oct << c.mode << " with umask "
                                        << c.umask);
        const CScopedUmask umask(c.umask);
        writePicture("picture.jpg", c.mode);
        const std::string before = testsupport::readText(path("picture.jpg"));
        if (std::string(c.operation) == "save")
            tools->saveImage(*picture, *uri("picture.jpg"), FIF_JPEG, nullptr);
        else
            ASSERT_TRUE(tools->rotateJpegLossless(*uri("picture.jpg"), 90));
        EXPECT_NE(testsupport::readText(path("picture.jpg")), before);
        EXPECT_EQ(permissionsOf(path("picture.jpg")), c.expected);
    }
}

TEST_F(FreeImageToolsFileMode, givesANewPictureTheUsualMode)
{
    const CScopedUmask umask(0027);
    tools->saveImage(*picture, *uri("new.jpg"), FIF_JPEG, nullptr);
    EXPECT_EQ(permissionsOf(path("new.jpg")), "640");
}

// Regression: a picture replaced by root (or by its group's member) came
// back owned by the process instead of its owner.
TEST_F(FreeImageToolsFileMode, keepsTheOwnerAndGroupWhereTheProcessMay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    constexpr uid_t otherUser = 4321;
    constexpr gid_t otherGroup = 8765;
    writePicture("shared.jpg", 0664);
    if (::chown(path("shared.jpg").c_str(), otherUser, otherGroup) != 0)
        GTEST_SKIP() << "this user namespace has no user " << otherUser;
    tools->saveImage(*picture, *uri("shared.jpg"), FIF_JPEG, nullptr);
    ASSERT_TRUE(tools->rotateJpegLossless(*uri("shared.jpg"), 180));
    const struct stat status = statusOf(path("shared.jpg"));
    EXPECT_EQ(status.st_uid, otherUser);
    EXPECT_EQ(status.st_gid, otherGroup);
    EXPECT_EQ(permissionsOf(path("shared.jpg")), "664");
}

}
