/*
 * Checks the export of a picture for the portal, which brings it to a fitted size in memory and
 * then writes it as a JPEG. The size rule is tested alone first, then prepare and save on the
 * exporter, and last the whole path through the image processor. Prepare has to succeed before
 * save, and a picture whose shape does not fit is refused there. On the exporter a failure is
 * thrown as an error, while the processor reports and logs it and leaves an existing target as it
 * was.
 */
#include "ImageProcessorFixture.h"

#include "lumivex/mainwindow/picture/GillportExport.h"

#include "support/FileText.h"

namespace {

using namespace processortest;
using korvo::CSize;
using korvo::P;
using lvx::CGillportExport;

// Not every size is changed: 400 x 300 and 222 x 10 stay, while 200 x 150 is enlarged to 500 x
// 375. The shorter side is cut to whole pixels: 300 x 700 gives 300 * 500 / 700 = 214.3, so 214,
// and 6000 x 100 gives 8.3, so 8.
TEST(GillportExportSize, fitsTheLongerSideTo500)
{
    const struct {
        CSize size;
        CSize fitted;
    } cases[] = {
        {{400, 300}, {400, 300}}, {{222, 10}, {222, 10}},   {{500, 500}, {500, 500}}, {{1000, 750}, {500, 375}},
        {{300, 600}, {250, 500}}, {{200, 150}, {500, 375}}, {{300, 700}, {214, 500}}, {{6000, 100}, {500, 8}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGillportExport::fitSize(c.size), c.fitted) << c.size.width << " x " << c.size.height;
}

class GillportExport : public ImageProcessorTest {
protected:
    static P<korvo::gui::IRGBAImage> picture(int32_t width, int32_t height)
    {
        return picturetest::makeImage(width, height, 8,
                                      [=](int32_t x, int32_t y) { return quarterColours(x, y, width, height); });
    }
};

TEST_F(GillportExport, copiesOrScalesThePicture)
{
    const struct {
        CSize size;
        CSize prepared;
    } cases[] = {{{400, 300}, {400, 300}}, {{1000, 750}, {500, 375}}, {{200, 150}, {500, 375}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height);
        const P<korvo::gui::IRGBAImage> source = picture(c.size.width, c.size.height);
        const P<CGillportExport> exporter = korvo::adopt(new CGillportExport);
        exporter->prepare(*source);
        const P<korvo::gui::IRGBAImage>& prepared = exporter->getPreparedImage();
        ASSERT_TRUE(prepared);
        // Even a picture that keeps its size must be copied, so the prepared image never is the
        // caller's own.
        EXPECT_NE(prepared.get(), source.get());
        EXPECT_EQ(prepared->getSize(), c.prepared);
        // Asks the same colour function for a 2 x 2 picture, whose pixels stand for the four
        // quarters. The sample lies three pixels inside the corner, far from the middle where
        // scaling blends the colours.
        EXPECT_EQ(historytest::pixelAt(*prepared, 3, 3), quarterColours(0, 0, 2, 2));
        EXPECT_EQ(historytest::pixelAt(*prepared, c.prepared.width - 3, c.prepared.height - 3),
                  quarterColours(1, 1, 2, 2));
    }
}

// Both sizes have a fitted size, 214 x 500 and 500 x 8, but prepare turns them down.
TEST_F(GillportExport, refusesWhatCannotFitAndSavesNothingUnprepared)
{
    for (const CSize size : {CSize{300, 700}, CSize{6000, 100}}) {
        const P<CGillportExport> exporter = korvo::adopt(new CGillportExport);
        try {
            exporter->prepare(*picture(size.width, size.height));
            // Reached only when no error was thrown, and then the test has to fail.
            ADD_FAILURE() << "prepared " << size.width << " x " << size.height;
        } catch (const korvo::CError& error) {
            EXPECT_EQ(testsupport::utf8(error.getDescription()),
                      "The Picture ist too small - it can not be converted for the Gillport-Portal.");
        }
        // A refused picture leaves nothing behind that a later save could write.
        EXPECT_FALSE(exporter->getPreparedImage());
    }
    const P<CGillportExport> unprepared = korvo::adopt(new CGillportExport);
    try {
        unprepared->save(*spy, *uri("never.jpg"));
        ADD_FAILURE() << "saved";
    } catch (const korvo::CError& error) {
        EXPECT_EQ(testsupport::utf8(error.getDescription()), "Invalid Picture File.");
    }
    EXPECT_FALSE(std::filesystem::exists(path("never.jpg")));
}

// The quarter turn makes 1000 x 750 into 750 x 1000, which is halved to 375 x 500, so the export
// must use the edited picture and not the file on disk.
TEST_F(GillportExport, writesTheResultAsAJpegOfTheFittedSize)
{
    writePicture("beach.png", 1000, 750, FIF_PNG);
    const P<lvx::CImageProcessor> processor = open("beach.png");
    processor->rotate(90);
    processor->saveForPortal(*uri("beach.jpg"));
    EXPECT_EQ(app->reportedErrors, 0);
    EXPECT_EQ(FreeImage_GetFileType(path("beach.jpg").c_str(), 0), FIF_JPEG);
    int32_t format = -1;
    const P<korvo::gui::IImage> written = spy->loadImage(*uri("beach.jpg"), &format);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->getSize(), (CSize{375, 500}));
    // The processor stays on its own picture, unsaved.
    EXPECT_TRUE(processor->getHistory()->isModified());
}

// Regression: the target was deleted before the export was written, so a
// failed export lost a file of that name.
TEST_F(GillportExport, reportsAFailureAndKeepsTheTarget)
{
    writePicture("tall.png", 300, 700, FIF_PNG);
    writePicture("wide.png", 1000, 750, FIF_PNG);
    // Plain text instead of a picture, so any write to the target would show.
    testsupport::writeText(path("profile.jpg"), "earlier profile picture");
    const struct {
        const char* name;
        bool failSave;
        // The log line gives the size of the picture as opened, not the fitted one.
        const char* logLine;
    } cases[] = {
        {"tall.png", false, " - Size: 300/700"},
        {"wide.png", true, " - Size: 1000/750"},
    };
    // Runs on across the cases, so each failure must be reported exactly once.
    int32_t reported = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case fails while preparing, because of its shape; the second is prepared well
        // and fails only when the file is written.
        spy->failSaves = c.failSave;
        open(c.name)->saveForPortal(*uri("profile.jpg"));
        EXPECT_EQ(app->reportedErrors, ++reported);
        EXPECT_EQ(app->loggedExceptions.back().label, "Could not save Picture for Gillport Portal:");
        EXPECT_EQ(services.log->entries.back(), "Gillport-Export: File: " + path("profile.jpg") + c.logLine);
        EXPECT_EQ(testsupport::readText(path("profile.jpg")), "earlier profile picture");
    }
}

}
