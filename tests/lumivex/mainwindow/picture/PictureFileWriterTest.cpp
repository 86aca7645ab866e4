#include "lumivex/mainwindow/picture/PictureFileWriter.h"
#include "lumivex/image/PictureToolsFixture.h"

#include "korvo/Errors.h"

#include "support/FileText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

// Exiv2 0.27 hands its pictures over in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;

void writeArtistOfSource(const std::string& path, const std::string& artist)
{
    const Exiv2::Image::AutoPtr picture = Exiv2::ImageFactory::open(path);
    picture->readMetadata();
    picture->exifData()["Exif.Image.Artist"] = artist;
    picture->writeMetadata();
}

std::string artistOfWritten(const std::string& path)
{
    const Exiv2::Image::AutoPtr picture = Exiv2::ImageFactory::open(path);
    picture->readMetadata();
    const auto found = picture->exifData().findKey(Exiv2::ExifKey("Exif.Image.Artist"));
    return found == picture->exifData().end() ? std::string() : found->toString();
}

std::vector<std::string> writtenFolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What happened to the files of a folder while a watch was on it: the
// names of files created, and those renamed into it.
struct SWrittenFolderEvents {
    std::vector<std::string> created;
    std::vector<std::string> movedIn;
};

class CWrittenFolderWatch {
public:
    explicit CWrittenFolderWatch(const std::string& folder) : m_descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_descriptor, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~CWrittenFolderWatch() { ::close(m_descriptor); }
    CWrittenFolderWatch(const CWrittenFolderWatch&) = delete;
    CWrittenFolderWatch& operator=(const CWrittenFolderWatch&) = delete;

    // The events queued so far: the work watched has returned.
    SWrittenFolderEvents events() const
    {
        SWrittenFolderEvents events;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t length; (length = ::read(m_descriptor, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len > 0 ? event->name : "";
                (event->mask & IN_CREATE ? events.created : events.movedIn).push_back(name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return events;
    }

private:
    int m_descriptor;
};

class PictureFileWriter : public PictureToolsTest {
protected:
    PictureFileWriter()
    {
        std::filesystem::create_directories(path("pictures"));
        saveWithFreeImage(makeBitmap(64, 48, 24, quarters).get(), FIF_JPEG, "pictures/photo.jpg");
        saveWithFreeImage(makeBitmap(64, 48, 24, quarters).get(), FIF_JPEG, "source.jpg");
        writeArtistOfSource(path("source.jpg"), "Ann Example");
        saveWithFreeImage(makeBitmap(64, 48, 24, quarters).get(), FIF_PNG, "source.png");
        saveWithFreeImage(makeBitmap(64, 48, 24, quarters).get(), FIF_PNG, "pictures/photo.png");
    }

    P<IImage> picture = makeImage(64, 48, 0, [](int32_t, int32_t) { return SPixel{40, 120, 200, 255}; });
};

// Regression: a save made a replacement of the target and a second one of
// its temporary (a temporary of the temporary), each with its own syncs.
// One temporary is written, the metadata put into it, and it is renamed
// once over the target.
TEST_F(PictureFileWriter, writesOneTemporaryWithItsMetadataAndRenamesItOnce)
{
    const struct {
        const char* target;
        FREE_IMAGE_FORMAT format;
        const char* source;
    } cases[] = {
        {"pictures/photo.jpg", FIF_JPEG, "source.jpg"},
        {"pictures/photo.png", FIF_PNG, "source.png"},
        {"pictures/new.jpg", FIF_JPEG, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const std::vector<std::string> before = writtenFolderNames(path("pictures"));
        const CWrittenFolderWatch watch(path("pictures"));
        lvx::writePictureFile(*tools, *picture, *uri(c.target), c.format, c.source ? uri(c.source).get() : nullptr,
                              0);
        const SWrittenFolderEvents events = watch.events();
        ASSERT_EQ(events.created.size(), 1u);
        EXPECT_EQ(events.created[0].front(), '.');
        EXPECT_EQ(events.movedIn, std::vector<std::string>{std::filesystem::path(c.target).filename().string()});
        const P<IImage> back = tools->loadImage(*uri(c.target), nullptr);
        ASSERT_TRUE(back);
        EXPECT_NEAR(pixelAt(*back, 10, 10).red, 200, 3);
        if (c.format == FIF_JPEG) {
            EXPECT_EQ(artistOfWritten(path(c.target)), c.source ? "Ann Example" : "");
        }
        std::vector<std::string> expected = before;
        if (c.source == nullptr)
            expected.push_back("new.jpg");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(writtenFolderNames(path("pictures")), expected);
    }
}

// A picture that cannot be encoded leaves the file as it was and no
// temporary behind.
TEST_F(PictureFileWriter, aFailedEncodeLeavesTheTargetUntouched)
{
    const std::string before = testsupport::readText(path("pictures/photo.png"));
    EXPECT_THROW(lvx::writePictureFile(*tools, *picture, *uri("pictures/photo.png"), FIF_UNKNOWN, nullptr, 0),
                 korvo::CError);
    EXPECT_EQ(testsupport::readText(path("pictures/photo.png")), before);
    EXPECT_EQ(writtenFolderNames(path("pictures")), (std::vector<std::string>{"photo.jpg", "photo.png"}));
}

// A metadata source that is no picture Exiv2 takes leaves the new file
// without metadata; the picture itself is saved whole.
TEST_F(PictureFileWriter, aMetadataSourceThatCannotBeReadLeavesThePictureWhole)
{
    std::ofstream(path("broken.jpg"), std::ios::binary) << std::string("\xFF\xD8\xFF\xE1\x7F\xFF"
                                                                       "Exif",
                                                                       10);
    lvx::writePictureFile(*tools, *picture, *uri("pictures/photo.jpg"), FIF_JPEG, uri("broken.jpg").get(), 0);
    const P<IImage> back = tools->loadImage(*uri("pictures/photo.jpg"), nullptr);
    ASSERT_TRUE(back);
    EXPECT_NEAR(pixelAt(*back, 10, 10).red, 200, 3);
    EXPECT_EQ(writtenFolderNames(path("pictures")), (std::vector<std::string>{"photo.jpg", "photo.png"}));
}

}

#pragma GCC diagnostic pop
