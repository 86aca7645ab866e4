/*
 * Uses the tool manager with the factories it has by itself: getInstance() without arguments must
 * give the same stored pointer each time, with all four tools set. Two of the tools then do a
 * small job.
 */
#include "lumivex/tools/ToolManager.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolManager, holdsOneSetOfWorkingTools)
{
    const korvo::P<lvx::CToolManager>& tools = lvx::CToolManager::getInstance();
    ASSERT_TRUE(tools);
    EXPECT_EQ(&lvx::CToolManager::getInstance(), &tools);
    ASSERT_TRUE(tools->historyManager);
    ASSERT_TRUE(tools->imageEnhancer);
    ASSERT_TRUE(tools->imageTools);
    ASSERT_NE(tools->redEyeRemover, nullptr);
    // Each tool works: a picture turned by a quarter.
    const auto format = korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    const korvo::P<korvo::gui::IRGBAImage> picture = korvo::gui::newRGBAImage({3, 2}, *format);
    picture->fill(korvo::CColor{}, 1.0);
    // A quarter turn swaps the sides, so 3 by 2 becomes 2 by 3.
    EXPECT_EQ(tools->imageTools->rotateImage(*picture, 90)->getSize(), (korvo::CSize{2, 3}));
    EXPECT_EQ(tools->imageEnhancer->getPixelFormat()->getAlphaShift(), 24);
}

}
