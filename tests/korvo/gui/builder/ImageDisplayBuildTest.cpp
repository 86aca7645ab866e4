/*
 * Builds image display elements from XML and checks which picture the widget ends up with. The
 * fixture writes a small TGA file into the layout's folder before the body of a test runs, and the
 * tests then refer to files by bare name. A missing attribute or an undecodable file still gives a
 * working widget whose image is null, so callers have to test getImage before using it.
 */
#include "GUIBuilderTestSupport.h"
#include "korvo/gui/image/ScopedTgaImages.h"
#include "korvo/gui/image/TGATestFiles.h"

#include "korvo/gui/widgets/CImageDisplay.h"
#include "support/gui/RecordingImageDisplayCore.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using guibuildertest::GUIBuilderTest;

namespace {

class ImageDisplayBuild : public GUIBuilderTest {
protected:
    ImageDisplayBuild()
    {
        tgatest::STGAFile picture;
        picture.width = 3;
        picture.height = 2;
        // Four bytes for each pixel, so a 3 by 2 picture needs 24 bytes of pixel data.
        picture.pixelData.assign(3 * 2 * 4, 0xFF);
        // Stored under /layout because the image attribute gives only a file name, which is looked
        // up there.
        m_files.files().setFile("/layout/picture.tga", picture.bytes());
    }

    // As a member it is constructed before the constructor body and lives until the fixture is
    // destroyed, which covers both building and inspecting the images.
    const imagetest::ScopedTgaImages m_images;
};

TEST_F(ImageDisplayBuild, showsThePictureItsImageAttributeNames)
{
    loadMain("<root><imagedisplay id='shown' image='picture.tga'/></root>");
    const P<IWindow> window = build("shown", frame.get());
    const P<IImageDisplay> display = P<IImageDisplay>(cast<IImageDisplay>(window.get()));
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->getImage(), nullptr);
    EXPECT_EQ(display->getImage()->getSize(), (CSize{3, 2}));
    EXPECT_FALSE(display->isScaleToFit());
    EXPECT_TRUE(display->isFixedSize());
    EXPECT_EQ(display->getParent().get(), static_cast<IWindow*>(frame.get()));
    const auto* core = dynamic_cast<testsupport::CRecordingImageDisplayCore*>(coreOf(window.get()));
    ASSERT_NE(core, nullptr);
    // Compares pointers: the core must hold the very image object that the widget reports, not an
    // equal copy.
    EXPECT_EQ(core->image, display->getImage());
}

TEST_F(ImageDisplayBuild, withoutAnImageAttributeShowsNoPicture)
{
    loadMain("<root><imagedisplay id='empty'/></root>");
    const P<IWindow> window = build("empty");
    const IImageDisplay* display = cast<IImageDisplay>(window.get());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->getImage(), nullptr);
}

TEST_F(ImageDisplayBuild, aPictureNoLoaderReadsShowsNoPicture)
{
    // The file does exist, so the null image comes from its content being unreadable and not from
    // a failed lookup.
    m_files.files().setFile("/layout/notes.txt", "not a picture");
    loadMain("<root><imagedisplay id='unread' image='notes.txt'/></root>");
    const P<IWindow> window = build("unread");
    const IImageDisplay* display = cast<IImageDisplay>(window.get());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->getImage(), nullptr);
}

}
