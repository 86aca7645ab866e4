/*
 * Checks how volumes become rows of the places list: finding a drive letter in a root URI,
 * choosing the root to show, sorting the rows and composing their text. Fake volumes are built
 * from a setup of ID, two texts and root URIs, and infoOf turns each into the info record that the
 * sorting and text tests work on. Expected values stand in tables, with a trace naming the failing
 * row.
 */
#include "lumivex/mainwindow/places/PlacesVolumes.h"

#include "PlacesFakes.h"

#include "korvo/System.h"
#include "support/StringText.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using placestest::CFakeVolume;
using placestest::SVolumeSetup;
using testsupport::textOf;
using testsupport::uriOf;
using testsupport::utf8;

namespace {

// Needs a setup with at least one root, since getVolumeInfo returns false for none. A failed
// expectation is recorded but does not stop the test. Callers read info.volume after the local
// pointer is gone, so the info must keep the volume alive itself.
lvx::SPlacesVolumeInfo infoOf(SVolumeSetup setup)
{
    const P<CFakeVolume> volume = adopt(new CFakeVolume(std::move(setup)));
    lvx::SPlacesVolumeInfo info;
    EXPECT_TRUE(lvx::getVolumeInfo(*volume, info));
    return info;
}

class PlacesVolumes : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each TEST_F, so no system is shared between tests.
    testsupport::ScopedGlobalSystem m_system{adopt<ISystem>(new testsupport::CTestSystem)};
};

}

TEST(PlacesDriveLetter, onlyFileURIsOfADriveRootHaveALetter)
{
    const struct {
        const char* uri;
        // The letter is upper case even for "e:", and -1 means none. The path must be exactly one
        // letter, a colon and a slash.
        int letter;
    } cases[] = {
        {"file:///D:/", 'D'}, {"file:///e:/", 'E'},   {"file:///D:", -1},       {"file:///D:/x/", -1},
        {"file:///1:/", -1},  {"digicam:///D:/", -1}, {"file:///media/d/", -1}, {"file:///DD:/", -1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.uri);
        EXPECT_EQ(lvx::getDriveLetter(uriOf(test.uri).get()), test.letter);
    }
    EXPECT_EQ(lvx::getDriveLetter(nullptr), -1);
}

TEST(PlacesVolumeInfo, theLowestDriveRootElseTheFirstRootIsShown)
{
    const struct {
        std::vector<std::string> roots;
        const char* root;
        // Among B: and F: the lower letter wins wherever it stands in the list; without a drive
        // root the first root is taken and the letter is -1.
        int letter;
    } cases[] = {
        {{"file:///srv/", "file:///F:/", "file:///B:/"}, "file:///B:/", 'B'},
        {{"file:///F:/", "file:///srv/"}, "file:///F:/", 'F'},
        {{"file:///srv/", "file:///mnt/x/"}, "file:///srv/", -1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.root);
        const lvx::SPlacesVolumeInfo info = infoOf({"fake:v", "", "", test.roots});
        EXPECT_EQ(textOf(info.root.get()), test.root);
        EXPECT_EQ(info.driveLetter, test.letter);
        EXPECT_EQ(utf8(info.volume->getID()), "fake:v");
    }

    const P<CFakeVolume> unmounted = adopt(new CFakeVolume({"fake:none", "", "", {}}));
    lvx::SPlacesVolumeInfo info;
    EXPECT_FALSE(lvx::getVolumeInfo(*unmounted, info));
}

TEST_F(PlacesVolumes, camerasComeFirstThenFallingLettersThenRootTexts)
{
    lvx::PlacesVolumeArray volumes;
    // Added in mixed order, with camera b before camera a, so that the expected order can only
    // come from the sort.
    for (SVolumeSetup setup : std::vector<SVolumeSetup>{
             {"fake:srv", "", "", {"file:///srv/"}},
             {"fake:d", "", "", {"file:///D:/"}},
             {"digicam:b", "Camera: b", "", {"digicam:/b/"}},
             {"fake:media", "", "", {"file:///media/"}},
             {"fake:e", "", "", {"file:///E:/"}},
             {"digicam:a", "Camera: A", "", {"digicam:/a/"}},
             {"fake:c", "", "", {"file:///C:/"}},
         })
        volumes.add(infoOf(setup));

    lvx::sortVolumes(volumes);

    std::vector<std::string> order;
    for (int32_t i = 0; i < volumes.m_nSize; ++i)
        order.push_back(utf8(volumes.m_pData[i].volume->getID()));
    EXPECT_EQ(order,
              (std::vector<std::string>{"digicam:a", "digicam:b", "fake:e", "fake:d", "fake:c", "fake:media",
                                        "fake:srv"}));
}

TEST_F(PlacesVolumes, rowTextJoinsDeviceLabelAndPathWhenNotBlank)
{
    const struct {
        // The third text comes first in the row and the second follows the colon. Both are trimmed
        // before the blank check, so "  " vanishes along with its separator. The camera row shows
        // its label alone, without device or path.
        SVolumeSetup setup;
        const char* text;
    } cases[] = {
        {{"fake:1", " STICK ", " USB ", {"file:///D:/"}}, "USB: STICK (/D:/)"},
        {{"fake:2", "", "USB", {"file:///D:/"}}, "USB (/D:/)"},
        {{"fake:3", "STICK", "", {"file:///D:/"}}, "STICK (/D:/)"},
        {{"fake:4", "  ", "", {"file:///mnt/backup/"}}, "(/mnt/backup/)"},
        {{"digicam:5", " Camera EOS: CARD ", "EOS", {"digicam:/x/"}}, "Camera EOS: CARD"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(utf8(lvx::placeTextOf(infoOf(test.setup))), test.text);
    }
}
