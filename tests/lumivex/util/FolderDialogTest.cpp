/*
 * Checks that lvx::createFolderDialog hands its text to the factory in the global
 * folderDialogFactory, and throws when there is none. The first test sets the global back to null,
 * and the second asserts that before relying on it.
 */
#include "lumivex/util/FolderDialog.h"

#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using korvo::P;
using korvo::String;

class CTextRecordingFactory : public korvo::CObject, public korvo::gui::IFolderDialogFactory {
public:
    P<korvo::gui::IFolderDialog> createFolderDialog(const String& text) override
    {
        texts.push_back(text);
        // The test looks only at the recorded text.
        return nullptr;
    }

    std::vector<String> texts;
};

TEST(FolderDialog, comesFromTheWindowSystemsFactory)
{
    const P<CTextRecordingFactory> factory = korvo::adopt(new CTextRecordingFactory);
    korvo::gui::folderDialogFactory = factory;
    lvx::createFolderDialog(String("Pick one"));
    korvo::gui::folderDialogFactory = nullptr;
    ASSERT_EQ(factory->texts.size(), 1u);
    EXPECT_TRUE(factory->texts[0].equals(String("Pick one")));
}

TEST(FolderDialog, isAnErrorWithoutAWindowSystem)
{
    ASSERT_FALSE(korvo::gui::folderDialogFactory);
    EXPECT_THROW(lvx::createFolderDialog(String()), korvo::CError);
}

}
